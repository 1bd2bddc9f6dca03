#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/fabrication.h"
#include "codec/password_data.h"
#include "entry/password_field.h"
#include "json/analysis_json.h"
#include "json/json.h"
#include "json/marks_json.h"
#include "pipeline/analysis_pipeline.h"
#include "rules/consistency.h"

namespace ww {
namespace {

TEST(AppendJsonLine, InvalidUtf8BecomesReplacementCharacters) {
  std::string out;
  AppendJsonLine(out, TJson{{"input", std::string("a\xff\xc3(\0b", 6)}});
  EXPECT_EQ(out, "{\"input\":\"a\xEF\xBF\xBD\xEF\xBF\xBD(\\u0000b\"}\n");
  EXPECT_TRUE(TJson::accept(out));
}

TEST(MarksToJson, OnlyMarkedTargetsByName) {
  TPasswordData state;
  state[TFlag::KEY_FUMA] = true;
  state[TFlag::WEAPON_FUMA] = true;
  const TConsistencyReport report = CheckConsistency(state);
  const TJson expected = TJson::parse(R"({
      "PARTY_KONAMIMAN": "Warning", "PARTY_KONAMILADY": "Warning", "PARTY_FUMA": "Error",
      "WEAPON_FUMA": "Error", "KEY_FUMA": "Warning"})");
  EXPECT_EQ(MarksToJson(report.Marks), expected);

  THighlightMarks marks{};
  marks[static_cast<std::size_t>(THighlightTarget::Password)] = THighlightLevel::Error;
  marks[static_cast<std::size_t>(THighlightTarget::KeyGroup)] = THighlightLevel::Error;
  marks[static_cast<std::size_t>(THighlightTarget::BULLET)] = THighlightLevel::Warning;
  EXPECT_EQ(MarksToJson(marks).dump(),
            R"({"Password":"Error","KeyGroup":"Error","BULLET":"Warning"})");
  EXPECT_EQ(MarksToJson(THighlightMarks{}).dump(), "{}");
}

TEST(MarksFromJson, ReadsBackWhatMarksToJsonWritesAndIgnoresTheRest) {
  TPasswordData state;
  state[TFlag::KEY_FUMA] = true;
  state[TFlag::WEAPON_FUMA] = true;
  const THighlightMarks marks = CheckConsistency(state).Marks;
  EXPECT_EQ(MarksFromJson(MarksToJson(marks)), marks);

  const TJson odd =
      TJson::parse(R"({"BULLET": "Error", "KeyGroup": "Red", "LASER": 2, "Nobody": "Warning"})");
  THighlightMarks expected{};
  expected[static_cast<std::size_t>(THighlightTarget::BULLET)] = THighlightLevel::Error;
  EXPECT_EQ(MarksFromJson(odd), expected);
  EXPECT_EQ(MarksFromJson(TJson::array()), THighlightMarks{});
}

// The writer refills one document; nothing of an earlier record may show in a later one.
TEST(TAnalysisJsonWriter, ReusedDocumentEqualsAFreshRecordEveryTime) {
  TPasswordData messy;
  messy[TFlag::WEAPON_KONG] = true;
  messy[TFlag::LASER] = true;
  messy[TFlag::KEY_DELETEOBJECT] = true;
  messy.ENCRYPTION = 2;
  TPasswordData clean;
  clean[TFlag::PARTY_KONAMIMAN] = true;
  clean[TFlag::PARTY_KONAMILADY] = true;
  clean.BULLET = 3;
  clean.ENCRYPTION = 4;
  const auto passwordOf = [](const TPasswordData& state) {
    return std::string(FabricatePassword(state, [] { return 0; }).PasswordText.View());
  };
  const TPasswordAnalysis analyses[] = {
      AnalyzePassword(passwordOf(messy)),     AnalyzePassword(FoldPasswordInput("あいう")),
      AnalyzePassword(passwordOf(clean)),     AnalyzePassword(passwordOf(messy)),
      AnalyzePassword(FoldPasswordInput("")),
  };
  TAnalysisJsonWriter writer;
  for (std::size_t i = 0; i < std::size(analyses); ++i) {
    SCOPED_TRACE(i);
    const std::string input = "record " + std::to_string(i);
    EXPECT_EQ(writer.Record(input, analyses[i]).dump(), AnalysisToJson(input, analyses[i]).dump());
  }
  // A fresh record has every member, in the order every record shows them.
  const TJson fresh = AnalysisToJson("", analyses[1]);
  std::vector<std::string> names;
  for (const auto& member : fresh.items()) {
    names.push_back(member.key());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"input", "password", "display", "ok",
                                             "separation_failed", "score", "encryption",
                                             "checksum_text", "state", "lines", "findings", "has_error",
                                             "marks", "fits", "checksum", "left_over", "line"}));
}

}  // namespace
}  // namespace ww
