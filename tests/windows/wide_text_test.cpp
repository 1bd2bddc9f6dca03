#include "cli/wide_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ww {
namespace {

// What wmain hands on and what a console is given: every character both ways, a character
// outside the basic plane as a surrogate pair, and what is no character as U+FFFD.
TEST(WideText, CharactersGoBothWaysAndWhatIsNoCharacterBecomesTheReplacement) {
  struct TCase {
    const char* Name;
    std::string Utf8;
    std::wstring Wide;
  };
  const std::vector<TCase> cases = {
      {"nothing", "", L""},
      {"ASCII with a line end", "abc\n", L"abc\n"},
      {"kana and an ideographic space", "ツソ\u3000ア", L"\u30C4\u30BD\u3000\u30A2"},
      {"a character outside the basic plane", "\U0001F3AE", L"\xD83C\xDFAE"},
      {"a zero inside", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(WideFromUtf8(c.Utf8), c.Wide);
    EXPECT_EQ(Utf8FromWide(c.Wide), c.Utf8);
  }
  EXPECT_EQ(WideFromUtf8("a\xFF"
                         "b"),
            L"a\xFFFD"
            L"b");
  EXPECT_EQ(Utf8FromWide(L"a\xD800"
                         L"b"),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace ww
