/*
 * Checks the text steps behind a log entry, namely its time stamp, its line breaks and its
 * conversion from UTF-8 to code page 932. Each test runs one function over a table and compares
 * exact bytes, with the row named in a trace.
 */
#include <gtest/gtest.h>

#include "entry/sjis.h"
#include "services/error_log.h"
#include "services_test_support.h"

namespace ww {
namespace {

using test::MakeTime;

// "エラーコード：002　　二重起動" in code page 932.
constexpr std::string_view ReportCaption = "エラーコード：002　　二重起動";
constexpr std::string_view ReportCaptionSjis =
    "\x83\x47\x83\x89\x81\x5B\x83\x52\x81\x5B\x83\x68\x81\x46\x30\x30\x32\x81\x40\x81\x40\x93\xF1"
    "\x8F\x64\x8B\x4E\x93\xAE";

TEST(LogTimestamp, JapaneseShortDateAndLongTimeWithMidnightAsDateOnly) {
  // Exactly 0:00:00 drops the time; one second later it is back as 0:00:01. The hour has no
  // leading zero, unlike the other parts.
  const struct {
    std::tm Time;
    std::string_view Expected;
  } cases[] = {
      {MakeTime(2024, 3, 5, 9, 7, 3), "2024/03/05 9:07:03"},
      {MakeTime(1999, 12, 31, 23, 59, 59), "1999/12/31 23:59:59"},
      {MakeTime(2024, 3, 5, 0, 0, 0), "2024/03/05"},
      {MakeTime(2024, 3, 5, 0, 0, 1), "2024/03/05 0:00:01"},
      {MakeTime(2024, 3, 5, 0, 1, 0), "2024/03/05 0:01:00"},
      {MakeTime(2024, 3, 5, 12, 0, 0), "2024/03/05 12:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(FormatLogTimestamp(c.Time), c.Expected);
  }
}

TEST(LogLineBreaks, EveryLineBreakBecomesOneCrLf) {
  // A "\n" that already follows "\r" gains nothing, so "\r\n\n" ends as two breaks, not three; a
  // lone "\r" is no break.
  const struct {
    std::string_view In, Out;
  } cases[] = {
      {"a\nb", "a\r\nb"},     {"\n\n\n", "\r\n\r\n\r\n"}, {"a\r\nb", "a\r\nb"},
      {"\r\n\n", "\r\n\r\n"}, {"a\rb", "a\rb"},           {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.In)));
    EXPECT_EQ(ToCrLfLineBreaks(c.In), c.Out);
  }
}

TEST(Cp932Text, ConvertsMessagesAndReplacesWhatHasNoForm) {
  // 81 48 stands in for what cannot be converted. E3 opens a three-byte sequence, so E3 81 before
  // "A" gives one replacement and "A" survives. The literals are split because a hex escape would
  // swallow a following "b" or "A".
  const struct {
    std::string_view Name, Utf8, Sjis;
  } cases[] = {
      {"ascii", "GetLastError -5", "GetLastError -5"},
      {"kana and kanji", ReportCaption, ReportCaptionSjis},
      {"wave dash of code page 932", "～", "\x81\x60"},
      {"no Shift_JIS form", "a\U0001F600b",
       "a\x81\x48"
       "b"},
      {"stray byte",
       "a\xFF"
       "b",
       "a\x81\x48"
       "b"},
      {"cut-off sequence keeps the next character",
       "\xE3\x81"
       "A",
       "\x81\x48"
       "A"},
      {"cut off at the end", "A\xE3\x81", "A\x81\x48"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Utf8ToSjis(c.Utf8), c.Sjis);
  }
}

}  // namespace
}  // namespace ww
