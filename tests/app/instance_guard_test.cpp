/*
 * Checks that a named lock admits one holder at a time and that an unsuitable lock place gives
 * Failed. A forked process holds the guard until it is killed, which shows refusal and takeover
 * between real processes. Further tests check which folder is chosen for a given home, and that a
 * variable can name the lock file itself. Tests that change the environment do so in a child, so
 * the changes end with it, and the child's exit code tells which check failed.
 */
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
class TGuardHoldingProcess {
 public:
  // The child sends its outcome as one byte through a pipe. The constructor therefore returns
  // after the child has tried the lock, and no sleep is needed.
  TGuardHoldingProcess(const std::string& folder) {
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
      // Never leaving this loop keeps the guard in scope. The loop is needed because pause returns
      // after a handled signal.
      while (true)
        pause();
    }
    // The parent's write end has to be closed before the read. Otherwise a child that died without
    // writing would leave the read waiting for ever instead of meeting the end of the pipe.
    close(channel[1]);
    char outcome = -1;
    if (read(channel[0], &outcome, 1) == 1)
      outcome_ = static_cast<TGuardOutcome>(outcome);
    close(channel[0]);
  }
  ~TGuardHoldingProcess() { Kill(); }

  TGuardOutcome Outcome() const { return outcome_; }
  // SIGKILL: the process gets no chance to clean anything up.
  void Kill() {
    // Covers a second call, such as the destructor's after an explicit Kill, and a failed fork:
    // kill with -1 would signal every process this user may reach.
    if (pid_ <= 0)
      return;
    kill(pid_, SIGKILL);
    // Waiting makes sure the process has ended, and its hold on the lock with it, before the next
    // guard is tried.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  // Stays Failed when no byte arrives, so a child that died early is not taken for a holder.
  TGuardOutcome outcome_ = TGuardOutcome::Failed;
};

TEST(InstanceGuard, SecondProcessIsRefusedUntilTheFirstIsKilled) {
  test::TTempFolder folder{test::AppFolderPrefix, test::TReach::EveryUser};
  // Does not exist yet: the first guard has to create it, and its mode is checked at the end of
  // the test.
  const std::string locks = folder / "locks";

  TGuardHoldingProcess first(locks);
  ASSERT_EQ(first.Outcome(), TGuardOutcome::Created);
  {
    TGuardHoldingProcess second(locks);
    EXPECT_EQ(second.Outcome(), TGuardOutcome::AlreadyHeld);
    const TInstanceGuard here(InstanceGuardName, locks);
    EXPECT_EQ(here.Outcome(), TGuardOutcome::AlreadyHeld);
  }
  // Another name is another guard.
  EXPECT_EQ(TInstanceGuard("another name", locks).Outcome(), TGuardOutcome::Created);

  first.Kill();
  TInstanceGuard afterKill(InstanceGuardName, locks);
  EXPECT_EQ(afterKill.Outcome(), TGuardOutcome::Created);
  // The temporary process is killed and reaped at the end of the statement, so it cannot disturb
  // the next check.
  EXPECT_EQ(TGuardHoldingProcess(locks).Outcome(), TGuardOutcome::AlreadyHeld);

  afterKill.Release();
  EXPECT_EQ(TGuardHoldingProcess(locks).Outcome(), TGuardOutcome::Created);
  EXPECT_EQ(std::filesystem::status(locks).permissions(), std::filesystem::perms::owner_all);
}

