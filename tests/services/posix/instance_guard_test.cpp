/*
 * Runs the instance guard against real lock files in temporary folders and checks who gets the
 * lock, where the lock is placed and what a failure reports. TGuardHoldingProcess plays the other
 * program start: a forked child takes the guard, sends its outcome back through a pipe and sleeps
 * until it is killed. Tests that change environment variables or standard error do so inside
 * test::RunInChild, so the test program's own state stays as it was; the lambda returns 0 on
 * success and a different number for each failed check. Cases built on another user's files need
 * root, and without it they are skipped or weakened.
 */
#include "services/instance_guard.h"

#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "posix/child_runs.h"
#include "services/guard_failure.h"
#include "services_test_support.h"

namespace ww {
namespace {

// Another process that takes the guard and keeps it until it is killed.
class TGuardHoldingProcess {
 public:
  // Returns once the child has reported or ended, since read() blocks until one of the two
  // happens. The caller can therefore check Outcome() at once without racing the child.
  TGuardHoldingProcess(const std::string& folder) {
    int channel[2];
    if (pipe(channel) != 0)
      throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      close(channel[0]);
      // The guard sits in a stack frame that the endless loop below does not leave, so its
      // destructor does not run and the lock lasts exactly as long as the process.
      const TInstanceGuard guard(InstanceGuardName, folder);
      const char outcome = static_cast<char>(guard.Outcome());
      // The outcome fits in one byte, so there is no partial message to handle. _exit ends the
      // child without running the exit handlers it inherited from the test program.
      if (write(channel[1], &outcome, 1) != 1)
        _exit(1);
      // pause() returns after a handled signal, so a single call would not be enough.
      while (true)
        pause();
    }
    // The parent has to drop its own write end before it reads. Otherwise a child that died
    // without writing would leave read() waiting forever, because the pipe would still have a
    // writer.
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
    // A second call, such as the destructor's after an explicit Kill(), finds -1 and does nothing.
    // The check also covers a failed fork: kill(-1, SIGKILL) would hit every process this user may
    // signal.
    if (pid_ <= 0)
      return;
    kill(pid_, SIGKILL);
    // kill() only sends the signal. Waiting for the end of the process keeps a guard tried right
    // after Kill() from competing with one that is still dying, and it leaves no zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  // Starts as Failed, so a child that could not be forked or died silently is not taken for one
  // that got the lock or was refused it.
  TGuardOutcome outcome_ = TGuardOutcome::Failed;
};

// Follows one lock through its life: a child takes it, a second child and this process are
// refused, the child is killed, this process takes it over and finally gives it back.
TEST(InstanceGuard, SecondProcessIsRefusedUntilTheFirstIsKilled) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string locks = folder / "locks";

  TGuardHoldingProcess first(locks);
  ASSERT_EQ(first.Outcome(), TGuardOutcome::Created);
  {
    // The block ends the refused child and the refused guard before the first holder is killed, so
    // neither is around when the lock is taken again.
    TGuardHoldingProcess second(locks);
    EXPECT_EQ(second.Outcome(), TGuardOutcome::AlreadyHeld);
    const TInstanceGuard here(InstanceGuardName, locks);
    EXPECT_EQ(here.Outcome(), TGuardOutcome::AlreadyHeld);
  }
  // Another name is another guard.
  EXPECT_EQ(TInstanceGuard("another name", locks).Outcome(), TGuardOutcome::Created);

  first.Kill();
  // The killed child could not tidy up, so Created here shows that whatever it left on disk does
  // not count as a held lock.
  TInstanceGuard afterKill(InstanceGuardName, locks);
  EXPECT_EQ(afterKill.Outcome(), TGuardOutcome::Created);
  // The holder is a temporary: its destructor kills and reaps the child before the next statement
  // runs.
  EXPECT_EQ(TGuardHoldingProcess(locks).Outcome(), TGuardOutcome::AlreadyHeld);

  afterKill.Release();
  // afterKill still exists here, so it is Release() and not the destructor that lets the child in.
  EXPECT_EQ(TGuardHoldingProcess(locks).Outcome(), TGuardOutcome::Created);
  // The test did not create this folder, the guard did. It must be 0700, closed to group and
  // others.
  EXPECT_EQ(std::filesystem::status(locks).permissions(), std::filesystem::perms::owner_all);
}

TEST(InstanceGuard, FailsWhenTheLockCannotBeMadeSafely) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  test::WriteFileBytes(folder / "file", "");
  std::filesystem::create_directory(folder / "real");
  std::filesystem::create_directory_symlink(folder / "real", folder / "link");
  // The folder itself is made private, so the link inside it is what the guard has to refuse.
  std::filesystem::create_directory(folder / "planted", folder.Path());
  chmod((folder / "planted").c_str(), 0700);
  // The link bears the very name the guard will open, and its target exists, so an open that
  // followed it would succeed.
  std::filesystem::create_symlink(folder / "file",
                                  folder / ("planted/" + LockFileName(InstanceGuardName)));
  std::filesystem::create_directory(folder / "foreign");
  // Without root the folder is not handed over, and the last case uses a path below a plain file
  // instead, which fails for the same reason as the first case.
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
  // regex_match wants the whole name to fit, so a single slash, space or capital letter fails the
  // check.
  EXPECT_TRUE(std::regex_match(fileName, std::regex("[a-z0-9.-]+"))) << fileName;
  EXPECT_LT(fileName.size(), 255u);
  // If two names shared a file, unrelated guards would refuse each other.
  EXPECT_NE(LockFileName("a"), LockFileName("b"));
}

