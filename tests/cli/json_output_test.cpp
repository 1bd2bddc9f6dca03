/*
 * Checks two JSON writers: AppendJsonLine adds one record and a line feed to a string, and
 * MarksToJson turns highlight marks into an object that leaves unmarked targets out. The marks
 * come once from CheckConsistency and once are set by hand.
 */
#include <string>

#include <gtest/gtest.h>

#include "cli/json.h"
#include "cli/marks_json.h"
#include "codec/password_data.h"
#include "rules/consistency.h"

namespace ww {
namespace {

TEST(AppendJsonLine, InvalidUtf8BecomesReplacementCharacters) {
  std::string out;
  // The length 6 keeps the NUL, where a C string would end. The bytes FF and C3 are replaced
  // separately, since "(" cannot continue C3.
  AppendJsonLine(out, TJson{{"input", std::string("a\xff\xc3(\0b", 6)}});
  EXPECT_EQ(out, "{\"input\":\"a\xEF\xBF\xBD\xEF\xBF\xBD(\\u0000b\"}\n");
  EXPECT_TRUE(TJson::accept(out));
}

TEST(MarksToJson, OnlyMarkedTargetsByName) {
  TPasswordData state;
  state[TFlag::KEY_FUMA] = true;
  state[TFlag::WEAPON_FUMA] = true;
  const ConsistencyReport report =
      CheckConsistency(state, KeyCount(state), PartyCount(state), 0, 0, 0);
  const TJson expected = TJson::parse(R"({
      "PARTY_KONAMIMAN": "Warning", "PARTY_KONAMILADY": "Warning", "PARTY_FUMA": "Error",
      "WEAPON_FUMA": "Error", "KEY_FUMA": "Warning"})");
  EXPECT_EQ(MarksToJson(report.Marks), expected);

  THighlightMarks marks{};
  marks[static_cast<std::size_t>(HighlightTarget::Password)] = HighlightLevel::Error;
  marks[static_cast<std::size_t>(HighlightTarget::KeyGroup)] = HighlightLevel::Error;
  marks[static_cast<std::size_t>(HighlightTarget::BULLET)] = HighlightLevel::Warning;
  // Comparing the dumped text pins the member order too.
  EXPECT_EQ(MarksToJson(marks).dump(),
            R"({"Password":"Error","KeyGroup":"Error","BULLET":"Warning"})");
  EXPECT_EQ(MarksToJson(THighlightMarks{}).dump(), "{}");
}

}  // namespace
}  // namespace ww
