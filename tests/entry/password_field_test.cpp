#include "entry/password_field.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "entry/normalize_password.h"
#include "entry/romaji.h"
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

std::string Letters(std::string_view typed) {
  return SjisToUtf8(ReadTypedText(typed).Letters);
}

// A consonant typed before its vowel is no letter yet: it neither counts nor folds to "？".
TEST(ReadTypedText, RomajiShortOfItsVowelWaits) {
  struct TCase {
    const char* Typed;
    const char* Letters;
    const char* Waiting;
  };
  const std::vector<TCase> cases = {
      {"c", "", "c"},
      {"ch", "", "ch"},
      {"chiromiw", "チロミ", "w"},
      {"kit", "キ", "t"},
      {"kitt", "キ", "tt"},  // a doubled consonant before its syllable
      {"matc", "マ", "tc"},  // Hepburn's tch on its way
      {"ky", "", "ky"},
      {"ny", "ン", "y"},  // ニャ to come: as many letters as nya will give
      {"xts", "", "xts"},
      {"ｃｈ", "", "ｃｈ"},  // full-width letters wait alike
      {"chiromiwochiwonochiinhochiter", "チロミヲチヲノチインホチテ", "r"},
      {"n", "ン", ""},               // n at the end is ン already
      {"chiromiq", "チロミ？", ""},  // q begins no syllable: a character that is no letter
      {"c ", "？", ""},              // a space after it ends the syllable unfinished
      {"cho", "チヨ", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TTypedReading reading = ReadTypedText(c.Typed);
    EXPECT_EQ(SjisToUtf8(reading.Letters), c.Letters);
    EXPECT_EQ(reading.Waiting, c.Waiting);
    EXPECT_EQ(reading.Typed.size(), reading.Letters.size() / 2);
    EXPECT_FALSE(reading.Cut);
  }
}

// Typed one key at a time, a password's letters only ever grow, each reading the beginning of
// the whole, and never hold a "？".
TEST(ReadTypedText, KeyByKeyTheLettersOnlyGrow) {
  for (const std::string whole :
       {"chiromiwochiwonochiinhochitero", "tiromiwotiwonotiinnhotitero", "kitte matcha nyu"}) {
    SCOPED_TRACE(whole);
    const std::string last = Letters(whole);
    std::size_t before = 0;
    for (std::size_t end = 1; end <= whole.size(); ++end) {
      const std::string letters = Letters(whole.substr(0, end));
      SCOPED_TRACE(whole.substr(0, end));
      EXPECT_EQ(letters.find("？"), std::string::npos);
      EXPECT_GE(letters.size(), before);
      before = letters.size();
      // ン may still become the n of a syllable; every letter before it stays.
      const std::string settled =
          letters.ends_with("ン") ? letters.substr(0, letters.size() - 3) : letters;
      EXPECT_TRUE(last.starts_with(settled)) << letters;
    }
  }
}

// What players put between the groups of a password they copy keeps letters apart, as a space
// does, and takes no place.
TEST(ReadTypedText, SeparatorsAreNoLetters) {
  const std::string password = "チロミヲチヲノチインホチテロ";
  for (const char* typed : {
           "チロミヲチ\tヲノチイン\nホチテロ",
           "チロミヲチ\r\nヲノチイン\r\nホチテロ",
           "チロミヲチ-ヲノチイン-ホチテロ",
           "チロミヲチ－ヲノチイン—ホチテロ",
           "チロミヲチ/ヲノチイン／ホチテロ",
           "チロミヲチ.ヲノチイン．ホチテロ。",
           "チロミヲチ,ヲノチイン、ホチテロ",
           "チロミヲチ・ヲノチイン･ホチテロ",
           "chiromiwochi-wonochiin-hochitero",
           "chiromiwochi\twonochiin\nhochitero",
       }) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(Letters(typed), password);
  }
  // The prolonged sound mark is a character of the kana, and no separator.
  EXPECT_EQ(Letters("チロー"), "チロ？");
  // The window's own field folds as it always has: there they are characters that are no
  // letters.
  for (const char* typed : {"チロ\tミ", "チロ-ミ", "チロ/ミ", "チロ.ミ", "チロ,ミ", "チロ－ミ"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(SjisToUtf8(NormalizePassword(Utf8ToSjis(typed))), "チロ？ミ");
  }
}

// Each letter knows what it was typed as, so that a character that is no letter can be named.
TEST(ReadTypedText, EachLetterKeepsWhatItWasTypedAs) {
  const TTypedReading reading = ReadTypedText("ア😀 kya\xff");
  EXPECT_EQ(SjisToUtf8(reading.Letters), "ア？キヤ？");
  EXPECT_EQ(reading.Typed, (std::vector<std::string_view>{"ア", "😀", "kya", "kya", "\xff"}));
}

// However long a text, only what the field holds is read, and the rest is said to be left out.
TEST(ReadTypedText, ReadsOnlyWhatTheFieldHolds) {
  const std::string field = Repeat("チロミヲチヲノチインホチテロ", 3);  // 42 letters: 84 bytes
  for (const std::string& text :
       {Repeat("チロミヲチヲノチインホチテロ", 150000), Repeat("ｘｔｓｕ", 500000),
        Repeat("-", 2000000) + "チロ", Repeat("😀", 500000),
        // At the cut, "ny" before another consonant is two Latin letters, but alone at the
        // end of what the field keeps it would read as ン and a waiting "y": one byte too many.
        Repeat("ア", 31) + "nyy" + Repeat("ア", 10)}) {
    SCOPED_TRACE(text.substr(0, 12));
    const TTypedReading reading = ReadTypedText(text);
    EXPECT_TRUE(reading.Cut);
    EXPECT_LT(reading.Kept.size(), text.size());
    EXPECT_EQ(reading.Kept, FitPasswordField(text));
    const std::size_t held = Utf8ToSjis(ReadRomaji(reading.Kept)).size();
    EXPECT_LE(held, PasswordFieldBytes);
    EXPECT_GE(held, PasswordFieldBytes - 1);
    const TTypedReading kept = ReadTypedText(reading.Kept);
    EXPECT_EQ(kept.Letters, reading.Letters);
    EXPECT_FALSE(kept.Cut);
    EXPECT_TRUE(reading.Waiting.empty());  // the rest was left out, not still to be typed
  }
  EXPECT_EQ(SjisToUtf8(ReadTypedText(field).Letters), field.substr(0, 32 * 3));
}

}  // namespace
}  // namespace ww
