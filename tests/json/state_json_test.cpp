/*
 * Checks the JSON form of a password state in both directions: StateToJson writes flags and
 * numbers in a fixed order, and StateFromJson reads them back leniently about missing keys and
 * case but strictly about types and ranges.
 */
#include "json/state_json.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace ww {
namespace {

TEST(StateJson, HasTheSettingsKeysInRecordOrderThenTheNumbers) {
  TPasswordData state;
  state[TFlag::KEY_UNKNOWN] = true;
  state.BULLET = -5;
  state.ENCRYPTION = 3;
  const TJson json = StateToJson(state);
  ASSERT_EQ(json.size(), FlagCount + 2);
  // Walking the members by iterator checks their order, which looking them up by key would not.
  auto member = json.begin();
  for (const TFlagInfo& info : FlagTable) {
    EXPECT_EQ(member.key(), info.Key);
    EXPECT_EQ(member.value(), info.Flag == TFlag::KEY_UNKNOWN);
    ++member;
  }
  EXPECT_EQ(member.key(), "BULLET");
  EXPECT_EQ(member.value(), -5);
  ++member;
  EXPECT_EQ(member.key(), "ENCRYPTION");
  EXPECT_EQ(member.value(), 3);
}

TEST(StateJson, ReadsBackWhatItWrites) {
  TPasswordData state;
  for (std::size_t i = 0; i < FlagCount; i += 3) {
    state.Flags[i] = true;
  }
  // Both numbers sit at an edge: the largest 32-bit int, and -1, the lowest encryption accepted,
  // as -2 is refused below.
  state.BULLET = 2147483647;
  state.ENCRYPTION = -1;
  EXPECT_EQ(StateFromJson(StateToJson(state)), state);
  EXPECT_EQ(StateFromJson(TJson::parse(StateToJson(state).dump())), state);
}

TEST(StateJson, MissingMembersKeepDefaultsAndKeysIgnoreCase) {
  const TPasswordData state = StateFromJson(TJson::parse(R"({"party_fuma": true, "Bullet": 12})"));
  TPasswordData expected;
  expected[TFlag::PARTY_FUMA] = true;
  expected.BULLET = 12;
  EXPECT_EQ(state, expected);
}

TEST(StateJson, RefusesWhatIsNoState) {
  // The repeated flag differs only in case, so it counts as the same key twice. 2147483648 is one
  // more than an int holds, and 18446744073709551615 would turn into -1 if it were narrowed
  // without a range check.
  for (const char* text : {
           R"([])",
           R"({"PARTY_BOWSER": true})",
           R"({"PARTY_FUMA": 1})",
           R"({"PARTY_FUMA": true, "party_fuma": false})",
           R"({"BULLET": "12"})",
           R"({"BULLET": 1.5})",
           R"({"BULLET": 2147483648})",
           R"({"BULLET": 18446744073709551615})",
           R"({"ENCRYPTION": 5})",
           R"({"ENCRYPTION": -2})",
       }) {
    SCOPED_TRACE(text);
    EXPECT_THROW(StateFromJson(TJson::parse(text)), std::invalid_argument);
  }
}

}  // namespace
}  // namespace ww
