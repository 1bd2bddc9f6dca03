#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codec/password_data.h"

namespace ww {

enum class THighlightLevel : std::uint8_t { None, Warning, Error };

// What a pass of the checks can colour.
enum class THighlightTarget : std::uint8_t {
  Password,
  CheckSum,
  KeyGroup,
  BULLET,
  PARTY_KONAMIMAN,
  PARTY_KONAMILADY,
  PARTY_GOEMON,
  PARTY_SIMON,
  PARTY_FUMA,
  PARTY_MIKEY,
  PARTY_MOAI,
  PARTY_KONG,
  WEAPON_KONAMIMAN,
  WEAPON_KONAMILADY,
  WEAPON_GOEMON,
  WEAPON_SIMON,
  WEAPON_FUMA,
  WEAPON_MIKEY,
  WEAPON_MOAI,
  WEAPON_KONG,
  HOMING_MISSILE,
  LASER,
  ROCKET_PUNCH,
  RIPPLE_LASER,
  KEY_FUMA,
  KEY_DELETEOBJECT,
};
inline constexpr std::size_t HighlightTargetCount = 26;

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
