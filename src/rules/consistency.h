#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/password_data.h"

namespace ww {

enum class HighlightLevel : std::uint8_t { None, Warning, Error };

// What a pass of the checks can colour.
enum class HighlightTarget : std::uint8_t {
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
std::string_view HighlightTargetName(HighlightTarget target);
// The target that colours a flag's own check box, if it has one.
std::optional<HighlightTarget> HighlightTargetOfFlag(TFlag flag);

struct ConsistencyReport {
  std::vector<std::string> Lines;  // UTF-8, all "（エラー）" lines before all "（警告）" lines
  bool HasError = false;
  std::array<HighlightLevel, HighlightTargetCount> Marks{};

  HighlightLevel Mark(HighlightTarget t) const { return Marks[static_cast<std::size_t>(t)]; }
};

// `score` is 0 from a fabrication or the analysis score; the nearest copies are read only
// when it is ScoreNone.
ConsistencyReport CheckConsistency(const TPasswordData& content, int keyCount, int partyCount,
                                   int score, int nearCheckSumA, int nearCheckSumB);

}  // namespace ww
