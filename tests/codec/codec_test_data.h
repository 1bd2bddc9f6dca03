#pragma once

// States and codes shared by the codec tests.

#include <random>

#include "codec/letters.h"
#include "codec/password_data.h"

namespace ww::testing {

inline TPasswordData AllFlags(int bullet) {
  TPasswordData data;
  data.Flags.fill(true);
  data.BULLET = bullet;
  return data;
}

inline TPasswordData OnlyFlag(TFlag flag) {
  TPasswordData data;
  data[flag] = true;
  return data;
}

// Any combination of the 36 flags and a bullet count the field can hold (0..9999).
inline TPasswordData RandomData(std::mt19937& rng) {
  TPasswordData data;
  std::bernoulli_distribution coin(0.5);
  for (bool& flag : data.Flags) {
    flag = coin(rng);
  }
  data.BULLET = std::uniform_int_distribution<int>(0, 9999)(rng);
  return data;
}

inline TPasswordCode RandomCode(std::mt19937& rng) {
  std::uniform_int_distribution<int> value(0, 31);
  TPasswordCode code{};
  for (TLetterValue& v : code) {
    v = static_cast<TLetterValue>(value(rng));
  }
  return code;
}

inline TPasswordCode Xor(const TPasswordCode& a, const TPasswordCode& b) {
  TPasswordCode result{};
  for (std::size_t i = 0; i < result.size(); ++i) {
    result[i] = static_cast<TLetterValue>(a[i] ^ b[i]);
  }
  return result;
}

}  // namespace ww::testing
