#include "services/error_log.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "services/error_report.h"
#include "services/win32/wide_text.h"
#include "services_test_support.h"

namespace ww {
namespace {

// "起動に失敗しました。" in code page 932.
constexpr std::string_view StartFailedSjis =
    "\x8B\x4E\x93\xAE\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";

TEST(ErrorLogOnWindows, EntriesAppendBesideTheExecutableInShiftJisWithCrLf) {
  test::TTempFolder folder{test::ServicesFolderPrefix};
  test::TServiceStandIns standIns(folder.Path());
  const std::string entry = "\r\n\r\n\r\n2024/03/05 9:07:03  catch error!\r\n\r\ncaption\r\n" +
                            std::string(StartFailedSjis) + "\r\nline 2\r\n";

  ReportError("起動に失敗しました。\nline 2", "caption", MB_ICONERROR);
  EXPECT_EQ(test::ReadFileBytes(folder / "error.txt"), entry);
  ReportError("起動に失敗しました。\nline 2", "caption", MB_ICONERROR);
  LogLastError(-5);

  EXPECT_EQ(test::ReadFileBytes(folder / "error.txt"),
            entry + entry + "GetLastError \x82\xCD -5\r\n");
  EXPECT_EQ(standIns.box.Shown.size(), 2u);
}

TEST(ErrorLogOnWindows, AReadOnlyLogIsLeftAsItIsAfterTheBox) {
  test::TTempFolder folder{test::ServicesFolderPrefix};
  test::TServiceStandIns standIns(folder.Path());
  const std::string log = folder / "error.txt";
  test::WriteFileBytes(log, "earlier\r\n");
  const std::wstring wideLog = WideFromUtf8(log);
  ASSERT_TRUE(SetFileAttributesW(wideLog.c_str(), FILE_ATTRIBUTE_READONLY));

  ReportError("text", "caption", MB_ICONWARNING);
  LogLastError(5);

  // One box, from ReportError: the failed log write raises none.
  EXPECT_EQ(standIns.box.Shown.size(), 1u);
  EXPECT_EQ(test::ReadFileBytes(log), "earlier\r\n");
  // Windows does not delete a read-only file, so the attribute is cleared before the temporary
  // folder's lifetime ends.
  SetFileAttributesW(wideLog.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace ww
