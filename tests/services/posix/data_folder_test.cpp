/*
 * Checks where the settings file and the error log are kept: beside the program or in the user's
 * own folders. The first tests give plain strings to the path functions; the fixture tests then
 * build a program folder and a home in a temporary folder, point the environment at them and run
 * real saves and reports. Cases that need a protected folder run in a child without root's rights,
 * whose exit code names the step that failed. The last tests cover the choice by owner, first with
 * real folders and then with hand-filled records.
 */
#include "services/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "posix/child_runs.h"
#include "services/error_log.h"
#include "services/posix/program_folder.h"
#include "services/settings_file.h"
#include "services_test_support.h"

namespace ww {
namespace {

// Each variable is judged alone: with "/cfg" set and a relative home, the settings get a folder
// while the log gets an empty string. Trailing slashes collapse to one, so "/st//" gives
// "/st/wwanalyzer/", and a home of "/" gives no double slash.
TEST(UserDataFolders, XdgVariablesWinWhenAbsoluteElseHomeDefaults) {
  const struct {
    const char *config, *state, *home;
    std::string_view Settings, Log;
  } cases[] = {
      {nullptr, nullptr, "/home/p", "/home/p/.config/wwanalyzer/",
       "/home/p/.local/state/wwanalyzer/"},
      {"/cfg", "/st", "/home/p", "/cfg/wwanalyzer/", "/st/wwanalyzer/"},
      {"/cfg/", "/st//", nullptr, "/cfg/wwanalyzer/", "/st/wwanalyzer/"},
      // The base directory rules ignore empty and relative values.
      {"", "rel/st", "/home/p", "/home/p/.config/wwanalyzer/", "/home/p/.local/state/wwanalyzer/"},
      {"/cfg", nullptr, "relative", "/cfg/wwanalyzer/", ""},
      {nullptr, nullptr, "/", "/.config/wwanalyzer/", "/.local/state/wwanalyzer/"},
      {nullptr, nullptr, nullptr, "", ""},
  };
  for (const auto& c : cases) {
    // A null pointer must not reach std::string; "(unset)" also tells it apart from an empty value
    // in the trace.
    SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " +
                 (c.state ? c.state : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    const TUserDataFolders folders = UserDataFolders(c.config, c.state, c.home);
    EXPECT_EQ(folders.Settings, c.Settings);
    EXPECT_EQ(folders.ErrorLog, c.Log);
  }
}

// Only the last extension of the last path part is replaced: "ww.analyzer.bin" keeps its first
// dot, and the dot in the folder "ww.d" does not count.
TEST(SettingsFileName, ExecutableNameWithTheIniExtension) {
  EXPECT_EQ(SettingsFileName("/usr/bin/wwanalyzer"), "wwanalyzer.ini");
  EXPECT_EQ(SettingsFileName("/opt/ww.d/ww.analyzer.bin"), "ww.analyzer.ini");
  EXPECT_EQ(SettingsFileName("wwanalyzer"), "wwanalyzer.ini");
}

// The process environment is the input here; each case sets what it needs and puts it back.
class TScopedVariable {
 public:
  TScopedVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name))
      old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~TScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Held as a bare pointer, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  // Empty when the variable was unset, which the destructor restores with unsetenv; a variable set
  // to "" gets "" back.
  std::optional<std::string> old_;
};

class DataFolderTest : public testing::Test {
 protected:
  // Runs after the members below are built, so the paths are already in the environment when the
  // folders are made. The cfg and st folders are left out on purpose of the tests: the code under
  // test has to create them.
  DataFolderTest() {
    mkdir(Bin().c_str(), 0755);
    mkdir(Home().c_str(), 0755);
    test::GiveToNobody(Home(), 0755);
  }
  std::string Bin() const { return folder / "bin"; }
  std::string Home() const { return folder / "home"; }

