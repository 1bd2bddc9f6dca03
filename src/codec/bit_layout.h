#pragma once

// The game's bit layout: what each of the five bits of each letter value carries. The
// encoder, the decoder and both checksums read this one table, so they cannot disagree.

#include <array>
#include <cstddef>
#include <cstdint>

#include "codec/letters.h"
#include "codec/password_data.h"

namespace ww {

enum class TBitRole : std::uint8_t { Nothing, Flag, HeldKey, Bullet, CheckSumA, CheckSumB };

// One bit of a letter value. `Index` is the flag (TFlag), or the bit number within the
// held-key count, the bullet count or the checksum.
struct TBitSlot {
  TBitRole Role = TBitRole::Nothing;
  std::uint8_t Index = 0;
};

inline constexpr int LetterBits = 5;
using TLetterLayout = std::array<TBitSlot, LetterBits>;  // bit 0 first

namespace layout_cells {
constexpr TBitSlot F(TFlag flag) {
  return {TBitRole::Flag, static_cast<std::uint8_t>(flag)};
}
constexpr TBitSlot H(int bit) {
  return {TBitRole::HeldKey, static_cast<std::uint8_t>(bit)};
}
constexpr TBitSlot B(int bit) {
  return {TBitRole::Bullet, static_cast<std::uint8_t>(bit)};
}
constexpr TBitSlot A(int bit) {
  return {TBitRole::CheckSumA, static_cast<std::uint8_t>(bit)};
}
constexpr TBitSlot C(int bit) {
  return {TBitRole::CheckSumB, static_cast<std::uint8_t>(bit)};
}
constexpr TBitSlot None{};
using enum TFlag;

// Row p - 1 is position p.
inline constexpr std::array<TLetterLayout, PasswordLength> Table = {{
    {F(ROCKET_PUNCH), F(RIPPLE_LASER), F(HOMING_MISSILE), F(LASER), A(0)},
    {F(RICE_BALL), F(MANTLE), F(ARMOR), F(CAPSULE), A(1)},
    {F(WEAPON_KONAMIMAN), F(WEAPON_KONAMILADY), F(WEAPON_GOEMON), F(WEAPON_SIMON), A(2)},
    {F(PARTY_KONAMIMAN), F(PARTY_KONAMILADY), F(PARTY_GOEMON), F(PARTY_SIMON), A(3)},
    {H(0), H(1), H(2), H(3), A(4)},
    {F(KEY_MIKEY), F(KEY_GOEMON), F(KEY_FUMA), F(KEY_SIMON), A(5)},
    {B(0), B(1), B(2), B(3), A(6)},
    {C(6), C(7), None, None, A(7)},
    {F(UNKNOWN), F(UNKNOWN_1), F(UNKNOWN_2), F(UNKNOWN_3), C(0)},
    {F(WEAPON_FUMA), F(WEAPON_MIKEY), F(WEAPON_MOAI), F(WEAPON_KONG), C(1)},
    {F(PARTY_FUMA), F(PARTY_MIKEY), F(PARTY_MOAI), F(PARTY_KONG), C(2)},
    {None, None, B(8), B(9), C(3)},
    {F(KEY_KONG), F(KEY_MOAI), F(KEY_DELETEOBJECT), F(KEY_UNKNOWN), C(4)},
    {B(4), B(5), B(6), B(7), C(5)},
}};
}  // namespace layout_cells

inline constexpr const std::array<TLetterLayout, PasswordLength>& BitLayout = layout_cells::Table;

inline constexpr int HeldKeyBits = 4;
inline constexpr int BulletBits = 10;
inline constexpr int CheckSumBits = 8;

// The whole content of a password as one integer, the form in which the decoder gathers
// it from the letters: each bit of a letter value is one bit of this word.
namespace content_word {
inline constexpr int FlagsAt = 0;  // bit TFlag
inline constexpr int BulletAt = FlagsAt + static_cast<int>(FlagCount);
inline constexpr int HeldKeysAt = BulletAt + BulletBits;
inline constexpr int CheckSumAt = HeldKeysAt + HeldKeyBits;  // both copies read these bits
inline constexpr int ZeroBit = 63;  // never set: what the bits that carry nothing hold
static_assert(CheckSumAt + CheckSumBits <= ZeroBit);

constexpr int BitOf(TBitSlot slot) {
  switch (slot.Role) {
    case TBitRole::Flag:
      return FlagsAt + slot.Index;
    case TBitRole::Bullet:
      return BulletAt + slot.Index;
    case TBitRole::HeldKey:
      return HeldKeysAt + slot.Index;
    case TBitRole::CheckSumA:
    case TBitRole::CheckSumB:
      return CheckSumAt + slot.Index;
    case TBitRole::Nothing:
      break;
  }
  return ZeroBit;
}

constexpr bool IsContent(TBitSlot slot) {
  return slot.Role == TBitRole::Flag || slot.Role == TBitRole::HeldKey ||
         slot.Role == TBitRole::Bullet;
}
}  // namespace content_word

// What an analysis reads from a code, packed so that the readings of the 14 letters simply
// add up: each field is wide enough that no sum carries into the next one.
namespace code_reading {
inline constexpr int CheckSumAAt = 0;  // 8 bits
inline constexpr int CheckSumBAt = 8;  // 8 bits
inline constexpr int DataSumAt = 16;   // up to 192
inline constexpr int KeysAt = 32;      // up to 8
inline constexpr int PartyAt = 40;     // up to 8
inline constexpr int HeldKeysAt = 48;  // up to 15

constexpr int Field(std::uint64_t reading, int at, int bits) {
  return static_cast<int>((reading >> at) & ((std::uint64_t{1} << bits) - 1));
}

constexpr bool IsFlagIn(TBitSlot slot, TFlag first, TFlag last) {
  return slot.Role == TBitRole::Flag && slot.Index >= static_cast<std::uint8_t>(first) &&
         slot.Index <= static_cast<std::uint8_t>(last);
}

// The reading of one set bit.
constexpr std::uint64_t ReadingOf(TBitSlot slot, int bit) {
  std::uint64_t reading = 0;
  if (content_word::IsContent(slot)) {
    reading += std::uint64_t{1} << bit << DataSumAt;
  }
  if (IsFlagIn(slot, TFlag::KEY_GOEMON, TFlag::KEY_UNKNOWN)) {
    reading += std::uint64_t{1} << KeysAt;
  }
  if (IsFlagIn(slot, TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONG)) {
    reading += std::uint64_t{1} << PartyAt;
  }
  if (slot.Role == TBitRole::HeldKey) {
    reading += std::uint64_t{1} << slot.Index << HeldKeysAt;
  }
  if (slot.Role == TBitRole::CheckSumA) {
    reading += std::uint64_t{1} << slot.Index << CheckSumAAt;
  }
  if (slot.Role == TBitRole::CheckSumB) {
    reading += std::uint64_t{1} << slot.Index << CheckSumBAt;
  }
  return reading;
}
}  // namespace code_reading

namespace layout_detail {

// Every piece of content must sit in exactly one bit, every checksum bit in exactly two
// (copy A and copy B), and no bit index may run past its field.
constexpr bool LayoutIsComplete() {
  std::array<int, 64> uses{};
  std::array<int, CheckSumBits> copyA{};
  std::array<int, CheckSumBits> copyB{};
  for (const TLetterLayout& letter : BitLayout) {
    for (const TBitSlot slot : letter) {
      const int limit = slot.Role == TBitRole::Flag      ? static_cast<int>(FlagCount)
                        : slot.Role == TBitRole::Bullet  ? BulletBits
                        : slot.Role == TBitRole::HeldKey ? HeldKeyBits
                                                         : CheckSumBits;
      if (slot.Role != TBitRole::Nothing && slot.Index >= limit) {
        return false;
      }
      ++uses[content_word::BitOf(slot)];
      if (slot.Role == TBitRole::CheckSumA) {
        ++copyA[slot.Index];
      }
      if (slot.Role == TBitRole::CheckSumB) {
        ++copyB[slot.Index];
      }
    }
  }
  for (int bit = 0; bit < content_word::CheckSumAt; ++bit) {
    if (uses[bit] != 1) {
      return false;
    }
  }
  for (int k = 0; k < CheckSumBits; ++k) {
    if (copyA[k] != 1 || copyB[k] != 1) {
      return false;
    }
  }
  return true;
}
static_assert(LayoutIsComplete(), "the bit layout must place every piece of content once");

using TLetterTable = std::array<std::array<std::uint64_t, 32>, PasswordLength>;

// For each position and each of the 32 values of (letter XOR reference), the sum of what
// its set bits give: `of(slot, bit)` for one bit.
template <typename Of>
constexpr TLetterTable TabulateLetters(Of of) {
  TLetterTable table{};
  for (std::size_t p = 0; p < PasswordLength; ++p) {
    for (unsigned value = 0; value < 32; ++value) {
      for (int bit = 0; bit < LetterBits; ++bit) {
        if ((value >> bit) & 1u) {
          table[p][value] += of(BitLayout[p][bit], bit);
        }
      }
    }
  }
  return table;
}

}  // namespace layout_detail

// Where one bit of content sits: the code index (position - 1) and the bit's mask.
struct TBitPlace {
  std::uint8_t Index = 0;
  std::uint8_t Mask = 0;
};

namespace layout_detail {
// The places of the bits with `role`, ordered by their index.
template <std::size_t N>
constexpr std::array<TBitPlace, N> PlacesOf(TBitRole role) {
  std::array<TBitPlace, N> places{};
  for (std::size_t p = 0; p < PasswordLength; ++p) {
    for (int bit = 0; bit < LetterBits; ++bit) {
      if (BitLayout[p][bit].Role == role) {
        places[BitLayout[p][bit].Index] = {static_cast<std::uint8_t>(p),
                                           static_cast<std::uint8_t>(1u << bit)};
      }
    }
  }
  return places;
}
}  // namespace layout_detail

inline constexpr auto FlagPlaces = layout_detail::PlacesOf<FlagCount>(TBitRole::Flag);
inline constexpr auto BulletPlaces = layout_detail::PlacesOf<BulletBits>(TBitRole::Bullet);
inline constexpr auto HeldKeyPlaces = layout_detail::PlacesOf<HeldKeyBits>(TBitRole::HeldKey);
inline constexpr auto CheckSumAPlaces = layout_detail::PlacesOf<CheckSumBits>(TBitRole::CheckSumA);
inline constexpr auto CheckSumBPlaces = layout_detail::PlacesOf<CheckSumBits>(TBitRole::CheckSumB);

// Content-word bits of a letter's difference from the reference (checksum bits left out).
inline constexpr layout_detail::TLetterTable ContentTable =
    layout_detail::TabulateLetters([](TBitSlot slot, int) -> std::uint64_t {
      return content_word::IsContent(slot) ? std::uint64_t{1} << content_word::BitOf(slot) : 0;
    });

// Packed readings (code_reading) of a letter's difference from the reference.
inline constexpr layout_detail::TLetterTable ReadingTable =
    layout_detail::TabulateLetters(code_reading::ReadingOf);

}  // namespace ww
