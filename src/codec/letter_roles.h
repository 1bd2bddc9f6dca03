#pragma once

// Which letters carry a piece of state and which letters a checksum disagreement points at,
// read off the bit layout that the encoder, the decoder and the checksums use, so that what a
// player is shown cannot differ from what the game computes.

#include <array>
#include <cstdint>
#include <string_view>

#include "codec/analysis.h"
#include "codec/bit_layout.h"
#include "codec/letters.h"
#include "codec/password_data.h"

namespace ww {

// A set of positions: bit p - 1 stands for position p.
using TPositionSet = std::uint16_t;

constexpr bool Holds(TPositionSet positions, int position) {
  return position >= 1 && position <= PasswordLength && ((positions >> (position - 1)) & 1u) != 0;
}

// The positions with a bit of `role`; any bit of it when `index` is negative.
constexpr TPositionSet PositionsCarrying(TBitRole role, int index = -1) {
  TPositionSet positions = 0;
  for (int p = 0; p < PasswordLength; ++p) {
    for (const TBitSlot slot : BitLayout[static_cast<std::size_t>(p)]) {
      if (slot.Role == role && (index < 0 || slot.Index == index)) {
        positions = static_cast<TPositionSet>(positions | (1u << p));
      }
    }
  }
  return positions;
}

constexpr TPositionSet PositionsCarrying(TFlag flag) {
  return PositionsCarrying(TBitRole::Flag, static_cast<int>(flag));
}

// The letters that hold checksum bit k in either copy, for every bit k set in `mask` (the bits
// in which copy A and copy B disagree): one of each pair was misread.
constexpr TPositionSet PositionsOfCheckSumBits(unsigned mask) {
  TPositionSet positions = 0;
  for (int k = 0; k < CheckSumBits; ++k) {
    if ((mask >> k) & 1u) {
      positions = static_cast<TPositionSet>(positions | PositionsCarrying(TBitRole::CheckSumA, k) |
                                            PositionsCarrying(TBitRole::CheckSumB, k));
    }
  }
  return positions;
}

// The letters a player should read again on the screen: when the two checksum copies agree
// under no encryption number, those holding the bits in which they differ under the nearest
// one. Any other result names no letter: the copies agree, so no single letter stands out.
constexpr TPositionSet PositionsToReadAgain(const TAnalysisResult& result) {
  return result.Score == ScoreNone
             ? PositionsOfCheckSumBits(
                   static_cast<unsigned>(result.NearCheckSumA ^ result.NearCheckSumB) & 0xFFu)
             : 0;
}

// What a bit carries, by the name the record and the command line use: the flag's field name,
// or the name of the number it is one bit of; empty for a bit that carries nothing.
inline std::string_view CarriedName(TBitSlot slot) {
  constexpr std::array<std::string_view, 6> RoleNames = {"",       "",           "HELD_KEYS",
                                                         "BULLET", "CHECKSUM_A", "CHECKSUM_B"};
  return slot.Role == TBitRole::Flag ? FlagTable[slot.Index].Key
                                     : RoleNames[static_cast<std::size_t>(slot.Role)];
}

}  // namespace ww
