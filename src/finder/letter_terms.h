#pragma once

// What one letter contributes to the scoring of a code. With x = letter value XOR reference
// value (the raw content, all five bits), a code scores 0 under an encryption number exactly
// when, summed over the 14 positions,
//   Sum == CopyA,  CopyA == CopyB (bit for bit),  Balance == FitBalance.
// Sum and Balance add; the two copies are plain bit extractions, so each bit of each copy
// comes from exactly one position. The finder searches these sums instead of letters.

#include <array>
#include <bit>
#include <cstdint>

#include "codec/letters.h"
#include "finder/layout_sites.h"
#include "finder/letter_set.h"

namespace ww {

struct TLetterTerms {
  std::uint8_t Sum = 0;     // added to the data checksum
  std::uint8_t CopyA = 0;   // bits of stored copy A that this letter sets
  std::uint8_t CopyB = 0;   // bits of stored copy B that this letter sets
  std::int8_t Balance = 0;  // held keys + party members - keys
};

// The held-key field stores keys + 2 - party members, so a fitting code balances to 2.
inline constexpr int FitBalance = 2;

using TTermsTable = std::array<std::array<TLetterTerms, LetterValues>, PasswordLength>;

namespace letter_terms_detail {

template <std::size_t N>
constexpr int BitsAt(const std::array<TLayoutSite, N>& places, std::size_t index, int x) {
  int value = 0;
  for (std::size_t k = 0; k < N; ++k) {
    if (places[k].Index == index && (x & places[k].Mask) != 0) {
      value |= 1 << k;
    }
  }
  return value;
}

constexpr TTermsTable MakeTermsTable() {
  TTermsTable table{};
  for (std::size_t p = 0; p < PasswordLength; ++p) {
    for (int x = 0; x < LetterValues; ++x) {
      TLetterTerms& t = table[p][x];
      t.Sum = static_cast<std::uint8_t>(x & ContentBits[p]);
      t.CopyA = static_cast<std::uint8_t>(BitsAt(CopyASites, p, x));
      t.CopyB = static_cast<std::uint8_t>(BitsAt(CopyBSites, p, x));
      t.Balance = static_cast<std::int8_t>(BitsAt(HeldKeySites, p, x) +
                                           std::popcount(unsigned(x & PartyBits[p])) -
                                           std::popcount(unsigned(x & KeyBits[p])));
    }
  }
  return table;
}

}  // namespace letter_terms_detail

// Row p - 1 is position p, column x.
inline constexpr TTermsTable LetterTerms = letter_terms_detail::MakeTermsTable();

}  // namespace ww
