#pragma once

// Where the finder finds each piece of content and each checksum bit, read off the codec's
// bit layout table (the one the encoder and decoder use).

#include <array>
#include <cstdint>

#include "codec/bit_layout.h"
#include "codec/letters.h"
#include "codec/password_data.h"

namespace ww {

// One bit of a letter value: the code index (position - 1) and the bit's mask.
using TLayoutSite = TBitPlace;

namespace layout_sites_detail {

template <typename Pick>
constexpr std::array<std::uint8_t, PasswordLength> BitsWhere(Pick pick) {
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

}  // namespace layout_sites_detail

// Indexed by TFlag, by bullet bit, by held-key bit, by checksum bit: the codec's own places.
inline constexpr const auto& FlagSites = FlagPlaces;
inline constexpr const auto& BulletSites = BulletPlaces;
inline constexpr const auto& HeldKeySites = HeldKeyPlaces;
inline constexpr const auto& CopyASites = CheckSumAPlaces;
inline constexpr const auto& CopyBSites = CheckSumBPlaces;

constexpr TLayoutSite SiteOf(TFlag flag) {
  return FlagSites[static_cast<std::size_t>(flag)];
}

// Per position, the bits that add to the data checksum, and the party and key bits.
inline constexpr auto ContentBits = layout_sites_detail::BitsWhere([](TBitSlot s) {
  return s.Role == TBitRole::Flag || s.Role == TBitRole::HeldKey || s.Role == TBitRole::Bullet;
});
inline constexpr auto PartyBits = layout_sites_detail::BitsWhere([](TBitSlot s) {
  return layout_sites_detail::IsFlagIn(s, TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONG);
});
inline constexpr auto KeyBits = layout_sites_detail::BitsWhere([](TBitSlot s) {
  return layout_sites_detail::IsFlagIn(s, TFlag::KEY_GOEMON, TFlag::KEY_UNKNOWN);
});

}  // namespace ww