// Asks for the folder only; no lock is taken. An absolute home that is a directory of this user's
// and closed to other writers is used, and the other cases expect the fallback. For user 1000 that
// is /tmp/wwanalyzer-1000.
TEST(InstanceGuard, LockFolderLiesInAHomeOnlyItsUserCanWrite) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string fallback = "/tmp/wwanalyzer-" + std::to_string(geteuid());
  std::filesystem::create_directory(folder / "home");
  chmod((folder / "home").c_str(), 0700);
  std::filesystem::create_directory(folder / "shared");
  // The usual mode of /tmp: the sticky bit protects existing entries, but anyone may still add
  // some, so such a home does not qualify.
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
    // Without root the folder still belongs to the running user, so the case would not test what
    // its name says.
    if (c.Name == "home of another user" && !root)
      continue;
    EXPECT_EQ(LockFolderForHome(c.Home), c.Folder);
  }
}

// Two starts of the same user meet the same lock whatever their environment holds: a login
// shell, su, cron and a desktop launcher set XDG_RUNTIME_DIR and HOME differently or not at
// all. The guard's name is this test's own, so a copy of the program in use is not disturbed.
TEST(InstanceGuard, SameUserMeetsTheSameLockWhateverTheEnvironment) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  // Both folders are private, so a guard that used either variable would have no reason to pass
  // them over, and the test would notice.
  for (const char* runtime : {"one", "two"}) {
    std::filesystem::create_directory(folder / runtime);
    chmod((folder / runtime).c_str(), 0700);
  }
  const std::string name = "wwanalyzer services_tests " + std::to_string(getpid());
  const int result = test::RunInChild([&] {
    // The variable would name the lock outright and hide the choice of folder tested here.
    unsetenv(LockPathVariable);
    // Asked before XDG_RUNTIME_DIR is changed, so the comparison with the lock's path below shows
    // that the change did not move it.
    const std::string expected = DefaultLockFolder();
    setenv("XDG_RUNTIME_DIR", (folder / "one").c_str(), 1);
    const TInstanceGuard first(name);
    if (first.Outcome() != TGuardOutcome::Created)
      return 10;
    const std::string lock = first.LockPath();
    setenv("XDG_RUNTIME_DIR", (folder / "two").c_str(), 1);
    setenv("HOME", (folder / "two").c_str(), 1);
    // first is still alive, so AlreadyHeld means that this start looked in the same place.
    const bool refusedWithOther = TInstanceGuard(name).Outcome() == TGuardOutcome::AlreadyHeld;
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("HOME");
    const bool refusedWithout = TInstanceGuard(name).Outcome() == TGuardOutcome::AlreadyHeld;
    // The lock lies in the user's real folder and not in the temporary one, so the test removes it
    // itself, ahead of the checks that may return early.
    unlink(lock.c_str());
    if (!refusedWithOther)
      return 12;
    if (!refusedWithout)
      return 13;
    if (lock != expected + "/" + LockFileName(name))
      return 11;
    struct stat info;
    // lstat does not follow links, so a link in place of the folder fails S_ISDIR. The mask covers
    // the group and other bits: 0700 & 077 is 0, while 0750 & 077 is 050.
    if (lstat(expected.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 077) != 0) {
      return 14;
    }
    return 0;
  });
  EXPECT_EQ(result, 0);
}

TEST(InstanceGuard, VariableNamesTheLockOutright) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string lock = folder / "mine.lock";
  const std::string planted = folder / "planted.lock";
  // The target does not exist. An open with O_CREAT that followed the link would create it, which
  // the last check of this test looks for.
  std::filesystem::create_symlink(folder / "target", planted);
  const std::string foreign = folder / "foreign.lock";
  test::WriteFileBytes(foreign, "");
  // Mode 0666 rules out the permission bits as the ground for refusal and leaves the owner.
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
    if (geteuid() == 0 && TInstanceGuard().Outcome() != TGuardOutcome::Failed)
      return 14;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "target")) << "the planted link was followed";
}

