#include "reader/letter_classes.h"

#include <cstddef>

namespace ww {

namespace {

// OddLetters are classes 0..31 as they stand. EvenLetters begin at ソ, OddLetters' value 14,
// and run on in code order past ミ (class 31) to ン, so an even value is its class less 14.
constexpr int EvenClassOffset = 14;
constexpr int AlphabetSize = 32;

bool IsPosition(int position) {
  return position >= 1 && position <= PasswordLength;
}

}  // namespace

int LetterClassOf(int position, TLetterValue value) {
  if (!IsPosition(position) || value >= AlphabetSize) {
    return -1;
  }
  return position % 2 != 0 ? value : value + EvenClassOffset;
}

TLetterValue LetterValueOfClass(int position, int letterClass) {
  if (!IsPosition(position) || letterClass < 0 || letterClass >= LetterClassCount) {
    return NoLetter;
  }
  const int value = position % 2 != 0 ? letterClass : letterClass - EvenClassOffset;
  return value >= 0 && value < AlphabetSize ? static_cast<TLetterValue>(value) : NoLetter;
}

std::string_view LetterOfClass(int letterClass) {
  if (letterClass < 0 || letterClass >= LetterClassCount) {
    return {};
  }
  return letterClass < AlphabetSize
             ? OddLetters[static_cast<std::size_t>(letterClass)]
             : EvenLetters[static_cast<std::size_t>(letterClass - EvenClassOffset)];
}

}  // namespace ww
