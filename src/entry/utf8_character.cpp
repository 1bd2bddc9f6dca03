/*
 * Reads the front of a text as one UTF-8 character by a table of lead-byte ranges; the check of a
 * whole text goes to the utf8 library.
 */
#include "entry/utf8_character.h"

#include <array>
#include <cstdint>
#include <utf8.h>

namespace ww {
namespace {

struct TUtf8Lead {
  std::uint8_t First, Last;           // range of the lead byte
  std::uint8_t Length;                // bytes of the whole sequence
  std::uint8_t SecondMin, SecondMax;  // allowed range of the second byte
};

// Bytes 80..C1 and F5..FF match no row, as none of them can start a character. The narrowed
// second-byte ranges shut out overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF
// (F4).
constexpr std::array<TUtf8Lead, 9> Utf8Leads = {{
    {0x00, 0x7F, 1, 0, 0},
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};

// Payload bits of the lead byte for each sequence length.
constexpr std::array<std::uint8_t, 5> LeadBits = {0, 0x7F, 0x1F, 0x0F, 0x07};

}  // namespace

TUtf8Character ReadUtf8Character(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text.front());
  for (const TUtf8Lead& row : Utf8Leads) {
    if (lead < row.First || lead > row.Last) {
      continue;
    }
    TUtf8Character character;
    character.CodePoint = lead & LeadBits[row.Length];
    std::size_t length = 1;
    for (; length < row.Length && length < text.size(); ++length) {
      const auto byte = static_cast<std::uint8_t>(text[length]);
      const std::uint8_t min = length == 1 ? row.SecondMin : 0x80;
      const std::uint8_t max = length == 1 ? row.SecondMax : 0xBF;
      if (byte < min || byte > max) {
        break;
      }
      // For E3 81 82 the value grows from 0x3 to 0xC1 to 0x3042 (あ).
      character.CodePoint = (character.CodePoint << 6) | (byte & 0x3F);
    }
    // E3 81 41 stops at the 41 with length 2, so a caller that skips Length bytes goes on at the
    // 41.
    character.Length = length;
    character.WellFormed = length == row.Length;
    return character;
  }
  return {};
}

bool IsWellFormedUtf8(std::string_view text) {
  return utf8::is_valid(text.begin(), text.end());
}

}  // namespace ww
