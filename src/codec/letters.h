#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ww {

// Positions are counted 1..14; a code keeps position p at index p - 1.
inline constexpr int PasswordLength = 14;
inline constexpr std::size_t PasswordTextBytes = 28;

using TLetterValue = std::uint8_t;
inline constexpr TLetterValue NoLetter = 255;
using TPasswordCode = std::array<TLetterValue, PasswordLength>;

// "？" (81 48): what the text form shows for a value that is no letter.
inline constexpr std::string_view UnknownLetter = "\x81\x48";

// A letter is its two-byte Shift_JIS code, lead byte first.
using TAlphabetLetters = std::array<std::string_view, 32>;
extern const TAlphabetLetters OddLetters;   // positions 1, 3, ..., 13: ア..ミ
extern const TAlphabetLetters EvenLetters;  // positions 2, 4, ..., 14: ソ..ン

struct TAlphabet {
  const TAlphabetLetters& Letters;
  std::string_view ParityWord;  // "奇" or "偶", UTF-8
  std::string_view RangeText;   // "ア～ミ" or "ソ～ン", UTF-8
  std::string_view First() const { return Letters.front(); }
  std::string_view Last() const { return Letters.back(); }
};
extern const TAlphabet OddAlphabet;
extern const TAlphabet EvenAlphabet;
// Position 1..14; odd positions read OddLetters, even ones EvenLetters.
inline const TAlphabet& AlphabetOf(int position) {
  return position % 2 != 0 ? OddAlphabet : EvenAlphabet;
}

// A password text: 14 letters without separators, Shift_JIS, kept without heap allocation.
struct TPasswordText {
  std::array<char, PasswordTextBytes> Bytes{};
  std::string_view View() const { return {Bytes.data(), Bytes.size()}; }
  friend bool operator==(const TPasswordText&, const TPasswordText&) = default;
};

// The unit of a position: bytes 2p-1 and 2p of the text, fewer or none where it is shorter.
inline std::string_view UnitOf(std::string_view text, int position) {
  const std::size_t start = 2 * static_cast<std::size_t>(position - 1);
  if (position < 1 || start >= text.size()) {
    return {};
  }
  return text.substr(start, 2);
}

// The value of a unit at a position, NoLetter when it is no letter of the position's alphabet.
TLetterValue LetterValueAt(std::string_view unit, int position);

// Fills `code` from a password text; true when all 14 positions hold a letter of their alphabet.
bool LettersToCode(std::string_view text, TPasswordCode& code);
// The 28-byte text of a code whose values are all 0..31.
TPasswordText CodeToLetters(const TPasswordCode& code);
// Display form: "　" (81 40) inserted before byte 21 and then before byte 11, or appended
// where the text is too short.
std::string GroupPassword(std::string_view text);

}  // namespace ww
