/*
 * Loads the program version once from the running file's own resource and once from a plain file
 * without one, then checks the version, the recorded boxes and the folder that receives error.txt.
 */
#include "services/win32/version_resource.h"

#include <gtest/gtest.h>

#include "services/executable_path.h"
#include "services_test_support.h"

namespace ww {
namespace {

constexpr std::string_view SizeFailureCaption =
    "エラーコード：BCB-002　　GetFileVersionInfoSize 失敗";

TEST(VersionResource, TheProgramsOwnResourceGivesVersion0Point04WithoutABox) {
  test::TTempFolder folder{test::ServicesFolderPrefix};
  // The stand-in executable lies elsewhere: the version still comes from the running file.
  test::TServiceStandIns standIns(folder.Path());
  TProgramVersion version;

  LoadProgramVersion(version);

  // The high word holds the major number, the low word the minor: 0 * 65536 + 4.
  EXPECT_EQ(version.FileVersionMS, 4u);
  EXPECT_TRUE(standIns.box.Shown.empty());
  EXPECT_TRUE(folder.Names().empty());
}

TEST(VersionResource, AFileWithoutOneShowsTheSizeBoxAndLogsTheSystemsCode) {
  test::TTempFolder folder{test::ServicesFolderPrefix};
  test::TServiceStandIns standIns(folder.Path());
  const std::string plain = folder / "plain.exe";
  test::WriteFileBytes(plain, "not a program");
  // Starts nonzero, so the 0 expected below shows that the failed load overwrote it.
  TProgramVersion version{0x12345678};

  LoadProgramVersion(version, *VersionResourceOf(plain));

  EXPECT_EQ(version.FileVersionMS, 0u);
  ASSERT_EQ(standIns.box.Shown.size(), 1u);
  EXPECT_EQ(standIns.box.Shown[0].Caption, SizeFailureCaption);
  const std::string log = test::ReadFileBytes(folder / "error.txt");
  ASSERT_GT(log.size(), 3u) << "no entry in the log";
  // The closing line break starts at size - 2; searching back from size - 3 finds the one before
  // the last line.
  const std::string lastLine = log.substr(log.rfind("\r\n", log.size() - 3) + 2);
  // "GetLastError は <code>" in Shift_JIS, the code the system gave, never 0.
  ASSERT_TRUE(lastLine.starts_with("GetLastError \x82\xCD ")) << lastLine;
  EXPECT_TRUE(lastLine.ends_with("\r\n"));
  // The number starts at byte 16: 13 for "GetLastError ", 2 for the Shift_JIS character, 1 for the
  // blank.
  EXPECT_NE(std::stol(lastLine.substr(16)), 0) << lastLine;
}

}  // namespace
}  // namespace ww
