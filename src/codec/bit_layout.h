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

// Where one piece of content sits: the code index (position - 1) and the bit's mask.
struct TBitPlace {
  std::uint8_t Index = 0;
  std::uint8_t Mask = 0;
};

namespace layout_detail {

constexpr bool IsContent(TBitRole role) {
  return role == TBitRole::Flag || role == TBitRole::HeldKey || role == TBitRole::Bullet;
}

// The places of the bits with `role`, ordered by their index; every index 0..N-1 must
// appear exactly once, which the compiler checks.
template <std::size_t N>
constexpr std::array<TBitPlace, N> PlacesOf(TBitRole role) {
  std::array<TBitPlace, N> places{};
  std::array<int, N> seen{};
  for (std::size_t p = 0; p < BitLayout.size(); ++p) {
    for (int bit = 0; bit < LetterBits; ++bit) {
      const TBitSlot slot = BitLayout[p][bit];
      if (slot.Role != role) {
        continue;
      }
      if (slot.Index >= N) {
        throw "bit index out of range";
      }
      places[slot.Index] = {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(1u << bit)};
      ++seen[slot.Index];
    }
  }
  for (int count : seen) {
    if (count != 1) {
      throw "a piece of content is missing from the layout or appears twice";
    }
  }
  return places;
}

// Per position, the mask of the bits whose role satisfies `pick`.
template <typename Pick>
constexpr std::array<std::uint8_t, PasswordLength> MasksOf(Pick pick) {
  std::array<std::uint8_t, PasswordLength> masks{};
  for (std::size_t p = 0; p < BitLayout.size(); ++p) {
    for (int bit = 0; bit < LetterBits; ++bit) {
      if (pick(BitLayout[p][bit])) {
        masks[p] = static_cast<std::uint8_t>(masks[p] | (1u << bit));
      }
    }
  }
  return masks;
}

constexpr bool IsFlagIn(TBitSlot slot, TFlag first, TFlag last) {
  return slot.Role == TBitRole::Flag && slot.Index >= static_cast<std::uint8_t>(first) &&
         slot.Index <= static_cast<std::uint8_t>(last);
}

}  // namespace layout_detail

inline constexpr auto FlagPlaces = layout_detail::PlacesOf<FlagCount>(TBitRole::Flag);
inline constexpr auto HeldKeyPlaces = layout_detail::PlacesOf<HeldKeyBits>(TBitRole::HeldKey);
inline constexpr auto BulletPlaces = layout_detail::PlacesOf<BulletBits>(TBitRole::Bullet);
inline constexpr auto CheckSumAPlaces = layout_detail::PlacesOf<CheckSumBits>(TBitRole::CheckSumA);
inline constexpr auto CheckSumBPlaces = layout_detail::PlacesOf<CheckSumBits>(TBitRole::CheckSumB);

// Bits that carry content, by position: the data checksum is the sum of the content
// (code XOR reference) under these masks.
inline constexpr auto ContentMasks =
    layout_detail::MasksOf([](TBitSlot s) { return layout_detail::IsContent(s.Role); });
inline constexpr auto KeyMasks = layout_detail::MasksOf(
    [](TBitSlot s) { return layout_detail::IsFlagIn(s, TFlag::KEY_GOEMON, TFlag::KEY_UNKNOWN); });
inline constexpr auto PartyMasks = layout_detail::MasksOf([](TBitSlot s) {
  return layout_detail::IsFlagIn(s, TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONG);
});

}  // namespace ww
