#pragma once

#include <string_view>

#include "codec/letters.h"

namespace ww::fuzz {

// Whether a two-byte unit of a folded text is one the fold may leave: a letter of either
// alphabet, or the mark of a letter it could not read.
inline bool IsFoldedLetter(std::string_view unit) {
  if (unit == UnknownLetter) {
    return true;
  }
  for (const TAlphabetLetters* alphabet : {&OddLetters, &EvenLetters}) {
    for (const std::string_view letter : *alphabet) {
      if (unit == letter) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace ww::fuzz