// A place another user took first (a ~/.cache made by a sudo run, a /tmp/wwanalyzer-<uid>
// made for an account without a home) gives way to the next place of the user's own; where
// none is left, every place tried is named with its reason.
TEST(InstanceGuard, PlaceThatIsNotOursGivesWayToTheNext) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to make folders of another user's";
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string home = folder / "home", runtime = folder / "runtime";
  for (const std::string& made : {home, runtime, folder / "theirs-home"}) {
    std::filesystem::create_directory(made);
    chmod(made.c_str(), 0700);
  }
  std::filesystem::create_directory(folder / "theirs-home/.cache");
  // Root could write here whatever the mode, so passing the folder over has to come from a check
  // of the owner, not from a refused system call.
  test::GiveToNobody(folder / "theirs-home/.cache", 0755);
  std::filesystem::create_directory(folder / "squatted");
  test::GiveToNobody(folder / "squatted", 0700);
  const TLockPlace inHome{home + "/.cache/wwanalyzer", true};
  const TLockPlace inForeignCache{folder / "theirs-home/.cache/wwanalyzer", true};
  const TLockPlace squatted{folder / "squatted"};
  const TLockPlace inRuntime{runtime + "/wwanalyzer"};

  const struct {
    std::string_view name;
    std::vector<TLockPlace> places;
    std::string taken;               // the folder that holds the lock; empty: none
    std::vector<std::string> named;  // in the failure text, with their reasons
  } cases[] = {
      {"a home of the user's", {inHome, inRuntime}, inHome.Folder, {}},
      {"a ~/.cache of another user's", {inForeignCache, inRuntime}, inRuntime.Folder, {}},
      {"a folder another user made first", {squatted, inRuntime}, inRuntime.Folder, {}},
      {"no place left",
       {inForeignCache, squatted},
       "",
       {folder / "theirs-home/.cache: belongs to another user (uid 65534)",
        folder / "squatted: belongs to another user (uid 65534)"}},
  };
  const std::string name = "wwanalyzer services_tests fallback " + std::to_string(getpid());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The guard ends with each iteration. The second and third case both expect to create the same
    // lock in inRuntime, which works only because the earlier one has let go.
    const TInstanceGuard guard(name, c.places);
    if (c.taken.empty()) {
      EXPECT_EQ(guard.Outcome(), TGuardOutcome::Failed);
      EXPECT_EQ(guard.SystemError(), EPERM);
      std::string expected;
      // One line for each place, in the order tried, with no newline after the last.
      for (const std::string& line : c.named)
        expected += (expected.empty() ? "" : "\n") + line;
      EXPECT_EQ(guard.FailureText(), expected);
      continue;
    }
    EXPECT_EQ(guard.Outcome(), TGuardOutcome::Created) << guard.FailureText();
    EXPECT_EQ(guard.LockPath(), c.taken + "/" + LockFileName(name));
    // A place passed over on the way to a successful one leaves no failure text.
    EXPECT_EQ(guard.FailureText(), "");
    // A second start meets the same lock.
    EXPECT_EQ(TInstanceGuard(name, c.places).Outcome(), TGuardOutcome::AlreadyHeld);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder / "squatted")) << "a file went into their folder";
}

// The failed start keeps its box and entry, and says on standard error and in the log which
// folder failed and why.
TEST(InstanceGuard, FailedStartNamesThePlaceAndTheReason) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  test::WriteFileBytes(folder / "file", "");
  // A path below a plain file makes the system answer "Not a directory", the reason expected in
  // the text below.
  const std::string place = folder / "file/locks";
  const int result = test::RunInChild([&] {
    // The boxes are collected in the child's memory and have to be checked there. The standard
    // error text and the log reach the parent as files in the folder.
    test::TServiceStandIns standIns(folder.Path());
    const int err = open((folder / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0)
      return 10;
    const TInstanceGuard guard(InstanceGuardName, place);
    if (guard.Outcome() != TGuardOutcome::Failed)
      return 11;
    ReportGuardFailure(guard);
    const bool box = standIns.box.Shown.size() == 1 &&
                     standIns.box.Shown[0].Caption == "エラーコード：001　　CreateMutex 異常終了" &&
                     standIns.box.Shown[0].Text == "起動に失敗しました。";
    return box ? 0 : 12;
  });
  // The files checked below mean something only if the child got through to its end, hence ASSERT.
  ASSERT_EQ(result, 0);
  const std::string detail =
      "the lock that keeps a second copy from starting could not be "
      "taken:\n  " +
      place + ": Not a directory\n";
  EXPECT_EQ(test::ReadFileBytes(folder / "stderr"), "wwanalyzer: " + detail);
  const std::string log = test::ReadFileBytes(folder / "error.txt");
  // The log ends its lines with CRLF while standard error uses a bare newline, so the same text is
  // converted before it is compared.
  const std::string crlf = std::regex_replace(detail, std::regex("\n"), "\r\n");
  EXPECT_TRUE(log.ends_with(crlf)) << log;
  EXPECT_NE(log.find("catch error!"), std::string::npos) << "the entry comes first";
}

}  // namespace
}  // namespace ww
