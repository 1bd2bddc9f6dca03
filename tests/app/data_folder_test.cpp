/*
 * Checks where the settings file and the error log go: beside the executable when its folder is
 * writable or already holds a settings file, otherwise into per-user folders taken from the XDG
 * variables or HOME. The first tests pass plain values to the path functions. The fixture tests
 * use a temporary bin and home, with the environment redirected for the length of each test. Cases
 * that need a protected folder run in an unprivileged child, whose exit code names the step that
 * failed.
 */
#include "app/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/error_log.h"
#include "app/settings_file.h"
#include "app_test_support.h"

namespace ww {
namespace {

TEST(UserDataFolders, XdgVariablesWinWhenAbsoluteElseHomeDefaults) {
  // An empty expected path means that no folder can be named. With "/cfg" set and a relative home,
  // the settings still get a folder but the log gets none.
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
    SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " +
                 (c.state ? c.state : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    const TUserDataFolders folders = UserDataFolders(c.config, c.state, c.home);
    EXPECT_EQ(folders.Settings, c.Settings);
    EXPECT_EQ(folders.ErrorLog, c.Log);
  }
}

TEST(SettingsFileName, ExecutableNameWithTheIniExtension) {
  // Only the last extension goes: "ww.analyzer.bin" keeps its first dot, and the dot in the folder
  // "ww.d" plays no part.
  EXPECT_EQ(SettingsFileName("/usr/bin/wwanalyzer"), "wwanalyzer.ini");
  EXPECT_EQ(SettingsFileName("/opt/ww.d/ww.analyzer.bin"), "ww.analyzer.ini");
  EXPECT_EQ(SettingsFileName("wwanalyzer"), "wwanalyzer.ini");
}

// The process environment is the input here; each case sets what it needs and puts it back.
class TScopedVariable {
 public:
  TScopedVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. A
    // variable that was unset leaves old_ empty, so the destructor removes it instead of setting
    // it to "".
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
  const char* name_;
  std::optional<std::string> old_;
};

class DataFolderTest : public testing::Test {
 protected:
  DataFolderTest() {
    mkdir(Bin().c_str(), 0755);
    mkdir(Home().c_str(), 0755);
    // The child running as nobody has to create cfg and st in here, and mode 0755 lets the owner
    // alone do that.
    test::GiveToNobody(Home(), 0755);
  }
  std::string Bin() const { return folder / "bin"; }
  std::string Home() const { return folder / "home"; }

  // Must stay the first member: those below build their paths from it, and they are destroyed
  // before it.
  test::TTempFolder folder{test::AppFolderPrefix, test::TReach::EveryUser};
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
  EXPECT_TRUE(std::filesystem::is_empty(Home()));
}

// Root writes anywhere, so the installed case runs as nobody in a child process.
TEST_F(DataFolderTest, ProtectedFolderSendsTheFilesToTheUserFoldersMadePrivate) {
  ASSERT_EQ(chmod(Bin().c_str(), 0555), 0);
  const int result = test::RunUnprivileged([&] {
    // If the folder is still writable for this user, the rest would prove nothing.
    if (access(Bin().c_str(), W_OK) == 0)
      return 10;
    if (SettingsFilePath() != Home() + "/cfg/wwanalyzer/wwanalyzer.ini")
      return 11;
    auto document = OpenSettingsFile();
    document->WriteString("OPTION", "RT_FABRICATION", "1");
    if (!CommitSettingsFile(std::move(document)))
      return 12;
    LogLastError(5);
    return standIns.box.Shown.empty() ? 0 : 13;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(test::ReadFileBytes(Home() + "/cfg/wwanalyzer/wwanalyzer.ini"),
            "[OPTION]\r\nRT_FABRICATION=1\r\n\r\n");
  EXPECT_EQ(test::ReadFileBytes(Home() + "/st/wwanalyzer/error.txt"),
            "GetLastError \x82\xCD 5\r\n");
  // The base folders did not exist either, so both levels are made by the program and both must be
  // private.
  for (const char* made : {"/cfg", "/cfg/wwanalyzer", "/st", "/st/wwanalyzer"}) {
    struct stat info {};
    ASSERT_EQ(stat((Home() + made).c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  EXPECT_EQ(test::ReadFileBytes(Bin() + "/wwanalyzer.ini"), "");
}

TEST_F(DataFolderTest, ProtectedFolderThatHoldsTheSettingsFileStaysPortable) {
  // The existing settings file decides for the log as well, although neither file could be newly
  // created in this folder.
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
