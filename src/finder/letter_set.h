#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "codec/letters.h"

namespace ww {

// A set of 5-bit values (letter values, or letter values XOR a reference): bit v stands for v.
using TLetterSet = std::uint32_t;
inline constexpr TLetterSet AnyLetter = 0xFFFFFFFFu;
inline constexpr int LetterValues = 32;

// One set per position, code index p - 1 for position p.
using TLetterSets = std::array<TLetterSet, PasswordLength>;
inline constexpr TLetterSets AnyLetters = [] {
  TLetterSets sets{};
  sets.fill(AnyLetter);
  return sets;
}();

constexpr TLetterSet OnlyLetter(int value) {
  return TLetterSet{1} << value;
}
constexpr bool Holds(TLetterSet set, int value) {
  return ((set >> value) & 1u) != 0;
}
constexpr int SizeOf(TLetterSet set) {
  return std::popcount(set);
}

// The values v whose bits under `mask` satisfy `keep(v & mask)`.
template <typename Keep>
constexpr TLetterSet ValuesWhere(std::uint8_t mask, Keep keep) {
  TLetterSet set = 0;
  for (int v = 0; v < LetterValues; ++v) {
    if (keep(v & mask)) {
      set |= OnlyLetter(v);
    }
  }
  return set;
}

// {v XOR key : v in set}: moves a set of letter values into content space and back.
constexpr TLetterSet XorSet(TLetterSet set, int key) {
  TLetterSet moved = 0;
  for (int v = 0; v < LetterValues; ++v) {
    if (Holds(set, v)) {
      moved |= OnlyLetter(v ^ key);
    }
  }
  return moved;
}

}  // namespace ww
