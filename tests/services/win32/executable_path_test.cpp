/*
 * Checks the running program's path as Windows reports it, and how a folder and a settings name
 * are cut from a path. The first case uses the real path, the second puts in invented ones that
 * need not exist.
 */
#include "services/executable_path.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "services/settings_file.h"
#include "services_test_support.h"

namespace ww {
namespace {

TEST(ExecutablePathOnWindows, TheRunningProgramsFileWithItsFolderAndSettingsBesideIt) {
  const std::string path = ExecutablePath();
  ASSERT_TRUE(path.ends_with("\\services_tests.exe")) << path;
  EXPECT_TRUE(std::filesystem::is_regular_file(test::Utf8Path(path))) << path;
  // The folder keeps its closing backslash, so file names are appended to it directly.
  EXPECT_EQ(ExecutableFolder(),
            path.substr(0, path.size() - std::string("services_tests.exe").size()));
  // The build folder takes new files: a portable copy keeps its settings beside itself.
  EXPECT_EQ(SettingsFilePath(), ExecutableFolder() + "services_tests.ini");
}

TEST(ExecutablePathOnWindows, EitherSlashEndsAFolder) {
  // The dot in "ww.d" belongs to the folder. A program without an extension there gets .ini added
  // at the end, instead of losing everything after that dot.
  const struct {
    std::string_view Executable, Folder, Settings;
  } cases[] = {
      {"C:\\Tools\\ww\\wwanalyzer.exe", "C:\\Tools\\ww\\", "C:\\Tools\\ww\\wwanalyzer.ini"},
      {"C:/Tools/ww.d/wwanalyzer.exe", "C:/Tools/ww.d/", "C:/Tools/ww.d/wwanalyzer.ini"},
      {"C:\\Tools\\ww.d\\wwanalyzer", "C:\\Tools\\ww.d\\", "C:\\Tools\\ww.d\\wwanalyzer.ini"},
      {"\\\\server\\share\\wwanalyzer.exe", "\\\\server\\share\\",
       "\\\\server\\share\\wwanalyzer.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Executable);
    OverrideExecutablePath(std::string(c.Executable));
    EXPECT_EQ(ExecutableFolder(), c.Folder);
    EXPECT_EQ(ReplaceFileExtension(c.Executable, ".ini"), c.Settings);
  }
  // The override holds for the whole process, so it is removed for the cases that follow.
  OverrideExecutablePath(std::nullopt);
}

}  // namespace
}  // namespace ww
