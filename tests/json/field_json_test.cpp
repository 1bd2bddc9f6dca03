#include "json/field_json.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/password_field.h"
#include "finder/search_pattern.h"
#include "json/analysis_json.h"
#include "json/explain_json.h"
#include "json/typed_text_json.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {
namespace {

constexpr const char* RealPassword = "チロミヲチヲノチインホチテロ";

// The parts of the field's record are the records wwpass prints for the same text.
TEST(FieldReadingToJson, HoldsTheRecordsOfOneAnalysis) {
  for (const std::string& input : {std::string(RealPassword), std::string("ちろみ"),
                                   std::string("チロミヲチヲノチイソホチテロ"), std::string()}) {
    SCOPED_TRACE(input);
    const TPasswordAnalysis analysis = AnalyzePassword(FoldPasswordInput(input));
    const TJson reading = FieldReadingToJson(input);
    EXPECT_EQ(reading["analysis"], AnalysisToJson(input, analysis));
    // The anatomy comes as a strip shows it, without what the analysis holds already and
    // without the bits, which a page asks for when it shows a letter.
    const TJson explain = ExplainToJson(input, analysis);
    EXPECT_EQ(reading["explain"]["encryption"], explain["encryption"]);
    EXPECT_EQ(reading["explain"]["read_again"], explain["read_again"]);
    ASSERT_EQ(reading["explain"]["letters"].size(), explain["letters"].size());
    for (std::size_t i = 0; i < explain["letters"].size(); ++i) {
      const TJson& letter = explain["letters"][i];
      EXPECT_EQ(reading["explain"]["letters"][i],
                TJson({{"position", letter["position"]}, {"letter", letter["letter"]}}));
    }
    EXPECT_EQ(reading["explain"].size(), 3U);
  }
}

// The colours come with the reading: each is a mark of the analysis at its own level, and no error
// is ever left uncoloured (only a warning inside a group in error gives way to the group's).
TEST(FieldReadingToJson, ShownMarksAreTheAnalysisMarksAsTheWindowColoursThem) {
  for (const std::string& input :
       {std::string(RealPassword), std::string("チロミ"),
        std::string("チロミヲチヲノチイソホチテロ"), std::string("ンアミヲチヲノチインホチテロ")}) {
    SCOPED_TRACE(input);
    const TJson reading = FieldReadingToJson(input);
    const TJson& marks = reading["analysis"]["marks"];
    const TJson& shown = reading["shown_marks"];
    ASSERT_TRUE(shown.is_object());
    for (const auto& [target, level] : shown.items()) {
      EXPECT_EQ(marks.value(target, TJson()), level) << target;
    }
    for (const auto& [target, level] : marks.items()) {
      if (level == "Error") {
        EXPECT_EQ(shown.value(target, TJson()), "Error") << target;
      }
    }
  }
}

TEST(FieldReadingToJson, CountsWhatIsMissingAndNamesMisplacedLetters) {
  struct TCase {
    std::string Input;
    int Letters;
    int Missing;
    std::vector<int> Misplaced;
    const char* Summary;  // nullptr for none
    const char* Romaji;
  };
  const std::vector<TCase> cases = {
      {"", 0, 14, {}, nullptr, ""},
      {"chiromi", 3, 11, {}, nullptr, "chiromi"},
      // ン belongs to the even positions only, ア to the odd ones only.
      {"ンアミ", 3, 11, {1, 2}, nullptr, "n'ami"},
      {"チロ?", 3, 11, {3}, nullptr, "chiro？"},
      {RealPassword, 14, 0, {}, "鍵6 仲間8 弾丸235", "chiromiwochi wonochiin hochitero"},
      {std::string(RealPassword) + "ア",
       15,
       0,
       {},
       "鍵6 仲間8 弾丸235",
       "chiromiwochi wonochiin hochitero"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const TJson reading = FieldReadingToJson(c.Input);
    EXPECT_EQ(reading["letters"], c.Letters);
    EXPECT_TRUE(reading["romaji"].is_null());  // a reader of Japanese reads the kana
    EXPECT_EQ(reading["missing"], c.Missing);
    std::vector<int> misplaced;
    for (const TJson& letter : reading["misplaced"]) {
      misplaced.push_back(letter["position"].get<int>());
    }
    EXPECT_EQ(misplaced, c.Misplaced);
    EXPECT_EQ(FieldReadingToJson(c.Input, TLanguage::English)["romaji"], c.Romaji);
    if (c.Summary == nullptr) {
      EXPECT_TRUE(reading["summary"].is_null());
    } else {
      EXPECT_EQ(reading["summary"], c.Summary);
    }
  }
  EXPECT_EQ(FieldReadingToJson("ン")["misplaced"][0]["line"],
            "1文字目の「ン」はこの位置に来ません（奇数の位置はア～ミ）。");
}

// Typed key by key, romaji short of its vowel is still being typed: no letter, no error, no
// count for it. What the field holds once read keeps it after the letters, to be typed on.
TEST(FieldReadingToJson, RomajiShortOfItsVowelIsNoLetterAndNoError) {
  const std::string typed = "chiromiwochiwonochiinhochitero";
  int before = 0;
  for (std::size_t end = 1; end <= typed.size(); ++end) {
    const std::string text = typed.substr(0, end);
    SCOPED_TRACE(text);
    const TJson reading = FieldReadingToJson(text, TLanguage::English);
    EXPECT_EQ(reading["misplaced"], TJson::array());
    const int letters = reading["letters"].get<int>();
    EXPECT_GE(letters, before);
    before = letters;
    EXPECT_EQ(reading["missing"], 14 - letters);
    EXPECT_EQ(reading["field"], reading["analysis"]["display"].get<std::string>() +
                                    reading["waiting"].get<std::string>());
    const std::string& romaji = reading["romaji"].get_ref<const std::string&>();
    EXPECT_EQ(romaji.find_first_of("？?"), std::string::npos) << romaji;
  }
  const TJson waiting = FieldReadingToJson("chiromiw", TLanguage::English);
  EXPECT_EQ(waiting["letters"], 3);
  EXPECT_EQ(waiting["waiting"], "w");
  EXPECT_EQ(waiting["field"], "チロミw");
  EXPECT_EQ(waiting["notes"],
            TJson::array({"\u201Cw\u201D at the end is no letter until its vowel follows."}));
  EXPECT_EQ(FieldReadingToJson("chiromiw")["notes"],
            TJson::array({"最後の「w」は、母音が続くまで文字になりません。"}));
}

// A part password read (Enter) leaves the field with its letters alone: the player's next letter
// follows the last one.
TEST(FieldReadingToJson, AShortPasswordEndsWithItsLastLetter) {
  struct TCase {
    const char* Typed;
    const char* Field;
  };
  for (const TCase& c : std::initializer_list<TCase>{
           {"チロ", "チロ"},
           {"チロミヲチ", "チロミヲチ"},
           {"ちろみをち を", "チロミヲチ　ヲ"},
           {"チロミヲチヲノチイン", "チロミヲチ　ヲノチイン"},
           {RealPassword, "チロミヲチ　ヲノチイン　ホチテロ"},
           {"", ""},
       }) {
    SCOPED_TRACE(c.Typed);
    const TJson reading = FieldReadingToJson(c.Typed);
    EXPECT_EQ(reading["field"], c.Field);
    EXPECT_EQ(reading["analysis"]["display"], c.Field);
    EXPECT_EQ(FoldedFieldToJson(c.Typed)["field"], c.Field);
  }
}

// A character that folds to no letter is named as typed, in the words the search uses.
TEST(FieldReadingToJson, NamesACharacterThatIsNoLetterAsTheSearchDoes) {
  for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
    const TJson reading = FieldReadingToJson("チ😀ミ", language);
    ASSERT_EQ(reading["misplaced"].size(), 1U);
    EXPECT_EQ(reading["misplaced"][0]["position"], 2);
    EXPECT_EQ(reading["misplaced"][0]["letter"], "😀");
    const TSearchPattern pattern = ParseSearchPattern("チ😀ミ???????????", language);
    ASSERT_EQ(pattern.Lines.size(), 1U);
    EXPECT_EQ(reading["misplaced"][0]["line"], pattern.Lines[0]);
  }
  EXPECT_EQ(FieldReadingToJson("チ😀", TLanguage::English)["misplaced"][0]["line"],
            "Character 2 \u201C😀\u201D is not a password letter.");
  EXPECT_EQ(FieldReadingToJson("チ😀")["misplaced"][0]["line"],
            "2文字目の「😀」はパスワードの文字ではありません。");
}

// A text of any length is read as far as the field holds it, and says the rest was left out.
TEST(FieldReadingToJson, ALongTextIsReadAsFarAsTheFieldHoldsIt) {
  std::string text;
  for (int i = 0; i < 200000; ++i) {
    text += RealPassword;
  }
  const TJson reading = FieldReadingToJson(text, TLanguage::English);
  EXPECT_TRUE(reading["cut"]);
  EXPECT_EQ(reading["letters"], 32);
  EXPECT_EQ(reading["analysis"]["input"], std::string(FitPasswordField(text)));
  EXPECT_EQ(reading["field"], "チロミヲチ　ヲノチイン　ホチテロ");
  EXPECT_EQ(reading["notes"],
            TJson::array({"The password field holds 64 bytes; the rest was left out."}));
  EXPECT_FALSE(FieldReadingToJson(RealPassword)["cut"]);
  EXPECT_EQ(FieldReadingToJson(RealPassword)["notes"], TJson::array());
}

TEST(AlphabetsToJson, ThirtyTwoLettersEachFromTheirFirstToTheirLast) {
  const TJson alphabets = AlphabetsToJson();
  const TJson& odd = alphabets["odd"]["letters"];
  const TJson& even = alphabets["even"]["letters"];
  ASSERT_EQ(odd.size(), 32U);
  ASSERT_EQ(even.size(), 32U);
  EXPECT_EQ(odd.front(), "ア");
  EXPECT_EQ(odd.back(), "ミ");
  EXPECT_EQ(even.front(), "ソ");
  EXPECT_EQ(even.back(), "ン");
  EXPECT_EQ(alphabets["length"], 14);
  EXPECT_EQ(alphabets["odd"]["range"], "ア～ミ");
  EXPECT_EQ(alphabets["even"]["range"], "ソ～ン");
}

}  // namespace
}  // namespace ww
