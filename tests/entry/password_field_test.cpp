/*
 * Checks how much typed text the password field keeps. The limit is counted in Shift_JIS bytes of
 * what the text reads as, not in typed characters, and the cut falls between whole characters. The
 * second test ties the cut to the fold, so that trimming never changes the password that is read.
 */
#include "entry/password_field.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/normalize_password.h"
#include "entry/sjis.h"

namespace ww {
namespace {

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

TEST(FitPasswordField, KeepsWholeCharactersUpToSixtyFourShiftJisBytes) {
  struct TCase {
    const char* Name;
    std::string Typed;
    std::string Kept;
  };
  // A kana takes two bytes, so "1" and 32 kana would need 65 and only 31 kana stay, 63 bytes in
  // all. The ill-formed byte counts as two, which leaves room for 31 kana as well.
  const std::vector<TCase> cases = {
      {"empty", "", ""},
      {"64 one-byte characters", Repeat("1", 64), Repeat("1", 64)},
      {"65 one-byte characters", Repeat("1", 65), Repeat("1", 64)},
      {"romaji counts as the kana it reads as", Repeat("ka", 33), Repeat("ka", 32)},
      {"full-width romaji with spaces", Repeat("ｃｈｉ\u3000", 17), Repeat("ｃｈｉ\u3000", 16)},
      {"a syllable cut short is kept as its letters", Repeat("ka", 31) + "tsu",
       Repeat("ka", 31) + "tsu"},
      {"32 kana", Repeat("ア", 32), Repeat("ア", 32)},
      {"33 kana", Repeat("ア", 33), Repeat("ア", 32)},
      {"a kana that would end half in the field", "1" + Repeat("ア", 32), "1" + Repeat("ア", 31)},
      {"half-width kana are one byte", Repeat("ｱ", 70), Repeat("ｱ", 64)},
      {"ill-formed bytes stay whole", "\xff" + Repeat("ア", 40), "\xff" + Repeat("ア", 31)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FitPasswordField(c.Typed), c.Kept);
  }
}

// What the field keeps folds to exactly what the analysis reads of the whole text.
TEST(FitPasswordField, AgreesWithTheFold) {
  // Every text here is longer than 64 bytes in Shift_JIS, so each one is really cut.
  const std::vector<std::string> typed = {
      Repeat("ちろみを", 20),
      Repeat("😀ア", 30),
      "x" + Repeat("ﾁﾛﾐｦ", 20),
      Repeat("한é", 40),
  };
  for (const std::string& text : typed) {
    SCOPED_TRACE(text);
    const std::string kept(FitPasswordField(text));
    EXPECT_LE(Utf8ToSjis(kept).size(), PasswordFieldBytes);
    EXPECT_EQ(FoldPasswordInput(kept), FoldPasswordInput(text));
  }
}

}  // namespace
}  // namespace ww
