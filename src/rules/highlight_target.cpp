#include "rules/highlight_target.h"

#include <algorithm>

namespace ww {
namespace {

// The targets of their own, first in THighlightTarget order.
constexpr std::array<std::string_view, 4> OwnTargetNames = {"Password", "CheckSum", "KeyGroup",
                                                            "BULLET"};

// The flags whose check boxes take a colour of their own, in THighlightTarget order after the
// targets of their own; such a target is named by its flag's settings key.
constexpr std::array<TFlag, HighlightTargetCount - OwnTargetNames.size()> TargetFlags = {
    TFlag::PARTY_KONAMIMAN,   TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON,
    TFlag::PARTY_SIMON,       TFlag::PARTY_FUMA,       TFlag::PARTY_MIKEY,
    TFlag::PARTY_MOAI,        TFlag::PARTY_KONG,       TFlag::WEAPON_KONAMIMAN,
    TFlag::WEAPON_KONAMILADY, TFlag::WEAPON_GOEMON,    TFlag::WEAPON_SIMON,
    TFlag::WEAPON_FUMA,       TFlag::WEAPON_MIKEY,     TFlag::WEAPON_MOAI,
    TFlag::WEAPON_KONG,       TFlag::HOMING_MISSILE,   TFlag::LASER,
    TFlag::ROCKET_PUNCH,      TFlag::RIPPLE_LASER,     TFlag::KEY_FUMA,
    TFlag::KEY_DELETEOBJECT,
};
static_assert(static_cast<std::size_t>(THighlightTarget::PARTY_KONAMIMAN) == OwnTargetNames.size());
static_assert(static_cast<std::size_t>(THighlightTarget::KEY_DELETEOBJECT) ==
              HighlightTargetCount - 1);

// Targets whose controls sit inside another target's control and take its colour unless
// marked themselves: the key boxes of the key group.
struct TEnclosure {
  THighlightTarget Inner;
  THighlightTarget Outer;
};

constexpr std::array<TEnclosure, 2> Enclosures = {{
    {THighlightTarget::KEY_FUMA, THighlightTarget::KeyGroup},
    {THighlightTarget::KEY_DELETEOBJECT, THighlightTarget::KeyGroup},
}};

THighlightLevel MarkOf(const THighlightMarks& marks, THighlightTarget target) {
  return marks[static_cast<std::size_t>(target)];
}

}  // namespace

THighlightLevel ShownLevel(const THighlightMarks& marks, THighlightTarget target) {
  const THighlightLevel own = MarkOf(marks, target);
  if (own != THighlightLevel::Warning) {
    return own;
  }
  const bool insideAnError =
      std::any_of(Enclosures.begin(), Enclosures.end(), [&](const TEnclosure& enclosure) {
        return enclosure.Inner == target &&
               MarkOf(marks, enclosure.Outer) == THighlightLevel::Error;
      });
  return insideAnError ? THighlightLevel::None : own;
}

std::string_view HighlightTargetName(THighlightTarget target) {
  const auto index = static_cast<std::size_t>(target);
  if (index < OwnTargetNames.size()) {
    return OwnTargetNames[index];
  }
  if (index < HighlightTargetCount) {
    return FlagTable[static_cast<std::size_t>(TargetFlags[index - OwnTargetNames.size()])].Key;
  }
  return {};
}

std::optional<THighlightTarget> HighlightTargetOfFlag(TFlag flag) {
  const auto row = std::find(TargetFlags.begin(), TargetFlags.end(), flag);
  if (row == TargetFlags.end()) {
    return std::nullopt;
  }
  return static_cast<THighlightTarget>(OwnTargetNames.size() +
                                       static_cast<std::size_t>(row - TargetFlags.begin()));
}

}  // namespace ww
