/*
 * Turns the raw bytes of a text into UTF-8 and recognises byte order marks and encoding names
 * through two constant tables. The decoders don't strip a mark, so a caller first asks
 * FindByteOrderMark and passes on the bytes after its Length. DecodeToUtf8 is strict and gives
 * nothing on the first fault, while DecodeUtf16Replacing puts U+FFFD in place of what it can't
 * read. Both UTF-16 paths build code units, replace lone surrogates and only then convert.
 */
#include "entry/text_decoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <utf8.h>
#include <vector>

#include "entry/sjis.h"

namespace ww {
namespace {

struct TMarkRow {
  std::string_view Bytes;
  TTextEncoding Encoding;
};

// No mark is the beginning of another, so the order of the rows doesn't affect a search.
constexpr std::array<TMarkRow, 3> ByteOrderMarks = {{
    {"\xEF\xBB\xBF", TTextEncoding::Utf8},
    {"\xFF\xFE", TTextEncoding::Utf16Le},
    {"\xFE\xFF", TTextEncoding::Utf16Be},
}};

struct TEncodingName {
  std::string_view Name;
  TTextEncoding Encoding;
};

// The first name of each encoding is the one it is shown by.
constexpr std::array<TEncodingName, 11> EncodingNames = {{
    {"auto", TTextEncoding::Auto},
    {"utf-8", TTextEncoding::Utf8},
    {"utf8", TTextEncoding::Utf8},
    {"utf-16le", TTextEncoding::Utf16Le},
    {"utf-16", TTextEncoding::Utf16Le},
    {"utf-16be", TTextEncoding::Utf16Be},
    {"shift_jis", TTextEncoding::ShiftJis},
    {"shift-jis", TTextEncoding::ShiftJis},
    {"sjis", TTextEncoding::ShiftJis},
    {"cp932", TTextEncoding::ShiftJis},
    {"windows-31j", TTextEncoding::ShiftJis},
}};

std::optional<std::string> DecodeUtf8(std::string_view bytes) {
  if (!utf8::is_valid(bytes.begin(), bytes.end())) {
    return std::nullopt;
  }
  return std::string(bytes);
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// An odd last byte is left out here, so each caller has to check the length itself.
std::vector<char16_t> Utf16Units(std::string_view bytes, bool bigEndian) {
  std::vector<char16_t> units;
  units.reserve(bytes.size() / 2);
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    // Without the cast to unsigned, a byte such as 0xFF could be sign-extended where char is
    // signed and overwrite the other half of the unit.
    const auto first = static_cast<std::uint8_t>(bytes[at]);
    const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
    // The bytes 42 30 give 0x3042 in little-endian order and 0x4230 in big-endian order.
    units.push_back(
        static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
  }
  return units;
}

// Each unit that is no character (a lone surrogate, which the converter below would take on
// trust) as U+FFFD; the count of them.
std::size_t ReplaceLoneSurrogates(std::vector<char16_t>& units) {
  std::size_t replaced = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      // Steps over the low half of a valid pair, which the next round would otherwise take for a
      // lone surrogate. D83D DE00 stays whole, but D83D 0041 becomes FFFD 0041.
      ++i;
    } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
      units[i] = 0xFFFD;
      ++replaced;
    }
  }
  return replaced;
}

std::string Utf8OfUnits(const std::vector<char16_t>& units) {
  std::string utf8;
  // The unchecked converter doesn't validate its input, so the units must have been through
  // ReplaceLoneSurrogates.
  utf8::unchecked::utf16to8(units.begin(), units.end(), std::back_inserter(utf8));
  return utf8;
}

std::optional<std::string> DecodeUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) {
    return std::nullopt;
  }
  std::vector<char16_t> units = Utf16Units(bytes, bigEndian);
  if (ReplaceLoneSurrogates(units) > 0) {
    return std::nullopt;
  }
  return Utf8OfUnits(units);
}

// A byte or pair that code page 932 does not define comes back as U+FFFD, which no Shift_JIS
// code stands for.
std::optional<std::string> DecodeShiftJis(std::string_view bytes) {
  std::string utf8 = SjisToUtf8(bytes);
  if (utf8.find("\xEF\xBF\xBD") != std::string::npos) {
    return std::nullopt;
  }
  return utf8;
}

}  // namespace

bool BeginsByteOrderMark(std::string_view bytes) {
  for (const TMarkRow& row : ByteOrderMarks) {
    // A complete mark gives false here, as does empty input; FindByteOrderMark reports the
    // complete one.
    if (!bytes.empty() && bytes.size() < row.Bytes.size() && row.Bytes.starts_with(bytes)) {
      return true;
    }
  }
  return false;
}

std::string DecodeUtf16Replacing(std::string_view bytes, TTextEncoding encoding) {
  // Any encoding other than Utf16Be is read as little-endian.
  std::vector<char16_t> units = Utf16Units(bytes, encoding == TTextEncoding::Utf16Be);
  ReplaceLoneSurrogates(units);
  if (bytes.size() % 2 != 0) {
    units.push_back(0xFFFD);
  }
  return Utf8OfUnits(units);
}

TByteOrderMark FindByteOrderMark(std::string_view bytes) {
  for (const TMarkRow& row : ByteOrderMarks) {
    if (bytes.starts_with(row.Bytes)) {
      return {row.Encoding, row.Bytes.size()};
    }
  }
  return {};
}

std::optional<std::string> DecodeToUtf8(std::string_view bytes, TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Utf8:
      return DecodeUtf8(bytes);
    case TTextEncoding::Utf16Le:
      return DecodeUtf16(bytes, false);
    case TTextEncoding::Utf16Be:
      return DecodeUtf16(bytes, true);
    case TTextEncoding::ShiftJis:
      return DecodeShiftJis(bytes);
    // Auto doesn't try UTF-16, so such text needs its encoding passed explicitly.
    case TTextEncoding::Auto:
      break;
  }
  // UTF-8 goes first because its validity test is strict: 82 A0 fails it, since 82 can't start a
  // character, and is then read as Shift_JIS.
  if (std::optional<std::string> text = DecodeUtf8(bytes)) {
    return text;
  }
  return DecodeShiftJis(bytes);
}

std::optional<TTextEncoding> ParseTextEncoding(std::string_view name) {
  std::string lower(name);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const TEncodingName& row : EncodingNames) {
    if (row.Name == lower) {
      return row.Encoding;
    }
  }
  return std::nullopt;
}

std::string_view TextEncodingName(TTextEncoding encoding) {
  for (const TEncodingName& row : EncodingNames) {
    if (row.Encoding == encoding) {
      return row.Name;
    }
  }
  // Reached only for a value outside the enumeration, since each enumerator has a row.
  return {};
}

}  // namespace ww
