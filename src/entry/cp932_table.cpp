#include "entry/cp932_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utf8.h>

#include "entry/utf8_character.h"

namespace ww {
namespace {

struct TCp932Encoding {
  std::uint16_t CodePoint;
  std::uint16_t Sjis;  // one byte when below 0x100
};

struct TCodePointRange {
  char32_t First, Last;
};

constexpr unsigned FirstTrail = 0x40;
constexpr std::uint16_t NoCharacter = 0xFFFF;

#include "cp932_table.inc"

constexpr std::string_view SjisQuestionMark = "\x81\x48";  // ？
constexpr char32_t Replacement = 0xFFFD;

// The character a lead and trail byte stand for, or NoCharacter.
std::uint16_t DoubleByte(std::uint8_t lead, std::uint8_t trail) {
  const std::int8_t row = Cp932RowOfLead[lead];  // -1: the byte leads no row
  if (row < 0 || trail < FirstTrail || trail - FirstTrail >= std::size(Cp932Rows[0])) {
    return NoCharacter;
  }
  return Cp932Rows[row][trail - FirstTrail];
}

// The code iconv writes for each character of the BMP, NoCharacter where it writes none: the
// decoding inverted, less the codes that only read, plus the characters written as a code that
// reads as another. Built on first use, because shipping it would double the tables the page
// downloads; indexed by code point, so that building it is one pass over the decoding and the
// page's first fold does not wait for a sort.
using TEncodingTable = std::array<std::uint16_t, 0x10000>;

void FillEncodings(TEncodingTable& table) {
  table.fill(NoCharacter);
  for (const TCp932Encoding& e : Cp932OneWay) {
    table[e.CodePoint] = e.Sjis;
  }
  const auto add = [&table](unsigned code, std::uint16_t cp) {
    if (cp != NoCharacter &&
        !std::binary_search(std::begin(Cp932DecodeOnly), std::end(Cp932DecodeOnly), code)) {
      table[cp] = static_cast<std::uint16_t>(code);
    }
  };
  for (unsigned byte = 0; byte < 256; ++byte) {
    add(byte, Cp932SingleBytes[byte]);
  }
  for (unsigned lead = 0; lead < 256; ++lead) {
    for (unsigned trail = FirstTrail; trail < FirstTrail + std::size(Cp932Rows[0]); ++trail) {
      add(lead << 8 | trail,
          DoubleByte(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)));
    }
  }
}

const TEncodingTable& Encodings() {
  static TEncodingTable table;  // static storage: too large for the WebAssembly stack
  static const bool filled = (FillEncodings(table), true);
  static_cast<void>(filled);
  return table;
}

bool Dropped(char32_t cp) {
  return std::any_of(std::begin(Cp932Dropped), std::end(Cp932Dropped),
                     [cp](const TCodePointRange& r) { return cp >= r.First && cp <= r.Last; });
}

}  // namespace

std::string Utf8ToSjisByTable(std::string_view utf8) {
  std::string sjis;
  sjis.reserve(utf8.size() + 2);
  while (!utf8.empty()) {
    const TUtf8Character character = ReadUtf8Character(utf8);
    utf8.remove_prefix(character.Length);
    if (!character.WellFormed) {
      sjis += SjisQuestionMark;
      continue;
    }
    const char32_t cp = character.CodePoint;
    const std::uint16_t code = cp < Encodings().size() ? Encodings()[cp] : NoCharacter;
    if (code != NoCharacter) {
      if (code > 0xFF) {
        sjis += static_cast<char>(code >> 8);
      }
      sjis += static_cast<char>(code & 0xFF);
    } else if (!Dropped(cp)) {
      sjis += SjisQuestionMark;
    }
  }
  return sjis;
}

std::string SjisToUtf8ByTable(std::string_view sjis) {
  std::string utf8;
  utf8.reserve(sjis.size() * 3 / 2 + 3);
  for (std::size_t at = 0; at < sjis.size();) {
    const auto lead = static_cast<std::uint8_t>(sjis[at]);
    if (Cp932SingleBytes[lead] != NoCharacter) {
      utf8::append(static_cast<char32_t>(Cp932SingleBytes[lead]), utf8);
      ++at;
      continue;
    }
    const std::uint16_t cp = at + 1 < sjis.size()
                                 ? DoubleByte(lead, static_cast<std::uint8_t>(sjis[at + 1]))
                                 : NoCharacter;
    if (cp == NoCharacter) {
      // Only the lead byte is dropped; what follows it is read afresh.
      utf8::append(Replacement, utf8);
      ++at;
    } else {
      utf8::append(cp, utf8);
      at += 2;
    }
  }
  return utf8;
}

}  // namespace ww
