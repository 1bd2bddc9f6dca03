/*
 * Checks where settings and log go on Windows: beside the executable or into the user's own
 * folders. Two table cases test the pure decisions, forming folder names from base paths and
 * weighing owners. The others set the executable's folder and the environment variables, then look
 * at what DataFolder returns or which files a real save and log entry leave.
 */
#include "services/data_folder.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "services/error_log.h"
#include "services/settings_file.h"
#include "services/win32/program_folder.h"
#include "services/win32/wide_text.h"
#include "services_test_support.h"

namespace ww {
namespace {

TEST(UserDataFoldersOnWindows, AbsoluteBasesGetTheProgramsFolderOthersNone) {
  // A base that already ends in a slash gets no second one: D:/profiles/a/ becomes
  // D:/profiles/a/wwanalyzer\. "C:" lacks a slash after the drive and "\Users\a" lacks the drive,
  // so neither is absolute and both give an empty result.
  const struct {
    std::string_view AppData, LocalAppData, Settings, ErrorLog;
  } cases[] = {
      {"C:\\Users\\a\\AppData\\Roaming", "C:\\Users\\a\\AppData\\Local",
       "C:\\Users\\a\\AppData\\Roaming\\wwanalyzer\\",
       "C:\\Users\\a\\AppData\\Local\\wwanalyzer\\"},
      {"D:/profiles/a/", "\\\\server\\home\\a", "D:/profiles/a/wwanalyzer\\",
       "\\\\server\\home\\a\\wwanalyzer\\"},
      {"", "relative\\local", "", ""},
      {"C:", "\\Users\\a", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.AppData);
    const TUserDataFolders folders = UserDataFolders(c.AppData, c.LocalAppData);
    EXPECT_EQ(folders.Settings, c.Settings);
    EXPECT_EQ(folders.ErrorLog, c.ErrorLog);
  }
}

TEST(DataFolderOnWindows, ByWhetherTheFolderTakesFilesAndTheOwnersOfTheFolderAndTheSettings) {
  using enum TFileOwner;
  constexpr std::optional<TFileOwner> None;
  // Each folder reads as: takes files, owner of the folder, owner of the settings file. In these
  // rows a folder that takes no files is never used, and the user's own always is if it takes
  // them. An administrators' folder is used only with a settings file of the user's or of
  // administrators, and one of another or unknown owner not at all.
  const struct {
    std::string_view Name;
    TProgramFolder Folder;
    bool Beside;
  } cases[] = {
      {"an unpacked copy of the user's", {true, User, None}, true},
      {"the user's, with a settings file of another user's", {true, User, Other}, true},
      {"Program Files", {false, Administrators, None}, false},
      {"Program Files with a settings file prepared", {false, Administrators, User}, false},
      {"the user's, yet taking no files", {false, User, User}, false},
      {"shared by an administrator, no settings yet", {true, Administrators, None}, false},
      {"shared, the settings the user's", {true, Administrators, User}, true},
      {"shared, the settings prepared by an administrator",
       {true, Administrators, Administrators},
       true},
      {"shared, the settings another user's", {true, Administrators, Other}, false},
      {"another user's folder, the settings the user's", {true, Other, User}, false},
      {"an owner no one can tell", {true, None, User}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeepsFilesBeside(c.Folder), c.Beside) << c.Name;
}

// Sets a variable of the test's own process for its lifetime.
class TScopedVariable {
 public:
  // Keeps the pointer, not a copy of the name, so the name must outlive the object; the callers
  // pass literals.
  TScopedVariable(const wchar_t* name, const std::string& value) : name_(name) {
    // The old value is copied before the change, because _wputenv_s may invalidate the pointer
    // that _wgetenv returned.
    if (const wchar_t* old = _wgetenv(name))
      old_ = old;
    _wputenv_s(name_, WideFromUtf8(value).c_str());
  }
  // An empty value removes the variable, as it was when there was none.
  ~TScopedVariable() { _wputenv_s(name_, old_.c_str()); }
  // A copy would put the old value back a second time, perhaps over a newer one.
  TScopedVariable(const TScopedVariable&) = delete;
  TScopedVariable& operator=(const TScopedVariable&) = delete;

 private:
  const wchar_t* name_;
  std::wstring old_;
};

TEST(DataFolderOnWindows, AFolderThatTakesNoFilesSendsThemToTheUsersFolders) {
  test::TTempFolder folder{test::ServicesFolderPrefix};
  // A folder that lets no file be made there, as Program Files does for a user; the probe
  // leaves nothing behind where it may make one.
  test::TServiceStandIns standIns(folder / "gone");
  const TScopedVariable roaming(L"APPDATA", folder / "Roaming");
  const TScopedVariable local(L"LOCALAPPDATA", folder / "Local");

  auto document = OpenSettingsFile();
  EXPECT_EQ(document->FileName(), folder / "Roaming\\wwanalyzer\\wwanalyzer.ini");
  document->WriteInteger("VERSION", "LAST", 4);
  // Neither Roaming nor Local exists yet: the save and the log entry must each make their whole
  // chain of folders.
  EXPECT_TRUE(CommitSettingsFile(std::move(document)));
  AppendToLogFile(ErrorLogFileName, "entry\n");

  EXPECT_EQ(test::ReadFileBytes(folder / "Roaming\\wwanalyzer\\wwanalyzer.ini"),
            "[VERSION]\r\nLAST=4\r\n\r\n");
  EXPECT_EQ(test::ReadFileBytes(folder / "Local\\wwanalyzer\\error.txt"), "entry\r\n");
  // "gone" is not in the list, so looking for a place did not create it either.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Local", "Roaming"}));
}

TEST(DataFolderOnWindows, ARelativeVariableGivesWayToTheSystemsOwnFolder) {
  test::TTempFolder folder{test::ServicesFolderPrefix};
  test::TServiceStandIns standIns(folder / "gone");
  // Taken before the variable is overridden, as the value to compare with. The override below is
  // relative and must be passed over, giving the same folder again.
  const std::string roaming = DataFolder(TDataFile::Settings);
  ASSERT_TRUE(IsAbsoluteWindowsPath(roaming)) << roaming;
  const TScopedVariable relative(L"APPDATA", "relative\\Roaming");

  EXPECT_EQ(DataFolder(TDataFile::Settings), roaming);
  EXPECT_TRUE(roaming.ends_with("\\wwanalyzer\\")) << roaming;
}

TEST(DataFolderOnWindows, AWritableFolderKeepsBothFilesBesideAndTheProbeLeavesNothing) {
  test::TTempFolder folder{test::ServicesFolderPrefix};
  test::TServiceStandIns standIns(folder.Path());
  // Points somewhere else on purpose, so a wrong choice would show in the folder returned.
  const TScopedVariable roaming(L"APPDATA", folder / "Roaming");

  EXPECT_EQ(DataFolder(TDataFile::Settings), folder.Path() + "/");
  EXPECT_EQ(DataFolder(TDataFile::ErrorLog), folder.Path() + "/");
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace ww
