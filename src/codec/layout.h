#pragma once

#include <array>
#include <cstdint>

#include "codec/letters.h"
#include "codec/password_data.h"

namespace ww {

// Row e - 1 is the reference code of encryption number e (1..EncryptionCount).
extern const std::array<TPasswordCode, EncryptionCount> ReferenceCodes;
const TPasswordCode& ReferenceCode(int encryption);

struct TEncodedPassword {
  TPasswordCode Code{};
  std::int16_t CheckSum = 0;  // the full data checksum
};

struct TStoredCheckSums {
  std::uint8_t CheckSumA = 0;
  std::uint8_t CheckSumB = 0;
};

// `data.ENCRYPTION` is not read: the caller has resolved the encryption number.
TEncodedPassword EncodePassword(const TPasswordData& data, int encryption);
// The 36 flags and BULLET (0..1023) of a code; ENCRYPTION is set to `encryption`.
TPasswordData DecodePassword(const TPasswordCode& code, int encryption);
std::int16_t DataCheckSum(const TPasswordCode& code, int encryption);
TStoredCheckSums StoredCheckSums(const TPasswordCode& code, int encryption);

// Everything an analysis reads from a code under one encryption number, in one pass.
struct TCodeReading {
  std::uint8_t CheckSumA = 0;
  std::uint8_t CheckSumB = 0;
  std::int16_t DataCheckSum = 0;
  int Keys = 0;          // key flags the code decodes to
  int PartyMembers = 0;  // party flags the code decodes to
  int HeldKeys = 0;      // the held-key count it stores
};
TCodeReading ReadCode(const TPasswordCode& code, int encryption);

// Content of a position: (c[p] XOR R[p]) AND 15.
int ContentOf(const TPasswordCode& code, int encryption, int position);

}  // namespace ww