  // Declared first because the members below take paths from it; they are also destroyed before
  // it, so the environment is restored while the folder still exists.
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  test::TServiceStandIns standIns{folder / "bin"};
  TScopedVariable home{"HOME", folder / "home"};
  TScopedVariable config{"XDG_CONFIG_HOME", folder / "home/cfg"};
  TScopedVariable state{"XDG_STATE_HOME", folder / "home/st"};
};

TEST_F(DataFolderTest, WritableFolderKeepsBothFilesBesideAndTouchesNoUserFolder) {
  EXPECT_EQ(DataFolder(TDataFile::Settings), Bin() + "/");
  EXPECT_EQ(DataFolder(TDataFile::ErrorLog), Bin() + "/");
  EXPECT_EQ(SettingsFilePath(), Bin() + "/wwanalyzer.ini");
  ReportError("text", "caption", MB_ICONERROR);
  EXPECT_TRUE(test::ReadFileBytes(Bin() + "/error.txt").size() > 0);
  // An empty home shows that not even the cfg or st folder was made.
  EXPECT_TRUE(std::filesystem::is_empty(Home()));
}

// Root writes anywhere, so the installed case runs as nobody in a child process.
TEST_F(DataFolderTest, ProtectedFolderSendsTheFilesToTheUserFoldersMadePrivate) {
  ASSERT_EQ(chmod(Bin().c_str(), 0555), 0);
  // The child has its own copy of memory, so the box it records must be checked inside it; the
  // files it writes remain for the parent to read.
  const int result = test::RunUnprivileged([&] {
    // If the folder were still writable, the steps below would not exercise the protected case.
    if (access(Bin().c_str(), W_OK) == 0)
      return 10;
    if (SettingsFilePath() != Home() + "/cfg/wwanalyzer/wwanalyzer.ini")
      return 11;
    auto document = OpenSettingsFile();
    document->WriteString("OPTION", "RT_FABRICATION", "1");
    if (!CommitSettingsFile(std::move(document)))
      return 12;
    LogLastError(5);
    // Logging the last error must not open a message box.
    return standIns.box.Shown.empty() ? 0 : 13;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(test::ReadFileBytes(Home() + "/cfg/wwanalyzer/wwanalyzer.ini"),
            "[OPTION]\r\nRT_FABRICATION=1\r\n\r\n");
  EXPECT_EQ(test::ReadFileBytes(Home() + "/st/wwanalyzer/error.txt"),
            "GetLastError \x82\xCD 5\r\n");
  // Both levels were missing before the child ran, so the base folders as well as the program's
  // own must come out as 0700.
  for (const char* made : {"/cfg", "/cfg/wwanalyzer", "/st", "/st/wwanalyzer"}) {
    struct stat info {};
    ASSERT_EQ(stat((Home() + made).c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  EXPECT_EQ(test::ReadFileBytes(Bin() + "/wwanalyzer.ini"), "");
}

TEST_F(DataFolderTest, ProtectedFolderThatHoldsTheSettingsFileStaysPortable) {
  // Written before the chmod, since an ordinary user could not create it in a 0555 folder. This
  // one file keeps the log beside the program too.
  test::WriteFileBytes(Bin() + "/wwanalyzer.ini", "[OPTION]\r\nRT_FABRICATION=0\r\n");
  ASSERT_EQ(chmod(Bin().c_str(), 0555), 0);
  const int result = test::RunUnprivileged([&] {
    const bool beside = DataFolder(TDataFile::Settings) == Bin() + "/" &&
                        DataFolder(TDataFile::ErrorLog) == Bin() + "/";
    return beside ? 0 : 10;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::filesystem::is_empty(Home()));
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

constexpr uid_t Root = 0;
constexpr uid_t Nobody = test::NobodyUser;
constexpr uid_t Stranger = 12345;  // a third user, without a line in the user database

// Where a copy keeps its files, by who runs it, who owns its folder (and how open it is) and
// who left a settings file beside it.
TEST(DataFolderChoice, ByTheRunningUserAndTheOwnersOfTheFolderAndTheSettingsFile) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to hand folders and files to other users";
  // The rows fit one rule: the folder belongs to root or the runner, and either the runner owns it
  // and may write to it, or a settings file of root's or the runner's lies in it. Root's 0555
  // folder with nobody's file passes; a stranger's 0777 folder with the same file does not.
  const struct {
    std::string_view name;
    uid_t runner, folderOwner;
    mode_t folderMode;
    std::optional<uid_t> settingsOwner;
    bool beside;
  } cases[] = {
      {"the user's build folder", Nobody, Nobody, 0755, {}, true},
      {"the user's build folder with its settings", Nobody, Nobody, 0755, Nobody, true},
      {"root's build folder, run by root", Root, Root, 0755, {}, true},
      {"the user's folder made read-only", Nobody, Nobody, 0555, {}, false},
      {"the user's read-only folder with the user's settings", Nobody, Nobody, 0555, Nobody, true},
      {"root's folder", Nobody, Root, 0755, {}, false},
      {"root's folder with root's settings (an administrator's)", Nobody, Root, 0555, Root, true},
      {"root's folder with the user's settings (an administrator's)", Nobody, Root, 0555, Nobody,
       true},
      {"root's folder open to all", Nobody, Root, 0777, {}, false},
      {"root's folder open to all with another user's settings", Nobody, Root, 0777, Stranger,
       false},
      {"another user's build folder, run by root", Root, Nobody, 0755, {}, false},
      {"another user's build folder with their settings, run by root", Root, Nobody, 0755, Nobody,
       false},
      {"the user's read-only folder with another user's settings", Nobody, Nobody, 0555, Stranger,
       false},
      {"another user's folder open to all with the user's settings", Nobody, Stranger, 0777, Nobody,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so that no owner, mode or file carries over to the next.
    test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
    const std::string bin = folder / "bin", home = folder / "home";
    mkdir(bin.c_str(), 0755);
    mkdir(home.c_str(), 0755);
    test::GiveToNobody(home, 0755);
    if (c.settingsOwner) {
      test::WriteFileBytes(bin + "/wwanalyzer.ini", "[OPTION]\r\nRT_FABRICATION=0\r\n");
      ASSERT_EQ(chown((bin + "/wwanalyzer.ini").c_str(), *c.settingsOwner, *c.settingsOwner), 0);
    }
    ASSERT_EQ(chown(bin.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chmod(bin.c_str(), c.folderMode), 0);
    test::TServiceStandIns standIns(bin);
    TScopedVariable homeVariable("HOME", home);
    TScopedVariable config("XDG_CONFIG_HOME", home + "/cfg");
    TScopedVariable state("XDG_STATE_HOME", home + "/st");

    const auto where = [&] {
      const bool settings = DataFolder(TDataFile::Settings) == bin + "/";
      const bool log = DataFolder(TDataFile::ErrorLog) == bin + "/";
      // 2 means the two files were sent different ways. It matches neither expected value, and
      // neither does the -1 of a failed child.
      return settings != log ? 2 : settings ? 1 : 0;
    };
    const int found = c.runner == Root ? where() : test::RunUnprivileged(where);
    EXPECT_EQ(found, c.beside ? 1 : 0);
  }
}

// The folders packages and installs put programs in never keep the files, whoever runs the
// copy and whatever lies beside it: root's start must not leave a file there that every other
// user's copy takes for its own.
TEST(DataFolderChoice, SystemProgramFoldersNeverKeepTheFiles) {
  for (const std::string_view folder : {"/usr/bin/", "/usr/local/bin/", "/usr/games/", "/bin/",
                                        "/opt/wwanalyzer/bin/", "/opt/wwanalyzer/"}) {
    EXPECT_TRUE(IsSystemProgramFolder(folder)) << folder;
  }
  // Near misses: a subfolder of /usr/bin does not count, nor does /usr/binary, which only shares
  // its first letters.
  for (const std::string_view folder : {"/home/p/wwanalyzer/build/release/src/shell/",
                                        "/usr/bin/sub/", "/tmp/", "/usr/binary/", "/root/build/"}) {
    EXPECT_FALSE(IsSystemProgramFolder(folder)) << folder;
  }
  // Two runners by three settings owners, each tried as a system folder and as an ordinary one.
  // The records are filled by hand, so this test needs no root.
  for (const uid_t user : {Root, Nobody}) {
    for (const std::optional<uid_t> settings :
         {std::optional<uid_t>(), std::optional(Root), std::optional(Nobody)}) {
      TProgramFolder folder{
          .System = true, .Owner = Root, .Writable = user == Root, .SettingsOwner = settings};
      EXPECT_FALSE(KeepsFilesBeside(folder, user)) << user;
      folder.System = false;
      // Root owns and may write this folder, so root keeps the files there with or without
      // settings; nobody does so only when a settings file is present.
      EXPECT_EQ(KeepsFilesBeside(folder, user), user == Root || settings.has_value()) << user;
    }
  }
}

}  // namespace
}  // namespace ww
