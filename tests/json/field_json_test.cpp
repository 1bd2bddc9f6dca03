#include "json/field_json.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/password_field.h"
#include "json/analysis_json.h"
#include "json/explain_json.h"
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
