#pragma once

// A state built from its ticked boxes, and the password one encryption makes of it.

#include <initializer_list>
#include <string>

#include "codec/layout.h"
#include "codec/letters.h"
#include "codec/password_data.h"

namespace ww::test {

inline TPasswordData StateWith(std::initializer_list<TFlag> flags, int bullet = 0) {
  TPasswordData data;
  for (TFlag flag : flags) {
    data[flag] = true;
  }
  data.BULLET = bullet;
  return data;
}

inline TPasswordCode CodeOf(const TPasswordData& data, int encryption) {
  return EncodePassword(data, encryption).Code;
}

inline std::string TextOf(const TPasswordCode& code) {
  return std::string(CodeToLetters(code).View());
}

}  // namespace ww::test
