#include "entry/sjis.h"

#include <string>

#include <gtest/gtest.h>

#include "entry/folding_table.h"

namespace ww {
namespace {

TEST(Utf8ToSjis, ConvertsWithCodePage932AndMarksWhatHasNoForm) {
  struct TCase {
    const char* Name;
    std::string Utf8;
    std::string Sjis;
  };
  // A sequence that begins well and is cut off gives one mark, so E3 81 becomes a single 81 48.
  // Where the second byte already cannot follow the first, each byte gets its own mark: two for C0
  // AF, three for the surrogate, four above U+10FFFF.
  const TCase cases[] = {
      {"katakana", "ア", "\x83\x41"},
      {"hiragana", "あん", "\x82\xA0\x82\xF1"},
      {"half-width", "ｱﾞ", "\xB1\xDE"},
      {"wave dash U+FF5E", "～", "\x81\x60"},
      {"question mark", "？", "\x81\x48"},
      {"ideographic space", "　", "\x81\x40"},
      {"ASCII and NUL", std::string("a 1\0", 4), std::string("a 1\0", 4)},
      {"emoji", "😀", "\x81\x48"},
      {"hangul", "한", "\x81\x48"},
      {"emoji inside text", "ア😀イ", "\x83\x41\x81\x48\x83\x43"},
      {"stray byte", "ア\xFFイ", "\x83\x41\x81\x48\x83\x43"},
      {"lone continuation", "\x80", "\x81\x48"},
      {"cut off at the end", "ア\xE3\x81", "\x83\x41\x81\x48"},
      {"cut off before ASCII",
       "\xE3\x81"
       "A",
       "\x81\x48"
       "A"},
      {"overlong slash", "\xC0\xAF", "\x81\x48\x81\x48"},
      {"surrogate", "\xED\xA0\x80", "\x81\x48\x81\x48\x81\x48"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\x81\x48\x81\x48\x81\x48\x81\x48"},
      {"empty", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Utf8ToSjis(c.Utf8), c.Sjis);
  }
}

TEST(Utf8ToSjis, ConvertsLongTextWhole) {
  std::string utf8, sjis;
  // Each round adds eight bytes of input and six of output, with the ill-formed byte directly
  // before the next round's kana.
  for (int i = 0; i < 500; ++i) {
    utf8 += "あ😀\xFF";
    sjis += "\x82\xA0\x81\x48\x81\x48";
  }
  EXPECT_EQ(Utf8ToSjis(utf8), sjis);
}

TEST(SjisToUtf8, DecodesAndMarksUndecodableBytes) {
  EXPECT_EQ(SjisToUtf8("\x83\x41\x81\x40\xB1"), "ア　ｱ");
  EXPECT_EQ(SjisToUtf8("\x83\x41\x83"), "ア\xEF\xBF\xBD");
  EXPECT_EQ(SjisToUtf8(""), "");
}

// Every input of the folding table survives the way through the window's encoding.
TEST(SjisConversion, EveryKanaOfTheFoldingTableRoundTrips) {
  for (const TFoldRow& row : FoldingTable) {
    for (const std::uint16_t code : row.TwoByte) {
      // Zero marks an unused slot in a row, not a character to convert.
      if (code != 0) {
        // The lead byte is the high half: 0x8341 becomes 83 41.
        const std::string sjis = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        SCOPED_TRACE(testing::PrintToString(sjis));
        EXPECT_EQ(Utf8ToSjis(SjisToUtf8(sjis)), sjis);
      }
    }
    for (const std::uint8_t byte : row.OneByte) {
      if (byte != 0) {
        const std::string sjis(1, static_cast<char>(byte));
        SCOPED_TRACE(testing::PrintToString(sjis));
        EXPECT_EQ(Utf8ToSjis(SjisToUtf8(sjis)), sjis);
      }
    }
  }
}

}  // namespace
}  // namespace ww
