#pragma once

#include <string_view>

#include "codec/letters.h"

namespace ww {

// The letters a password cell can show: those of OddLetters and EvenLetters, each once, in
// Shift_JIS order (ア = 0 .. ン = 45). The two alphabets share ソ..ミ, so a cell is read once
// against all 46 and each position then keeps the 32 of its own alphabet.
inline constexpr int LetterClassCount = 46;

// The class of a letter value of a position 1..14; -1 for a position or value out of range.
int LetterClassOf(int position, TLetterValue value);
// The letter value a class has at a position 1..14; NoLetter when the position's alphabet
// lacks it (or either is out of range).
TLetterValue LetterValueOfClass(int position, int letterClass);
// The class's letter, two bytes of Shift_JIS; empty out of range.
std::string_view LetterOfClass(int letterClass);

}  // namespace ww
