/*
 * Tests how the marks of a report become what the controls show, and how targets relate to flags
 * and names. A report holds one level per target, and ShownLevel decides from all the marks what a
 * control shows when it lies inside another target. The tests use hand-made marks, the marks of a
 * real check, and the fixed names and order of the targets.
 */
#include "rules/highlight_target.h"

#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "rules/consistency.h"

namespace ww {
namespace {

using TTarget = THighlightTarget;
using TLevel = THighlightLevel;

// Fills in the few marks a case names; the others keep their initial None.
THighlightMarks Marks(std::initializer_list<std::pair<TTarget, TLevel>> marked) {
  THighlightMarks marks{};
  for (const auto& [target, level] : marked) {
    marks[static_cast<std::size_t>(target)] = level;
  }
  return marks;
}

// A key box lies inside the key group. While the group is red, a warning on the box gives None, so
// the group's red is not broken by blue; an error on the box still shows, and a box outside the
// group keeps its warning.
TEST(ShownLevel, AWarningNeverTurnsAControlInsideARedTargetBlue) {
  const struct {
    const char* Name;
    THighlightMarks Marks;
    TTarget Target;
    TLevel Shown;
  } cases[] = {
      {"key box warning alone", Marks({{TTarget::KEY_FUMA, TLevel::Warning}}), TTarget::KEY_FUMA,
       TLevel::Warning},
      {"key box warning in a red key group",
       Marks({{TTarget::KeyGroup, TLevel::Error}, {TTarget::KEY_FUMA, TLevel::Warning}}),
       TTarget::KEY_FUMA, TLevel::None},
      {"the other key box likewise",
       Marks({{TTarget::KeyGroup, TLevel::Error}, {TTarget::KEY_DELETEOBJECT, TLevel::Warning}}),
       TTarget::KEY_DELETEOBJECT, TLevel::None},
      {"the red key group itself",
       Marks({{TTarget::KeyGroup, TLevel::Error}, {TTarget::KEY_FUMA, TLevel::Warning}}),
       TTarget::KeyGroup, TLevel::Error},
      {"a party box is not inside the key group",
       Marks({{TTarget::KeyGroup, TLevel::Error}, {TTarget::PARTY_FUMA, TLevel::Warning}}),
       TTarget::PARTY_FUMA, TLevel::Warning},
      {"a key box's own error shows",
       Marks({{TTarget::KeyGroup, TLevel::Error}, {TTarget::KEY_FUMA, TLevel::Error}}),
       TTarget::KEY_FUMA, TLevel::Error},
      {"nothing marked", Marks({}), TTarget::BULLET, TLevel::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ShownLevel(c.Marks, c.Target), c.Shown);
  }
}

// Too few keys for the party marks the key group red; the warning about the key of フウマ
// without フウマ then leaves his key box in the group's red while his party box turns blue.
TEST(ShownLevel, FollowsTheReportOfTheChecks) {
  TPasswordData state;
  // Five members need at least three keys and only one is set below, which turns the key group
  // red.
  for (TFlag member : {TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON,
                       TFlag::PARTY_SIMON, TFlag::PARTY_MIKEY}) {
    state[member] = true;
  }
  state[TFlag::KEY_FUMA] = true;
  const TConsistencyReport report = CheckConsistency(state);
  EXPECT_EQ(ShownLevel(report.Marks, TTarget::KeyGroup), TLevel::Error);
  // The report itself keeps the warning; it is ShownLevel that holds it back.
  EXPECT_EQ(report.Mark(TTarget::KEY_FUMA), TLevel::Warning);
  EXPECT_EQ(ShownLevel(report.Marks, TTarget::KEY_FUMA), TLevel::None);
  EXPECT_EQ(ShownLevel(report.Marks, TTarget::PARTY_FUMA), TLevel::Warning);
}

TEST(THighlightTarget, FlagTargetsCarryTheirFlagsSettingsKey) {
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < HighlightTargetCount; ++i) {
    names.insert(HighlightTargetName(static_cast<THighlightTarget>(i)));
  }
  EXPECT_EQ(names.size(), HighlightTargetCount);
  EXPECT_EQ(names.count(""), 0u);

  // Ends at 22: of the 26 targets, four belong to no flag.
  int flagTargets = 0;
  for (const TFlagInfo& info : FlagTable) {
    SCOPED_TRACE(info.Key);
    const std::optional<THighlightTarget> target = HighlightTargetOfFlag(info.Flag);
    // Some flags have no target, KEY_GOEMON for one; such a flag must give an empty optional, and
    // its key must not be among the names.
    EXPECT_EQ(target.has_value(), names.count(info.Key) == 1);
    if (target) {
      ++flagTargets;
      EXPECT_EQ(HighlightTargetName(*target), info.Key);
    }
  }
  // Every target but Password, CheckSum, KeyGroup and BULLET belongs to a flag.
  EXPECT_EQ(flagTargets, static_cast<int>(HighlightTargetCount) - 4);
}

// The names the JSON records carry, in target order.
TEST(THighlightTarget, NamesInTargetOrder) {
  // The index in this list is the target's number, so a new target needs its name at the matching
  // place.
  const char* const names[] = {
      "Password",         "CheckSum",
      "KeyGroup",         "BULLET",
      "PARTY_KONAMIMAN",  "PARTY_KONAMILADY",
      "PARTY_GOEMON",     "PARTY_SIMON",
      "PARTY_FUMA",       "PARTY_MIKEY",
      "PARTY_MOAI",       "PARTY_KONG",
      "WEAPON_KONAMIMAN", "WEAPON_KONAMILADY",
      "WEAPON_GOEMON",    "WEAPON_SIMON",
      "WEAPON_FUMA",      "WEAPON_MIKEY",
      "WEAPON_MOAI",      "WEAPON_KONG",
      "HOMING_MISSILE",   "LASER",
      "ROCKET_PUNCH",     "RIPPLE_LASER",
      "KEY_FUMA",         "KEY_DELETEOBJECT",
  };
  // Ends the test on a wrong length, since the loop could otherwise read past the end of names.
  ASSERT_EQ(std::size(names), HighlightTargetCount);
  for (std::size_t i = 0; i < HighlightTargetCount; ++i) {
    EXPECT_EQ(HighlightTargetName(static_cast<THighlightTarget>(i)), names[i]);
  }
  // One past the last target is out of range and must give an empty name.
  EXPECT_EQ(HighlightTargetName(static_cast<THighlightTarget>(HighlightTargetCount)), "");
}

}  // namespace
}  // namespace ww
