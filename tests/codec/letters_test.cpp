/*
 * Checks the conversion between Shift_JIS password text and letter values in both directions, plus
 * the helpers that cut and group the text by bytes. Expected text is written as katakana literals
 * and converted by ToSjis. Several tests start from AscendingPassword, whose letters hold distinct
 * values, and then alter, shorten or extend it. A failed conversion is still expected to fill the
 * whole result, with NoLetter at the bad positions.
 */
#include "codec/letters.h"

#include <string>

#include <gtest/gtest.h>

#include "support/sjis_oracle.h"

namespace ww {
namespace {

using test::ToSjis;

// The alphabets as the game prints them, value 0 first.
constexpr std::string_view OddKatakana =
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミ";
// This alphabet begins at the odd one's value 14, so a shared letter is worth 14 less at an even
// position: ミ is 31 at position 13 but 17 at position 2.
constexpr std::string_view EvenKatakana =
    "ソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン";

// Fourteen valid letters: positions 1..14 with values 0, 1, ..., 13.
std::string AscendingPassword() {
  TPasswordCode code{};
  for (std::size_t i = 0; i < code.size(); ++i) {
    code[i] = static_cast<TLetterValue>(i);
  }
  return std::string(CodeToLetters(code).View());
}

// Each letter takes two bytes, so position 3 starts at byte 4. The text comes by value, which
// leaves the caller's string alone.
std::string WithUnit(std::string text, int position, std::string_view unit) {
  return text.replace(2 * static_cast<std::size_t>(position - 1), 2, unit);
}

TEST(Letters, AlphabetsAreTheGamesKatakanaInCodeOrder) {
  const std::string odd = ToSjis(OddKatakana);
  const std::string even = ToSjis(EvenKatakana);
  for (std::size_t value = 0; value < 32; ++value) {
    SCOPED_TRACE(value);
    EXPECT_EQ(OddLetters[value], std::string_view(odd).substr(2 * value, 2));
    EXPECT_EQ(EvenLetters[value], std::string_view(even).substr(2 * value, 2));
  }
  EXPECT_EQ(std::string(OddAlphabet.First()) + std::string(OddAlphabet.Last()), ToSjis("アミ"));
  EXPECT_EQ(std::string(EvenAlphabet.First()) + std::string(EvenAlphabet.Last()), ToSjis("ソン"));
  EXPECT_EQ(&AlphabetOf(13), &OddAlphabet);
  EXPECT_EQ(&AlphabetOf(14), &EvenAlphabet);
}

TEST(Letters, SingleLetterValuesByPosition) {
  struct TCase {
    std::string_view Letter;
    int Position;
    TLetterValue Value;
  };
  const TCase cases[] = {
      {"ソ", 1, 14},       {"ソ", 2, 0},        {"ン", 14, 31},      {"ン", 13, NoLetter},
      {"ミ", 13, 31},      {"ミ", 2, 17},       {"ア", 2, NoLetter}, {"ム", 3, NoLetter},
      {"ガ", 5, NoLetter}, {"ガ", 6, NoLetter}, {"？", 7, NoLetter}, {"ッ", 4, NoLetter},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Letter) + " at " + std::to_string(c.Position));
    const std::string text = WithUnit(AscendingPassword(), c.Position, ToSjis(c.Letter));
    TPasswordCode code{};
    const bool ok = LettersToCode(text, code);
    EXPECT_EQ(ok, c.Value != NoLetter);
    EXPECT_EQ(code[c.Position - 1], c.Value);
    // Every other position is still converted.
    for (int p = 1; p <= PasswordLength; ++p) {
      if (p != c.Position) {
        EXPECT_EQ(code[p - 1], p - 1) << "position " << p;
      }
    }
  }
}

