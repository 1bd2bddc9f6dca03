#include "entry/cp932_table.h"

#include <algorithm>
#include <cstdint>
#include <utf8.h>
#include <vector>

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

// Every character iconv writes and the code it writes, by code point: the decoding inverted, less
// the codes that only read, plus the characters written as a code that reads as another. Built
// on first use, because shipping it would double the tables the page downloads.
const std::vector<TCp932Encoding>& Encodings() {
  static const std::vector<TCp932Encoding> encodings = [] {
    std::vector<TCp932Encoding> list(std::begin(Cp932OneWay), std::end(Cp932OneWay));
    const auto add = [&list](unsigned code, std::uint16_t cp) {
      if (cp != NoCharacter &&
          !std::binary_search(std::begin(Cp932DecodeOnly), std::end(Cp932DecodeOnly), code)) {
        list.push_back({cp, static_cast<std::uint16_t>(code)});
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
    std::sort(list.begin(), list.end(), [](const TCp932Encoding& a, const TCp932Encoding& b) {
      return a.CodePoint < b.CodePoint;
    });
    return list;
  }();
  return encodings;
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
    const auto& encodings = Encodings();
    const auto found =
        std::lower_bound(encodings.begin(), encodings.end(), cp,
                         [](const TCp932Encoding& e, char32_t key) { return e.CodePoint < key; });
    if (found != encodings.end() && found->CodePoint == cp) {
      if (found->Sjis > 0xFF) {
        sjis += static_cast<char>(found->Sjis >> 8);
      }
      sjis += static_cast<char>(found->Sjis & 0xFF);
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
