/*
 * Takes the settings file through opening, changing and saving on a real Windows file system.
 * OpenSettingsFile gives a document, the case changes it, and CommitSettingsFile takes it over and
 * writes it. The cases then check the file's bytes and attributes, the boxes shown and the names
 * left in the folder, so a leftover temporary file would be noticed.
 */
#include "services/settings_file.h"

#include <filesystem>
#include <windows.h>

#include <gtest/gtest.h>

#include "services/atomic_file.h"
#include "services/win32/wide_text.h"
#include "services_test_support.h"

namespace ww {
namespace {

constexpr std::string_view WriteFailureCaption = "UpdateFile エラー（エラーコード：BCB-001）";
constexpr std::string_view OldFile = "[OPTION]\r\nRT_FABRICATION=0\r\n\r\n";

class SettingsFileOnWindows : public testing::Test {
 protected:
  std::string SettingsPath() const { return folder / "wwanalyzer.ini"; }
  std::string Settings() const { return test::ReadFileBytes(SettingsPath()); }
  // A failed ASSERT ends only this helper, and the case goes on with the attributes unchanged.
  void SetAttributes(DWORD attributes) const {
    ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(SettingsPath()).c_str(), attributes));
  }

  // Must stand before `standIns`, which is built from its path; members are built in this order
  // and destroyed in reverse.
  test::TTempFolder folder{test::ServicesFolderPrefix};
  test::TServiceStandIns standIns{folder.Path()};
};

