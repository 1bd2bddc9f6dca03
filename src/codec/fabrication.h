#pragma once

#include <cstdint>
#include <functional>

#include "codec/letters.h"
#include "codec/password_data.h"

namespace ww {

// A source of pseudo-random numbers 0..32767, provided by the caller.
using TRandom15 = std::function<int()>;

// A small generator with 15-bit output; the program seeds it from the time.
class TRandomGenerator {
 public:
  explicit TRandomGenerator(std::uint32_t seed) : state_(seed) {}
  int Next();
  TRandom15 Source() {
    return [this] { return Next(); };
  }

 private:
  std::uint32_t state_;
};

struct TFabrication {
  int Encryption = 1;
  TPasswordCode Code{};
  TPasswordText PasswordText;
  std::int16_t CheckSumValue = 0;
};

// itemIndex 1..EncryptionCount is the number itself; 0 or less draws one from `random`.
int ChooseEncryption(int itemIndex, const TRandom15& random);
TFabrication FabricatePassword(const TPasswordData& data, const TRandom15& random);

}  // namespace ww
