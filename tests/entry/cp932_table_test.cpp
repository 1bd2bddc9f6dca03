// The WebAssembly build converts with tables instead of iconv; here both run side by side, so
// any byte the tables would get wrong shows up natively.
#include "entry/cp932_table.h"

#include <cstdint>
#include <random>
#include <string>
#include <utf8.h>

#include <gtest/gtest.h>

#include "entry/sjis.h"

namespace ww {
namespace {

std::string Hex(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    hex += Digits[b >> 4];
    hex += Digits[b & 0xF];
    hex += ' ';
  }
  return hex;
}

TEST(Cp932Table, EncodesEveryCodePointAsIconvDoes) {
  // Between two letters, so that a character that vanishes or one that iconv treats specially at
  // the start of a text is caught as well.
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      continue;
    }
    std::string text = "ア";
    utf8::append(cp, text);
    text += "z";
    const std::string expected = Utf8ToSjis(text);
    const std::string actual = Utf8ToSjisByTable(text);
    if (actual != expected) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(cp) << ": iconv "
                    << Hex(expected) << ", table " << Hex(actual);
      return;
    }
  }
}

TEST(Cp932Table, DecodesEveryByteAndBytePairAsIconvDoes) {
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 257; ++second) {
      // second == 256: the first byte alone at the end of the text.
      std::string text(1, static_cast<char>(first));
      if (second < 256) {
        text += static_cast<char>(second);
      }
      const std::string expected = SjisToUtf8(text);
      const std::string actual = SjisToUtf8ByTable(text);
      if (actual != expected) {
        ADD_FAILURE() << Hex(text) << ": iconv " << Hex(expected) << ", table " << Hex(actual);
        return;
      }
    }
  }
}

TEST(Cp932Table, ConvertsRandomBytesAsIconvDoes) {
  // Random bytes are mostly ill-formed UTF-8 and stray Shift_JIS bytes: the ways a bad
  // sequence is skipped must agree too, not only the good characters.
  std::mt19937 random(14);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 20000; ++round) {
    std::string text(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : text) {
      c = static_cast<char>(byte(random));
    }
    SCOPED_TRACE(Hex(text));
    ASSERT_EQ(Utf8ToSjisByTable(text), Utf8ToSjis(text));
    ASSERT_EQ(SjisToUtf8ByTable(text), SjisToUtf8(text));
  }
}

}  // namespace
}  // namespace ww
