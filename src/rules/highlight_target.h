#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codec/password_data.h"

namespace ww {

enum class THighlightLevel : std::uint8_t { None, Warning, Error };

// What a pass of the checks can colour: first the targets of their own (the password and checksum
// fields, the key group box, the bullet field), then each flag of this list, whose check box takes
// a colour of its own; such a target is named by its flag's settings key.
inline constexpr std::size_t OwnTargetCount = 4;
inline constexpr std::array<TFlag, 22> HighlightFlags = {
    TFlag::PARTY_KONAMIMAN,   TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON,
    TFlag::PARTY_SIMON,       TFlag::PARTY_FUMA,       TFlag::PARTY_MIKEY,
    TFlag::PARTY_MOAI,        TFlag::PARTY_KONG,       TFlag::WEAPON_KONAMIMAN,
    TFlag::WEAPON_KONAMILADY, TFlag::WEAPON_GOEMON,    TFlag::WEAPON_SIMON,
    TFlag::WEAPON_FUMA,       TFlag::WEAPON_MIKEY,     TFlag::WEAPON_MOAI,
    TFlag::WEAPON_KONG,       TFlag::HOMING_MISSILE,   TFlag::LASER,
    TFlag::ROCKET_PUNCH,      TFlag::RIPPLE_LASER,     TFlag::KEY_FUMA,
    TFlag::KEY_DELETEOBJECT,
};
inline constexpr std::size_t HighlightTargetCount = OwnTargetCount + HighlightFlags.size();

// The target number of a listed flag. A flag outside the list has none: naming one in a constant
// does not compile.
consteval std::uint8_t TargetOfFlag(TFlag flag) {
  for (std::size_t i = 0; i < HighlightFlags.size(); ++i) {
    if (HighlightFlags[i] == flag) {
      return static_cast<std::uint8_t>(OwnTargetCount + i);
    }
  }
  throw "the flag takes no colour of its own";
}

// The flags' targets take their numbers from the list, so the two cannot disagree.
enum class THighlightTarget : std::uint8_t {
  Password,
  CheckSum,
  KeyGroup,
  BULLET,
  PARTY_KONAMIMAN = TargetOfFlag(TFlag::PARTY_KONAMIMAN),
  PARTY_KONAMILADY = TargetOfFlag(TFlag::PARTY_KONAMILADY),
  PARTY_GOEMON = TargetOfFlag(TFlag::PARTY_GOEMON),
  PARTY_SIMON = TargetOfFlag(TFlag::PARTY_SIMON),
  PARTY_FUMA = TargetOfFlag(TFlag::PARTY_FUMA),
  PARTY_MIKEY = TargetOfFlag(TFlag::PARTY_MIKEY),
  PARTY_MOAI = TargetOfFlag(TFlag::PARTY_MOAI),
  PARTY_KONG = TargetOfFlag(TFlag::PARTY_KONG),
  WEAPON_KONAMIMAN = TargetOfFlag(TFlag::WEAPON_KONAMIMAN),
  WEAPON_KONAMILADY = TargetOfFlag(TFlag::WEAPON_KONAMILADY),
  WEAPON_GOEMON = TargetOfFlag(TFlag::WEAPON_GOEMON),
  WEAPON_SIMON = TargetOfFlag(TFlag::WEAPON_SIMON),
  WEAPON_FUMA = TargetOfFlag(TFlag::WEAPON_FUMA),
  WEAPON_MIKEY = TargetOfFlag(TFlag::WEAPON_MIKEY),
  WEAPON_MOAI = TargetOfFlag(TFlag::WEAPON_MOAI),
  WEAPON_KONG = TargetOfFlag(TFlag::WEAPON_KONG),
  HOMING_MISSILE = TargetOfFlag(TFlag::HOMING_MISSILE),
  LASER = TargetOfFlag(TFlag::LASER),
  ROCKET_PUNCH = TargetOfFlag(TFlag::ROCKET_PUNCH),
  RIPPLE_LASER = TargetOfFlag(TFlag::RIPPLE_LASER),
  KEY_FUMA = TargetOfFlag(TFlag::KEY_FUMA),
  KEY_DELETEOBJECT = TargetOfFlag(TFlag::KEY_DELETEOBJECT),
};
static_assert(static_cast<std::size_t>(THighlightTarget::BULLET) + 1 == OwnTargetCount);

// "Password", "CheckSum", "KeyGroup", "BULLET" or the flag's settings key.
std::string_view HighlightTargetName(THighlightTarget target);
// The target that colours a flag's own check box, if it has one.
std::optional<THighlightTarget> HighlightTargetOfFlag(TFlag flag);

using THighlightMarks = std::array<THighlightLevel, HighlightTargetCount>;

// The colour level a target's controls take after a pass. A mark shows as it is, except that
// a warning on a control that sits inside a marked error target shows nothing of its own: the
// control keeps the red of what holds it, so a warning never turns a red control blue.
THighlightLevel ShownLevel(const THighlightMarks& marks, THighlightTarget target);

}  // namespace ww
