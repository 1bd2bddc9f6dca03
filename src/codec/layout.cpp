#include "codec/layout.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "codec/bit_layout.h"

namespace ww {

constexpr std::array<TPasswordCode, 4> ReferenceCodes = {{
    {17, 0, 0, 1, 1, 3, 0, 21, 0, 1, 3, 3, 17, 0},   // ツソアタイツアヤアタエツツソ
    {3, 1, 0, 0, 17, 0, 0, 9, 1, 3, 0, 17, 0, 1},    // エタアソツソアネイツアミアタ
    {1, 3, 0, 17, 0, 1, 3, 3, 17, 0, 2, 2, 1, 2},    // イツアミアタエツツソウチイチ
    {0, 0, 18, 17, 3, 1, 0, 12, 17, 0, 0, 1, 1, 3},  // アソテミエタアヒツソアタイツ
}};

namespace {

// The bits in which a code departs from the reference code: every piece of content,
// the checksum copies included, lies in these bits.
using TDifference = TPasswordCode;

TDifference DifferenceOf(const TPasswordCode& code, const TPasswordCode& reference) {
  TDifference difference{};
  for (std::size_t i = 0; i < difference.size(); ++i) {
    difference[i] = static_cast<TLetterValue>(code[i] ^ reference[i]);
  }
  return difference;
}

template <std::size_t N>
void SetBits(TDifference& difference, const std::array<TBitPlace, N>& places, std::uint32_t value) {
  for (std::size_t bit = 0; bit < N; ++bit) {
    if ((value >> bit) & 1u) {
      difference[places[bit].Index] ^= places[bit].Mask;
    }
  }
}

template <std::size_t N>
std::uint32_t GetBits(const TDifference& difference, const std::array<TBitPlace, N>& places) {
  std::uint32_t value = 0;
  for (std::size_t bit = 0; bit < N; ++bit) {
    if (difference[places[bit].Index] & places[bit].Mask) {
      value |= 1u << bit;
    }
  }
  return value;
}

std::int16_t ContentSum(const TDifference& difference) {
  int sum = 0;
  for (std::size_t i = 0; i < difference.size(); ++i) {
    sum += difference[i] & ContentMasks[i];
  }
  return static_cast<std::int16_t>(sum);
}

void SetFlags(TDifference& difference, const TPasswordData& data) {
  for (std::size_t flag = 0; flag < FlagCount; ++flag) {
    if (data.Flags[flag]) {
      difference[FlagPlaces[flag].Index] ^= FlagPlaces[flag].Mask;
    }
  }
}

}  // namespace

const TPasswordCode& ReferenceCode(int encryption) {
  if (encryption < 1 || encryption > static_cast<int>(ReferenceCodes.size())) {
    throw std::out_of_range("encryption number out of range: " + std::to_string(encryption));
  }
  return ReferenceCodes[static_cast<std::size_t>(encryption - 1)];
}

TEncodedPassword EncodePassword(const TPasswordData& data, int encryption) {
  const TPasswordCode& reference = ReferenceCode(encryption);
  TDifference difference{};
  SetFlags(difference, data);
  // The password keeps only the low ten bits of the count; the rest is dropped.
  SetBits(difference, BulletPlaces, static_cast<std::uint32_t>(data.BULLET));
  SetBits(difference, HeldKeyPlaces,
          static_cast<std::uint32_t>(HeldKeyCount(KeyCount(data), PartyCount(data))));
  const std::int16_t sum = ContentSum(difference);
  SetBits(difference, CheckSumAPlaces, static_cast<std::uint32_t>(sum));
  SetBits(difference, CheckSumBPlaces, static_cast<std::uint32_t>(sum));
  return {DifferenceOf(difference, reference), sum};
}

TPasswordData DecodePassword(const TPasswordCode& code, int encryption) {
  const TDifference difference = DifferenceOf(code, ReferenceCode(encryption));
  TPasswordData data;
  for (std::size_t flag = 0; flag < FlagCount; ++flag) {
    data.Flags[flag] = (difference[FlagPlaces[flag].Index] & FlagPlaces[flag].Mask) != 0;
  }
  data.BULLET = static_cast<std::int32_t>(GetBits(difference, BulletPlaces));
  data.ENCRYPTION = encryption;
  return data;
}

std::int16_t DataCheckSum(const TPasswordCode& code, int encryption) {
  return ContentSum(DifferenceOf(code, ReferenceCode(encryption)));
}

TStoredCheckSums StoredCheckSums(const TPasswordCode& code, int encryption) {
  const TDifference difference = DifferenceOf(code, ReferenceCode(encryption));
  return {static_cast<std::uint8_t>(GetBits(difference, CheckSumAPlaces)),
          static_cast<std::uint8_t>(GetBits(difference, CheckSumBPlaces))};
}

TKeyFields KeyFieldsOf(const TPasswordCode& code, int encryption) {
  const TDifference difference = DifferenceOf(code, ReferenceCode(encryption));
  TKeyFields fields;
  for (std::size_t i = 0; i < difference.size(); ++i) {
    fields.Keys += std::popcount(static_cast<unsigned>(difference[i] & KeyMasks[i]));
    fields.PartyMembers += std::popcount(static_cast<unsigned>(difference[i] & PartyMasks[i]));
  }
  fields.HeldKeys = static_cast<int>(GetBits(difference, HeldKeyPlaces));
  return fields;
}

int ContentOf(const TPasswordCode& code, int encryption, int position) {
  const std::size_t i = static_cast<std::size_t>(position - 1);
  return (code.at(i) ^ ReferenceCode(encryption)[i]) & 0x0F;
}

}  // namespace ww
