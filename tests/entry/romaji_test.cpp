#include "entry/romaji.h"

#include <string>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ww