TEST_F(SettingsFileOnWindows, ASaveReplacesTheFileWholeKeepingItsAttributesAndReadsBack) {
  test::WriteFileBytes(SettingsPath(), OldFile);
  // A save that puts a new file in place of the old one would lose this attribute unless it is
  // carried over.
  SetAttributes(FILE_ATTRIBUTE_HIDDEN);
  auto document = OpenSettingsFile();
  EXPECT_EQ(document->FileName(), SettingsPath());
  // The default of 1 differs from the stored 0, so the 0 can only have come from the file.
  EXPECT_EQ(document->ReadInteger("OPTION", "RT_FABRICATION", 1), 0);
  document->WriteString("ANALYSIS", "BULLET", "\x82\xA0");  // Shift_JIS bytes go through as such

  EXPECT_TRUE(CommitSettingsFile(std::move(document)));

  EXPECT_EQ(Settings(),
            "[OPTION]\r\nRT_FABRICATION=0\r\n\r\n[ANALYSIS]\r\nBULLET=\x82\xA0\r\n\r\n");
  EXPECT_TRUE(standIns.box.Shown.empty());
  // The settings file is alone in the folder: no temporary file of the save is left.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"wwanalyzer.ini"});
  EXPECT_NE(GetFileAttributesW(WideFromUtf8(SettingsPath()).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(OpenSettingsFile()->ReadString("ANALYSIS", "BULLET", ""), "\x82\xA0");
}

TEST_F(SettingsFileOnWindows, NoFileGivesAnEmptyDocumentAndTheFirstSaveMakesIt) {
  auto document = OpenSettingsFile();
  // A missing file is no error, unlike one that exists and cannot be read.
  EXPECT_EQ(document->Text(), "");
  document->WriteInteger("VERSION", "LAST", 4);
  EXPECT_TRUE(CommitSettingsFile(std::move(document)));
  EXPECT_EQ(Settings(), "[VERSION]\r\nLAST=4\r\n\r\n");
}

TEST_F(SettingsFileOnWindows, AReadOnlyFileGivesTheReportAndKeepsItsContent) {
  test::WriteFileBytes(SettingsPath(), OldFile);
  SetAttributes(FILE_ATTRIBUTE_READONLY);
  // Reading still works with the attribute set; only the save is refused.
  auto document = OpenSettingsFile();
  document->WriteInteger("OPTION", "RT_FABRICATION", 1);

  EXPECT_FALSE(CommitSettingsFile(std::move(document)));

  ASSERT_EQ(standIns.box.Shown.size(), 1u);
  EXPECT_EQ(standIns.box.Shown[0].Caption, WriteFailureCaption);
  EXPECT_EQ(standIns.box.Shown[0].Icon, MB_ICONWARNING);
  EXPECT_EQ(Settings(), OldFile);
  // Nothing of the save is left behind; the report's entry is in the log beside the file.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"error.txt", "wwanalyzer.ini"}));
  // Cleared again because Windows does not delete a read-only file.
  SetAttributes(FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SettingsFileOnWindows, AFileThatCannotBeReadRaisesAnErrorNamingIt) {
  // A folder under the settings name exists but cannot be read as a file, which sets this apart
  // from having no file at all.
  std::filesystem::create_directory(test::Utf8Path(SettingsPath()));
  try {
    OpenSettingsFile();
    // Reached only if nothing was thrown; without it the case would pass in silence.
    ADD_FAILURE() << "a folder under the settings name was read";
  } catch (const TSettingsFileError& error) {
    EXPECT_NE(std::string(error.what()).find(SettingsPath()), std::string::npos) << error.what();
  }
}

TEST_F(SettingsFileOnWindows, TemporaryFilesOfAnEarlierRunAreRemovedAndNoOthers) {
  test::WriteFileBytes(SettingsPath(), OldFile);
  // Both names have the exact temporary form and differ only in their number, so the time of the
  // last write alone decides which one goes.
  const std::string stale = TemporaryFileName("wwanalyzer.ini", 1);
  const std::string fresh = TemporaryFileName("wwanalyzer.ini", 2);
  // "backup" is not 16 hex digits, so this name does not count as a temporary file, whatever its
  // age.
  const std::string someoneElses = ".wwanalyzer.ini.wwanalyzer-save-backup";
  for (const std::string& name : {stale, fresh, someoneElses})
    test::WriteFileBytes(folder / name, "left");
  // The stale one was last written a day before this run began.
  {
    // The right to write attributes is enough for SetFileTime. Share mode 0 keeps others from
    // opening the file, so the handle has to be closed before the save below can delete it.
    HANDLE file = CreateFileW(WideFromUtf8(folder / stale).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // FILETIME holds a 64-bit count of 100 ns steps in two halves. Joining them lets the
    // subtraction borrow across the halves; a day is 24 * 3600 * 10,000,000 = 864,000,000,000
    // steps.
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= 24ull * 3600 * 10'000'000;
    const FILETIME dayBefore{time.LowPart, time.HighPart};
    // The last argument is the time of the last write; the two nulls leave the creation and access
    // times alone.
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &dayBefore));
    CloseHandle(file);
  }

  // Saving an unchanged document is enough to set off the clean-up.
  EXPECT_TRUE(CommitSettingsFile(OpenSettingsFile()));

  std::vector<std::string> expected = {fresh, someoneElses, "wwanalyzer.ini"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
}

// Runs without the fixture because the executable's folder has to be the Japanese one, made inside
// the temporary folder. The name need not exist in the system's code page, so a narrow file call
// could miss the folder.
TEST(SettingsFileInAJapaneseFolder, TheWideCallsReachTheSettingsAndTheLogWhateverTheCodePage) {
  test::TTempFolder parent{test::ServicesFolderPrefix};
  const std::string folder = parent / "ワイワイワールド";
  ASSERT_TRUE(std::filesystem::create_directory(test::Utf8Path(folder)));
  test::TServiceStandIns standIns(folder);
  auto document = OpenSettingsFile();
  document->WriteInteger("VERSION", "LAST", 4);

  EXPECT_TRUE(CommitSettingsFile(std::move(document)));
  ReportError("text", "caption", MB_ICONWARNING);

  EXPECT_EQ(test::ReadFileBytes(folder + "/wwanalyzer.ini"), "[VERSION]\r\nLAST=4\r\n\r\n");
  // Reads through the service as well: the default of 0 would show up if the file were not found.
  EXPECT_EQ(OpenSettingsFile()->ReadInteger("VERSION", "LAST", 0), 4);
  EXPECT_NE(test::ReadFileBytes(folder + "/error.txt").find("catch error!"), std::string::npos);
}

}  // namespace
}  // namespace ww
