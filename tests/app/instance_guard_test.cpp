#include "app/instance_guard.h"

#include <filesystem>
#include <regex>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app_test_support.h"

namespace ww {
namespace {

// Another process that takes the guard and keeps it until it is killed.
class GuardHoldingProcess {
 public:
  GuardHoldingProcess(const std::string& folder) {
    int channel[2];
    if (pipe(channel) != 0)
      throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      close(channel[0]);
      const TInstanceGuard guard(InstanceGuardName, folder);
      const char outcome = static_cast<char>(guard.Outcome());
      if (write(channel[1], &outcome, 1) != 1)
        _exit(1);
      while (true)
        pause();
    }
    close(channel[1]);
    char outcome = -1;
    if (read(channel[0], &outcome, 1) == 1)
      outcome_ = static_cast<TGuardOutcome>(outcome);
    close(channel[0]);
  }
  ~GuardHoldingProcess() { Kill(); }

  TGuardOutcome Outcome() const { return outcome_; }
  // SIGKILL: the process gets no chance to clean anything up.
  void Kill() {
    if (pid_ <= 0)
      return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  TGuardOutcome outcome_ = TGuardOutcome::Failed;
};

TEST(InstanceGuard, SecondProcessIsRefusedUntilTheFirstIsKilled) {
  test::TempFolder folder;
  const std::string locks = folder / "locks";

  GuardHoldingProcess first(locks);
  ASSERT_EQ(first.Outcome(), TGuardOutcome::Created);
  {
    GuardHoldingProcess second(locks);
    EXPECT_EQ(second.Outcome(), TGuardOutcome::AlreadyHeld);
    const TInstanceGuard here(InstanceGuardName, locks);
    EXPECT_EQ(here.Outcome(), TGuardOutcome::AlreadyHeld);
  }
  // Another name is another guard.
  EXPECT_EQ(TInstanceGuard("another name", locks).Outcome(), TGuardOutcome::Created);

  first.Kill();
  TInstanceGuard afterKill(InstanceGuardName, locks);
  EXPECT_EQ(afterKill.Outcome(), TGuardOutcome::Created);
  EXPECT_EQ(GuardHoldingProcess(locks).Outcome(), TGuardOutcome::AlreadyHeld);

  afterKill.Release();
  EXPECT_EQ(GuardHoldingProcess(locks).Outcome(), TGuardOutcome::Created);
  EXPECT_EQ(std::filesystem::status(locks).permissions(), std::filesystem::perms::owner_all);
}

TEST(InstanceGuard, FailsWhenTheLockCannotBeMadeSafely) {
  test::TempFolder folder;
  test::WriteFileBytes(folder / "file", "");
  std::filesystem::create_directory(folder / "real");
  std::filesystem::create_directory_symlink(folder / "real", folder / "link");
  std::filesystem::create_directory(folder / "planted", folder.Path());
  chmod((folder / "planted").c_str(), 0700);
  std::filesystem::create_symlink(folder / "file",
                                  folder / ("planted/" + LockFileName(InstanceGuardName)));
  std::filesystem::create_directory(folder / "foreign");
  const bool root = geteuid() == 0;
  if (root)
    test::GiveToNobody(folder / "foreign", 0700);

  const struct {
    std::string_view name;
    std::string lockFolder;
  } cases[] = {
      {"folder cannot be created", folder / "file/locks"},
      {"parent folder missing", folder / "missing/locks"},
      {"folder is a symbolic link", folder / "link"},
      {"lock file is a planted symbolic link", folder / "planted"},
      {"folder belongs to another user", root ? folder / "foreign" : folder / "file/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TInstanceGuard guard(InstanceGuardName, c.lockFolder);
    EXPECT_EQ(guard.Outcome(), TGuardOutcome::Failed);
    EXPECT_NE(guard.SystemError(), 0);
  }
  EXPECT_EQ(test::ReadFileBytes(folder / "file"), "") << "the planted link's target was touched";
}

TEST(InstanceGuard, DefaultFolderIsPrivateAndTheFileNameSafe) {
  const std::string name = "wwanalyzer app_tests " + std::to_string(getpid());
  std::string lockPath;
  {
    const TInstanceGuard guard(name);
    ASSERT_EQ(guard.Outcome(), TGuardOutcome::Created);
    lockPath = guard.LockPath();
  }
  const std::filesystem::path lock(lockPath);
  struct stat folder;
  ASSERT_EQ(lstat(lock.parent_path().c_str(), &folder), 0);
  EXPECT_TRUE(S_ISDIR(folder.st_mode));
  EXPECT_EQ(folder.st_uid, geteuid());
  EXPECT_EQ(folder.st_mode & 077, 0u);
  EXPECT_EQ(std::filesystem::status(lock).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::remove(lock);

  const std::string fileName = LockFileName(InstanceGuardName);
  EXPECT_TRUE(std::regex_match(fileName, std::regex("[a-z0-9.-]+"))) << fileName;
  EXPECT_LT(fileName.size(), 255u);
  EXPECT_NE(LockFileName("a"), LockFileName("b"));
}

}  // namespace
}  // namespace ww
