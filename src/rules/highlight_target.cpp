#include "rules/highlight_target.h"

#include <algorithm>

namespace ww {
namespace {

// In HighlightTarget order; the flag targets carry the flag's settings key.
constexpr std::array<std::string_view, HighlightTargetCount> TargetNames = {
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

struct TFlagTarget {
  TFlag Flag;
  HighlightTarget Target;
};

constexpr std::array<TFlagTarget, 22> FlagTargets = {{
    {TFlag::PARTY_KONAMIMAN, HighlightTarget::PARTY_KONAMIMAN},
    {TFlag::PARTY_KONAMILADY, HighlightTarget::PARTY_KONAMILADY},
    {TFlag::PARTY_GOEMON, HighlightTarget::PARTY_GOEMON},
    {TFlag::PARTY_SIMON, HighlightTarget::PARTY_SIMON},
    {TFlag::PARTY_FUMA, HighlightTarget::PARTY_FUMA},
    {TFlag::PARTY_MIKEY, HighlightTarget::PARTY_MIKEY},
    {TFlag::PARTY_MOAI, HighlightTarget::PARTY_MOAI},
    {TFlag::PARTY_KONG, HighlightTarget::PARTY_KONG},
    {TFlag::WEAPON_KONAMIMAN, HighlightTarget::WEAPON_KONAMIMAN},
    {TFlag::WEAPON_KONAMILADY, HighlightTarget::WEAPON_KONAMILADY},
    {TFlag::WEAPON_GOEMON, HighlightTarget::WEAPON_GOEMON},
    {TFlag::WEAPON_SIMON, HighlightTarget::WEAPON_SIMON},
    {TFlag::WEAPON_FUMA, HighlightTarget::WEAPON_FUMA},
    {TFlag::WEAPON_MIKEY, HighlightTarget::WEAPON_MIKEY},
    {TFlag::WEAPON_MOAI, HighlightTarget::WEAPON_MOAI},
    {TFlag::WEAPON_KONG, HighlightTarget::WEAPON_KONG},
    {TFlag::HOMING_MISSILE, HighlightTarget::HOMING_MISSILE},
    {TFlag::LASER, HighlightTarget::LASER},
    {TFlag::ROCKET_PUNCH, HighlightTarget::ROCKET_PUNCH},
    {TFlag::RIPPLE_LASER, HighlightTarget::RIPPLE_LASER},
    {TFlag::KEY_FUMA, HighlightTarget::KEY_FUMA},
    {TFlag::KEY_DELETEOBJECT, HighlightTarget::KEY_DELETEOBJECT},
}};

// Targets whose controls sit inside another target's control and take its colour unless
// marked themselves: the key boxes of the key group.
struct TEnclosure {
  HighlightTarget Inner;
  HighlightTarget Outer;
};

constexpr std::array<TEnclosure, 2> Enclosures = {{
    {HighlightTarget::KEY_FUMA, HighlightTarget::KeyGroup},
    {HighlightTarget::KEY_DELETEOBJECT, HighlightTarget::KeyGroup},
}};

HighlightLevel MarkOf(const THighlightMarks& marks, HighlightTarget target) {
  return marks[static_cast<std::size_t>(target)];
}

}  // namespace

HighlightLevel ShownLevel(const THighlightMarks& marks, HighlightTarget target) {
  const HighlightLevel own = MarkOf(marks, target);
  if (own != HighlightLevel::Warning) {
    return own;
  }
  const bool insideAnError =
      std::any_of(Enclosures.begin(), Enclosures.end(), [&](const TEnclosure& enclosure) {
        return enclosure.Inner == target && MarkOf(marks, enclosure.Outer) == HighlightLevel::Error;
      });
  return insideAnError ? HighlightLevel::None : own;
}

std::string_view HighlightTargetName(HighlightTarget target) {
  const auto index = static_cast<std::size_t>(target);
  return index < TargetNames.size() ? TargetNames[index] : std::string_view{};
}

std::optional<HighlightTarget> HighlightTargetOfFlag(TFlag flag) {
  for (const TFlagTarget& row : FlagTargets) {
    if (row.Flag == flag) {
      return row.Target;
    }
  }
  return std::nullopt;
}

}  // namespace ww