TEST(Letters, ShortAndLongTexts) {
  const std::string full = AscendingPassword();
  TPasswordCode code{};
  // Leftover sevens reveal positions the call fails to overwrite; 20 bytes make ten letters, so 11
  // to 14 have to become NoLetter.
  code.fill(7);

  EXPECT_FALSE(LettersToCode(std::string_view(full).substr(0, 20), code));
  for (int p = 1; p <= PasswordLength; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(code[p - 1], p <= 10 ? p - 1 : NoLetter);
  }

  // A last unit of one byte is no letter, even when it is a lead byte.
  EXPECT_FALSE(LettersToCode(std::string_view(full).substr(0, 27), code));
  EXPECT_EQ(code[12], 12);
  EXPECT_EQ(code[13], NoLetter);

  TPasswordCode none{};
  none.fill(NoLetter);
  EXPECT_FALSE(LettersToCode("", code));
  EXPECT_EQ(code, none);

  // Only the first fourteen units count.
  EXPECT_TRUE(LettersToCode(full + ToSjis("ガガ"), code));
  EXPECT_EQ(std::string(CodeToLetters(code).View()), full);
}

TEST(Letters, CodeToLettersEveryValueRoundTrips) {
  // Filling all fourteen positions with one value runs it through both alphabets, since positions
  // alternate between odd and even.
  for (TLetterValue value = 0; value < 32; ++value) {
    SCOPED_TRACE(static_cast<int>(value));
    TPasswordCode code{};
    code.fill(value);
    const TPasswordText text = CodeToLetters(code);
    TPasswordCode back{};
    ASSERT_TRUE(LettersToCode(text.View(), back));
    EXPECT_EQ(back, code);
  }
  EXPECT_EQ(std::string(CodeToLetters(TPasswordCode{}).View()),
            ToSjis("アソアソアソアソアソアソアソ"));
}

TEST(Letters, CodeToLettersShowsANonLetterAsQuestionMark) {
  TPasswordCode code{};
  // Indexes 2 and 13 are positions 3 and 14; 32 is one past the highest letter value, so it too
  // must print as a question mark.
  code[2] = NoLetter;
  code[13] = 32;
  const std::string text(CodeToLetters(code).View());
  EXPECT_EQ(text, ToSjis("アソ？ソアソアソアソアソア？"));
}

TEST(Letters, GroupPasswordInsertsSpacesByByte) {
  struct TCase {
    std::string_view Name;
    std::string Text;
    std::string Grouped;
  };
  // A two-byte space goes in after bytes 10 and 20, and both are still added when the text ends
  // sooner. The last expected literal is split after \x40 because the hex escape would otherwise
  // swallow the letters A to F that follow.
  const TCase cases[] = {
      {"full password", ToSjis("ツソアタイツアヤアタエツツソ"),
       ToSjis("ツソアタイ　ツアヤアタ　エツツソ")},
      {"six letters", ToSjis("アイウエオカ"), ToSjis("アイウエオ　カ　")},
      {"three letters", ToSjis("アイウ"), ToSjis("アイウ　　")},
      {"empty", "", ToSjis("　　")},
      {"odd bytes split a letter", "0123456789ABCDEFGHIJK",
       "0123456789\x81\x40"
       "ABCDEFGHIJ\x81\x40K"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(GroupPassword(c.Text), c.Grouped);
  }
  // 14 letters of 2 bytes plus two 2-byte spaces: 28 + 4 = 32.
  EXPECT_EQ(GroupPassword(ToSjis("ツソアタイツアヤアタエツツソ")).size(), 32u);
}

// Positions count from 1: position 3 starts at byte 4, which leaves "ef" of six bytes, "e" of five
// and nothing of four. Position 0 yields an empty unit too.
TEST(Letters, UnitOfTakesTwoBytesOrWhatIsLeft) {
  EXPECT_EQ(UnitOf("abcdef", 1), "ab");
  EXPECT_EQ(UnitOf("abcdef", 3), "ef");
  EXPECT_EQ(UnitOf("abcde", 3), "e");
  EXPECT_EQ(UnitOf("abcd", 3), "");
  EXPECT_EQ(UnitOf("abcd", 0), "");
}

}  // namespace
}  // namespace ww
