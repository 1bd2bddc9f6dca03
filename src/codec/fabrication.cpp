#include "codec/fabrication.h"

#include "codec/layout.h"

namespace ww {

namespace {

constexpr int RandomBits = 15;
constexpr int RandomMask = (1 << RandomBits) - 1;
// r shifted right by 13 splits 0..32767 into four equal shares of 8192.
constexpr int ShareShift = RandomBits - 2;
static_assert(EncryptionCount == 1 << (RandomBits - ShareShift));

}  // namespace

int TRandomGenerator::Next() {
  // The constants of the classic C library generator; its upper bits are the good ones.
  state_ = state_ * 1103515245u + 12345u;
  return static_cast<int>((state_ >> 16) & RandomMask);
}

int ChooseEncryption(int itemIndex, const TRandom15& random) {
  if (itemIndex >= 1 && itemIndex <= EncryptionCount) {
    return itemIndex;
  }
  // A draw outside 0..32767 keeps its low 15 bits, so a careless source can never
  // select a reference code that does not exist.
  const int r = random() & RandomMask;
  return (r >> ShareShift) + 1;
}

TFabrication FabricatePassword(const TPasswordData& data, const TRandom15& random) {
  TFabrication fabrication;
  fabrication.Encryption = ChooseEncryption(data.ENCRYPTION, random);
  const TEncodedPassword encoded = EncodePassword(data, fabrication.Encryption);
  fabrication.Code = encoded.Code;
  fabrication.PasswordText = CodeToLetters(encoded.Code);
  fabrication.CheckSumValue = encoded.CheckSum;
  return fabrication;
}

}  // namespace ww
