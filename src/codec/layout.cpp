#include "codec/layout.h"

#include <stdexcept>
#include <string>

#include "codec/bit_layout.h"

namespace ww {

constexpr std::array<TPasswordCode, EncryptionCount> ReferenceCodes = {{
    {17, 0, 0, 1, 1, 3, 0, 21, 0, 1, 3, 3, 17, 0},   // ツソアタイツアヤアタエツツソ
    {3, 1, 0, 0, 17, 0, 0, 9, 1, 3, 0, 17, 0, 1},    // エタアソツソアネイツアミアタ
    {1, 3, 0, 17, 0, 1, 3, 3, 17, 0, 2, 2, 1, 2},    // イツアミアタエツツソウチイチ
    {0, 0, 18, 17, 3, 1, 0, 12, 17, 0, 0, 1, 1, 3},  // アソテミエタアヒツソアタイツ
}};

namespace {

constexpr unsigned LetterMask = 31;
constexpr std::uint32_t BulletMask = (1u << BulletBits) - 1;

// Adds up the table entries of the bits in which each letter departs from the reference
// code. A value that is no letter value keeps only its five letter bits, so it can never
// index past a table.
std::uint64_t SumOverLetters(const layout_detail::TLetterTable& table, const TPasswordCode& code,
                             int encryption) {
  const TPasswordCode& reference = ReferenceCode(encryption);
  std::uint64_t sum = 0;
#pragma GCC unroll 14
  for (std::size_t i = 0; i < PasswordLength; ++i) {
    sum += table[i][(code[i] ^ reference[i]) & LetterMask];
  }
  return sum;
}

// Sets, for each set bit of `value`, the letter bit that carries it.
template <std::size_t N>
void Place(TPasswordCode& difference, const std::array<TBitPlace, N>& places, unsigned value) {
#pragma GCC unroll 16
  for (std::size_t bit = 0; bit < N; ++bit) {
    const unsigned set = 0u - ((value >> bit) & 1u);  // all ones when the bit is set
    difference[places[bit].Index] |= static_cast<TLetterValue>(places[bit].Mask & set);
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
  TPasswordCode difference{};
#pragma GCC unroll 36
  for (std::size_t flag = 0; flag < FlagCount; ++flag) {
    const unsigned set = 0u - static_cast<unsigned>(data.Flags[flag]);
    difference[FlagPlaces[flag].Index] |= static_cast<TLetterValue>(FlagPlaces[flag].Mask & set);
  }
  // The password keeps only the low ten bits of the count; the rest is dropped.
  Place(difference, BulletPlaces, static_cast<std::uint32_t>(data.BULLET));
  Place(difference, HeldKeyPlaces,
        static_cast<unsigned>(HeldKeyCount(KeyCount(data), PartyCount(data))));
  // So far the letters hold content only: their sum is the data checksum.
  int sum = 0;
  for (TLetterValue content : difference) {
    sum += content;
  }
  Place(difference, CheckSumAPlaces, static_cast<unsigned>(sum));
  Place(difference, CheckSumBPlaces, static_cast<unsigned>(sum));

  TEncodedPassword encoded{reference, static_cast<std::int16_t>(sum)};
  for (std::size_t i = 0; i < PasswordLength; ++i) {
    encoded.Code[i] ^= difference[i];
  }
  return encoded;
}

TPasswordData DecodePassword(const TPasswordCode& code, int encryption) {
  const std::uint64_t word = SumOverLetters(ContentTable, code, encryption);
  TPasswordData data;
#pragma GCC unroll 36
  for (std::size_t flag = 0; flag < FlagCount; ++flag) {
    data.Flags[flag] = ((word >> (content_word::FlagsAt + flag)) & 1u) != 0;
  }
  data.BULLET = static_cast<std::int32_t>((word >> content_word::BulletAt) & BulletMask);
  data.ENCRYPTION = encryption;
  return data;
}

TCodeReading ReadCode(const TPasswordCode& code, int encryption) {
  using namespace code_reading;
  const std::uint64_t reading = SumOverLetters(ReadingTable, code, encryption);
  return {
      .CheckSumA = static_cast<std::uint8_t>(Field(reading, CheckSumAAt, CheckSumBits)),
      .CheckSumB = static_cast<std::uint8_t>(Field(reading, CheckSumBAt, CheckSumBits)),
      .DataCheckSum = static_cast<std::int16_t>(Field(reading, DataSumAt, 16)),
      .Keys = Field(reading, KeysAt, 8),
      .PartyMembers = Field(reading, PartyAt, 8),
      .HeldKeys = Field(reading, HeldKeysAt, 8),
  };
}

std::int16_t DataCheckSum(const TPasswordCode& code, int encryption) {
  return ReadCode(code, encryption).DataCheckSum;
}

TStoredCheckSums StoredCheckSums(const TPasswordCode& code, int encryption) {
  const TCodeReading reading = ReadCode(code, encryption);
  return {reading.CheckSumA, reading.CheckSumB};
}

int ContentOf(const TPasswordCode& code, int encryption, int position) {
  const std::size_t i = static_cast<std::size_t>(position - 1);
  return (code.at(i) ^ ReferenceCode(encryption)[i]) & 0x0F;
}

}  // namespace ww
