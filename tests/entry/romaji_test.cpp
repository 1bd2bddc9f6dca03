#include "entry/romaji.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "codec/letters.h"
#include "entry/password_field.h"
#include "entry/sjis.h"

namespace ww {
namespace {

// The password a player reads off the screen, spelt as they may write it down.
const std::string Password = "チロミヲチヲノチインホチテロ";

std::string Folded(const std::string& typed) {
  return SjisToUtf8(FoldPasswordInput(typed));
}

TEST(ReadRomaji, EverySpellingOfAPasswordFoldsToItsLetters) {
  for (const char* typed : {
           "chiromiwochiwonochiinhochitero",              // Hepburn
           "tiromiwotiwonotiinhotitero",                  // kunrei
           "CHIROMIWOCHIWONOCHIINHOCHITERO",              // upper case
           "chiro miwochi wonochiin hochitero",           // spaces between the groups
           "chiromiwochi\u3000wonochiinho\u3000chitero",  // the display form's spaces
           "chiromiwochiwonochiinnhochitero",             // nn for ン
           "chiromiwochiwonochiin'hochitero",             // n' for ン
           "ｃｈｉｒｏｍｉｗｏｃｈｉｗｏｎｏｃｈｉｉｎｈｏｃｈｉｔｅｒｏ",  // full-width letters
           "chiroみwoチwoのchiinhoちtero",                                  // mixed with kana
       }) {
    EXPECT_EQ(Folded(typed), Password) << typed;
  }
}

TEST(ReadRomaji, SyllablesThatNeedARule) {
  struct TCase {
    const char* Typed;
    const char* Kana;
  };
  for (const TCase& c : std::initializer_list<TCase>{
           {"n", "ン"},               // at the end
           {"nka", "ンカ"},           // before a consonant
           {"na", "ナ"},              // before a vowel: a syllable of its own
           {"n'a", "ンア"},           // the apostrophe keeps them apart
           {"nnna", "ンナ"},          // an input method's nn, then na
           {"konnichi", "コンニチ"},  // Hepburn's nn before a vowel
           {"nya", "ニャ"},           // y makes a syllable with n
           {"ny", "ンy"},             // on its way to ニャ: ン holds the place of its ニ
           {"kitte", "キッテ"},       // doubled consonant
           {"matcha", "マッチャ"},    // Hepburn's tch
           {"shimbun", "シンブン"},   // Hepburn's m before b
           {"wo", "ヲ"},
           {"fu", "フ"},
           {"tsu", "ツ"},
           {"ji", "ジ"},
           {"xtsu", "ッ"},
           {"q1!", "q1!"},  // no kana: unchanged, so the fold marks each
           {"", ""},
       }) {
    EXPECT_EQ(ReadRomaji(c.Typed), c.Kana) << c.Typed;
  }
}

TEST(ReadRomaji, KanaAndOtherTextPassThroughUnchanged) {
  for (const char* text : {"チロミヲチ", "あいう", "？?", "\xFF\xFE 123", "漢字"}) {
    EXPECT_EQ(ReadRomaji(text), text);
  }
}

TEST(RomajiReading, WritesHepburnThatReadsBackToTheSameLetters) {
  struct TCase {
    const char* Kana;
    const char* Reading;
  };
  for (const TCase& c : std::initializer_list<TCase>{
           {"チロミヲチ　ヲノチイン　ホチテロ", "chiromiwochi wonochiin hochitero"},
           {"シチツフ", "shichitsufu"},
           {"ンカ", "nka"},
           {"ン", "n"},
           {"ンア", "n'a"},      // before a vowel
           {"ンヨ", "n'yo"},     // before y
           {"ンナ", "n'na"},     // before n
           {"ンン", "n'n"},      // "nn" would read as one
           {"？ン？", "？n？"},  // not a letter: as it is
           {"", ""},
       }) {
    EXPECT_EQ(RomajiReading(c.Kana), c.Reading) << c.Kana;
  }
  // Every two letters of the game in a row, and random passwords, read back unchanged.
  std::vector<std::string> letters;
  for (const TAlphabet* alphabet : {&OddAlphabet, &EvenAlphabet}) {
    for (const std::string_view letter : alphabet->Letters) {
      letters.push_back(SjisToUtf8(letter));
    }
  }
  for (const std::string& first : letters) {
    for (const std::string& second : letters) {
      const std::string kana = first + second;
      ASSERT_EQ(ReadRomaji(RomajiReading(kana)), kana) << RomajiReading(kana);
    }
  }
  std::mt19937 random(27);
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  for (int i = 0; i < 1000; ++i) {
    std::string kana;
    for (int p = 0; p < PasswordLength; ++p) {
      kana += letters[pick(random)];
    }
    ASSERT_EQ(Folded(RomajiReading(kana)), kana) << RomajiReading(kana);
  }
}

}  // namespace
}  // namespace ww
