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

using T = HighlightTarget;
using L = HighlightLevel;

THighlightMarks Marks(std::initializer_list<std::pair<T, L>> marked) {
  THighlightMarks marks{};
  for (const auto& [target, level] : marked) {
    marks[static_cast<std::size_t>(target)] = level;
  }
  return marks;
}

TEST(ShownLevel, AWarningNeverTurnsAControlInsideARedTargetBlue) {
  const struct {
    const char* Name;
    THighlightMarks Marks;
    T Target;
    L Shown;
  } cases[] = {
      {"key box warning alone", Marks({{T::KEY_FUMA, L::Warning}}), T::KEY_FUMA, L::Warning},
      {"key box warning in a red key group",
       Marks({{T::KeyGroup, L::Error}, {T::KEY_FUMA, L::Warning}}), T::KEY_FUMA, L::None},
      {"the other key box likewise",
       Marks({{T::KeyGroup, L::Error}, {T::KEY_DELETEOBJECT, L::Warning}}), T::KEY_DELETEOBJECT,
       L::None},
      {"the red key group itself", Marks({{T::KeyGroup, L::Error}, {T::KEY_FUMA, L::Warning}}),
       T::KeyGroup, L::Error},
      {"a party box is not inside the key group",
       Marks({{T::KeyGroup, L::Error}, {T::PARTY_FUMA, L::Warning}}), T::PARTY_FUMA, L::Warning},
      {"a key box's own error shows", Marks({{T::KeyGroup, L::Error}, {T::KEY_FUMA, L::Error}}),
       T::KEY_FUMA, L::Error},
      {"nothing marked", Marks({}), T::BULLET, L::None},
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
  for (TFlag member : {TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON,
                       TFlag::PARTY_SIMON, TFlag::PARTY_MIKEY}) {
    state[member] = true;
  }
  state[TFlag::KEY_FUMA] = true;
  const ConsistencyReport report = CheckConsistency(state);
  EXPECT_EQ(ShownLevel(report.Marks, T::KeyGroup), L::Error);
  EXPECT_EQ(report.Mark(T::KEY_FUMA), L::Warning);
  EXPECT_EQ(ShownLevel(report.Marks, T::KEY_FUMA), L::None);
  EXPECT_EQ(ShownLevel(report.Marks, T::PARTY_FUMA), L::Warning);
}

TEST(HighlightTarget, FlagTargetsCarryTheirFlagsSettingsKey) {
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < HighlightTargetCount; ++i) {
    names.insert(HighlightTargetName(static_cast<HighlightTarget>(i)));
  }
  EXPECT_EQ(names.size(), HighlightTargetCount);
  EXPECT_EQ(names.count(""), 0u);

  int flagTargets = 0;
  for (const TFlagInfo& info : FlagTable) {
    SCOPED_TRACE(info.Key);
    const std::optional<HighlightTarget> target = HighlightTargetOfFlag(info.Flag);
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
TEST(HighlightTarget, NamesInTargetOrder) {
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
  ASSERT_EQ(std::size(names), HighlightTargetCount);
  for (std::size_t i = 0; i < HighlightTargetCount; ++i) {
    EXPECT_EQ(HighlightTargetName(static_cast<HighlightTarget>(i)), names[i]);
  }
  EXPECT_EQ(HighlightTargetName(static_cast<HighlightTarget>(HighlightTargetCount)), "");
}

}  // namespace
}  // namespace ww
