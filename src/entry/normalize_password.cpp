#include "entry/normalize_password.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "entry/folding_table.h"
#include "entry/sjis.h"

namespace ww {
namespace {

// What a character folds to: the two-byte code to append, or Nothing.
constexpr std::uint16_t Nothing = 0;
using TFoldColumn = std::array<std::uint16_t, 256>;

constexpr std::uint8_t FirstTableLead = 0x81;  // 81 40 is the full-width space
constexpr std::size_t TableLeads = 3;          // 81, 82 hiragana, 83 katakana

struct TFoldLookup {
  TFoldColumn OneByte{};                          // by the byte itself
  std::array<TFoldColumn, TableLeads> TwoByte{};  // by lead byte, then by second byte
};

constexpr void SetOnce(std::uint16_t& slot, std::uint16_t value) {
  if (slot != FoldedUnknownCode) {
    throw std::logic_error("a character stands in two rows of the folding table");
  }
  slot = value;
}

constexpr TFoldLookup BuildLookup() {
  TFoldLookup lookup;
  lookup.OneByte.fill(FoldedUnknownCode);
  for (TFoldColumn& column : lookup.TwoByte) {
    column.fill(FoldedUnknownCode);
  }
  for (const TFoldRow& row : FoldingTable) {
    for (const std::uint16_t code : row.TwoByte) {
      if (code != 0) {
        SetOnce(lookup.TwoByte.at((code >> 8) - FirstTableLead)[code & 0xFF], row.Letter);
      }
    }
    for (const std::uint8_t byte : row.OneByte) {
      if (byte != 0) {
        SetOnce(lookup.OneByte[byte], row.Letter);
      }
    }
  }
  SetOnce(lookup.TwoByte.at((VanishingTwoByte >> 8) - FirstTableLead)[VanishingTwoByte & 0xFF],
          Nothing);
  for (const std::uint8_t byte : VanishingOneByte) {
    SetOnce(lookup.OneByte[byte], Nothing);
  }
  return lookup;
}

constexpr TFoldLookup Lookup = BuildLookup();

std::uint16_t FoldTwoByte(std::uint8_t lead, std::uint8_t second) {
  const unsigned column = lead - FirstTableLead;
  return column < TableLeads ? Lookup.TwoByte[column][second] : FoldedUnknownCode;
}

// Writes a folded character at `out` and returns the position after it.
char* Put(char* out, std::uint16_t folded) {
  if (folded != Nothing) {
    *out++ = static_cast<char>(folded >> 8);
    *out++ = static_cast<char>(folded & 0xFF);
  }
  return out;
}

}  // namespace

std::string NormalizePassword(std::string_view sjis) {
  // Every input byte yields at most one two-byte letter.
  std::string folded(2 * sjis.size(), '\0');
  char* out = folded.data();
  const auto* byte = reinterpret_cast<const std::uint8_t*>(sjis.data());
  const auto* const end = byte + sjis.size();
  while (byte != end) {
    if (!IsSjisLeadByte(*byte)) {
      out = Put(out, Lookup.OneByte[*byte]);
      ++byte;
    } else if (byte + 1 != end) {
      out = Put(out, FoldTwoByte(byte[0], byte[1]));
      byte += 2;
    } else {
      // A lead byte cut off from its second byte is some character that is no kana.
      out = Put(out, FoldedUnknownCode);
      ++byte;
    }
  }
  folded.resize(static_cast<std::size_t>(out - folded.data()));
  return folded;
}

}  // namespace ww