TEST(InstanceGuard, FailsWhenTheLockCannotBeMadeSafely) {
  test::TTempFolder folder{test::AppFolderPrefix, test::TReach::EveryUser};
  test::WriteFileBytes(folder / "file", "");
  std::filesystem::create_directory(folder / "real");
  std::filesystem::create_directory_symlink(folder / "real", folder / "link");
  std::filesystem::create_directory(folder / "planted", folder.Path());
  // The folder itself is private and the user's own, which leaves the link at the lock file's name
  // as the reason to refuse.
  chmod((folder / "planted").c_str(), 0700);
  std::filesystem::create_symlink(folder / "file",
                                  folder / ("planted/" + LockFileName(InstanceGuardName)));
  std::filesystem::create_directory(folder / "foreign");
  // Giving a folder away takes root. Without it the last row uses a path below a plain file, which
  // fails for a different reason.
  const bool root = geteuid() == 0;
  if (root)
    test::GiveToNobody(folder / "foreign", 0700);

  const struct {
    std::string_view Name;
    std::string LockFolder;
  } cases[] = {
      {"folder cannot be created", folder / "file/locks"},
      {"parent folder missing", folder / "missing/locks"},
      {"folder is a symbolic link", folder / "link"},
      {"lock file is a planted symbolic link", folder / "planted"},
      {"folder belongs to another user", root ? folder / "foreign" : folder / "file/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TInstanceGuard guard(InstanceGuardName, c.LockFolder);
    EXPECT_EQ(guard.Outcome(), TGuardOutcome::Failed);
    EXPECT_NE(guard.SystemError(), 0);
  }
  EXPECT_EQ(test::ReadFileBytes(folder / "file"), "") << "the planted link's target was touched";
}

TEST(InstanceGuard, FileNameIsSafeForAnyName) {
  const std::string fileName = LockFileName(InstanceGuardName);
  // regex_match tests the whole name, so a slash or a space anywhere fails. The size check below
  // keeps to the 255 bytes Linux allows in a file name.
  EXPECT_TRUE(std::regex_match(fileName, std::regex("[a-z0-9.-]+"))) << fileName;
  EXPECT_LT(fileName.size(), 255u);
  EXPECT_NE(LockFileName("a"), LockFileName("b"));
}

TEST(InstanceGuard, LockFolderLiesInAHomeOnlyItsUserCanWrite) {
  test::TTempFolder folder{test::AppFolderPrefix, test::TReach::EveryUser};
  // The user id in the path keeps the fallback folders of different users apart.
  const std::string fallback = "/tmp/wwanalyzer-" + std::to_string(geteuid());
  std::filesystem::create_directory(folder / "home");
  chmod((folder / "home").c_str(), 0700);
  std::filesystem::create_directory(folder / "shared");
  // The mode of /tmp: the sticky bit limits deletion, but others can still create entries, so this
  // home must be turned down.
  chmod((folder / "shared").c_str(), 01777);
  std::filesystem::create_directory(folder / "foreign");
  const bool root = geteuid() == 0;
  if (root)
    test::GiveToNobody(folder / "foreign", 0700);
  test::WriteFileBytes(folder / "file", "");

  const struct {
    std::string_view Name;
    std::string Home;
    std::string Folder;
  } cases[] = {
      {"private home", folder / "home", folder / "home/.cache/wwanalyzer"},
      {"home path ending in a slash", folder / "home/", folder / "home/.cache/wwanalyzer"},
      {"home that other users may write", folder / "shared", fallback},
      {"home of another user", folder / "foreign",
       root ? fallback : folder / "foreign/.cache/wwanalyzer"},
      {"home that does not exist (nobody)", "/nonexistent", fallback},
      {"home that is a file", folder / "file", fallback},
      {"no home at all", "", fallback},
      {"relative home", "home", fallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Without root the folder still belongs to the test's user, so the row would not show another
    // user's home.
    if (c.Name == "home of another user" && !root)
      continue;
    EXPECT_EQ(LockFolderForHome(c.Home), c.Folder);
  }
}

// Two starts of the same user meet the same lock whatever their environment holds: a login
// shell, su, cron and a desktop launcher set XDG_RUNTIME_DIR and HOME differently or not at
// all. The guard's name is this test's own, so a copy of the program in use is not disturbed.
TEST(InstanceGuard, SameUserMeetsTheSameLockWhateverTheEnvironment) {
  test::TTempFolder folder{test::AppFolderPrefix, test::TReach::EveryUser};
  for (const char* runtime : {"one", "two"}) {
    std::filesystem::create_directory(folder / runtime);
    chmod((folder / runtime).c_str(), 0700);
  }
  const std::string name = "wwanalyzer app_tests " + std::to_string(getpid());
  const int result = test::RunInChild([&] {
    // A lock path inherited from the caller's environment would override the default folder under
    // test.
    unsetenv(LockPathVariable);
    const std::string expected = DefaultLockFolder();
    setenv("XDG_RUNTIME_DIR", (folder / "one").c_str(), 1);
    const TInstanceGuard first(name);
    if (first.Outcome() != TGuardOutcome::Created)
      return 10;
    const std::string lock = first.LockPath();
    setenv("XDG_RUNTIME_DIR", (folder / "two").c_str(), 1);
    setenv("HOME", (folder / "two").c_str(), 1);
    const bool refusedWithOther = TInstanceGuard(name).Outcome() == TGuardOutcome::AlreadyHeld;
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("HOME");
    const bool refusedWithout = TInstanceGuard(name).Outcome() == TGuardOutcome::AlreadyHeld;
    // Removed before the checks that may return, because this lock lies in the user's real lock
    // folder, which the temporary folder's cleanup does not reach.
    unlink(lock.c_str());
    if (!refusedWithOther)
      return 12;
    if (!refusedWithout)
      return 13;
    if (lock != expected + "/" + LockFileName(name))
      return 11;
    struct stat info;
    // lstat does not follow a link, so a link in the folder's place fails S_ISDIR. The mask
    // rejects any right for group or others: 0700 gives 0, while 0750 gives 050.
    if (lstat(expected.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 077) != 0) {
      return 14;
    }
    return 0;
  });
  EXPECT_EQ(result, 0);
}

TEST(InstanceGuard, VariableNamesTheLockOutright) {
  test::TTempFolder folder{test::AppFolderPrefix, test::TReach::EveryUser};
  const std::string lock = folder / "mine.lock";
  const std::string planted = folder / "planted.lock";
  // The target does not exist. Opening the link with creation allowed would make it, which the
  // last check of the test would notice.
  std::filesystem::create_symlink(folder / "target", planted);
  const std::string foreign = folder / "foreign.lock";
  test::WriteFileBytes(foreign, "");
  if (geteuid() == 0)
    test::GiveToNobody(foreign, 0666);

  const int result = test::RunInChild([&] {
    setenv(LockPathVariable, lock.c_str(), 1);
    const TInstanceGuard first;
    if (first.Outcome() != TGuardOutcome::Created || first.LockPath() != lock)
      return 10;
    if (TInstanceGuard().Outcome() != TGuardOutcome::AlreadyHeld)
      return 11;
    // A folder given by the caller wins over the variable.
    if (TInstanceGuard(InstanceGuardName, folder / "own").Outcome() != TGuardOutcome::Created)
      return 12;
    setenv(LockPathVariable, planted.c_str(), 1);
    if (TInstanceGuard().Outcome() != TGuardOutcome::Failed)
      return 13;
    setenv(LockPathVariable, foreign.c_str(), 1);
    // Without root the file is the user's own, so the condition stops before a guard is tried.
    if (geteuid() == 0 && TInstanceGuard().Outcome() != TGuardOutcome::Failed)
      return 14;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "target")) << "the planted link was followed";
}

}  // namespace
}  // namespace ww
