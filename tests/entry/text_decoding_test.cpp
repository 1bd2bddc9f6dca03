/*
 * Checks how raw bytes become UTF-8 text. The same two kana are held in four encodings, so that a
 * decoding is right when it gives the Utf8 constant. DecodeToUtf8 is expected to refuse a whole
 * text over one bad unit by returning nullopt, while DecodeUtf16Replacing reads on and puts U+FFFD
 * in its place.
 */
#include "entry/text_decoding.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace ww {
namespace {

// チロ in each encoding.
const std::string Utf8 = "\xE3\x83\x81\xE3\x83\xAD";
// The units are U+30C1 and U+30ED with the low byte first; Utf16Be holds the same units with the
// high byte first.
const std::string Utf16Le = std::string("\xC1\x30\xED\x30", 4);
const std::string Utf16Be = std::string("\x30\xC1\x30\xED", 4);
const std::string ShiftJis = "\x83\x60\x83\x8D";

TEST(TextDecoding, ByteOrderMarksNameTheirEncoding) {
  // The literal is split because a hex escape takes in all the hex digits after it: \xBFa would be
  // one escape, not the byte BF and an "a".
  EXPECT_EQ(FindByteOrderMark("\xEF\xBB\xBF"
                              "a")
                .Encoding,
            TTextEncoding::Utf8);
  EXPECT_EQ(FindByteOrderMark("\xEF\xBB\xBF"
                              "a")
                .Length,
            3U);
  EXPECT_EQ(FindByteOrderMark("\xFF\xFE"
                              "a")
                .Encoding,
            TTextEncoding::Utf16Le);
  EXPECT_EQ(FindByteOrderMark("\xFE\xFF"
                              "a")
                .Encoding,
            TTextEncoding::Utf16Be);
  EXPECT_EQ(FindByteOrderMark("abc").Length, 0U);
  EXPECT_EQ(FindByteOrderMark("").Length, 0U);
}

// Whether a text has a mark is known only once there is more than the start of one.
TEST(TextDecoding, TheStartOfAMarkIsToldApartFromAMarkAndFromText) {
  // Begins is true for a non-empty, unfinished start of a mark: EF BB may still become the UTF-8
  // mark, EF BB BF already is one, and EF BB x can no longer become one.
  const struct {
    std::string Bytes;
    bool Begins;
  } cases[] = {
      {"\xEF", true},          {"\xEF\xBB", true},  {"\xFF", true},       {"\xFE", true},
      {"\xEF\xBB\xBF", false}, {"\xFF\xFE", false}, {"\xEF\xBBx", false}, {"\xEFx", false},
      {"\xFFx", false},        {"", false},         {"a", false},         {"\xE3\x83\x81", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Bytes));
    EXPECT_EQ(BeginsByteOrderMark(c.Bytes), c.Begins);
  }
}

// What is no character becomes U+FFFD; everything else is read, in either byte order.
TEST(TextDecoding, Utf16IsReadAsFarAsItDecodes) {
  const std::string replacement = "\xEF\xBF\xBD";
  // Lengths are given where a literal holds NUL bytes, which would otherwise end the string early.
  // 3D D8 is the high surrogate U+D83D; the unit after it, U+30ED, is no low surrogate and must
  // still be read as ロ.
  const struct {
    const char* Name;
    std::string Le;
    std::string Utf8;
  } cases[] = {
      {"whole text", Utf16Le, Utf8},
      {"a lone high surrogate inside",
       Utf16Le.substr(0, 2) + std::string("\x3D\xD8", 2) + Utf16Le.substr(2),
       "\xE3\x83\x81" + replacement + "\xE3\x83\xAD"},
      {"a lone low surrogate at the start", std::string("\x00\xDE", 2) + Utf16Le,
       replacement + Utf8},
      {"a pair stays one character", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
      {"an odd byte at the end", Utf16Le + "A", Utf8 + replacement},
      {"NUL units are characters", std::string("A\0\0\0", 4), std::string("A\0", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DecodeUtf16Replacing(c.Le, TTextEncoding::Utf16Le), c.Utf8);
    std::string be = c.Le;
    // An odd last byte belongs to no unit and stays put: of five bytes the loop swaps 0 with 1 and
    // 2 with 3.
    for (std::size_t at = 0; at + 1 < be.size(); at += 2) {
      std::swap(be[at], be[at + 1]);
    }
    EXPECT_EQ(DecodeUtf16Replacing(be, TTextEncoding::Utf16Be), c.Utf8);
  }
}

TEST(TextDecoding, EachEncodingReadsToTheSameText) {
  EXPECT_EQ(DecodeToUtf8(Utf8, TTextEncoding::Utf8), Utf8);
  EXPECT_EQ(DecodeToUtf8(Utf16Le, TTextEncoding::Utf16Le), Utf8);
  EXPECT_EQ(DecodeToUtf8(Utf16Be, TTextEncoding::Utf16Be), Utf8);
  EXPECT_EQ(DecodeToUtf8(ShiftJis, TTextEncoding::ShiftJis), Utf8);
  // Detection: UTF-8 when it is valid UTF-8, else Shift_JIS.
  EXPECT_EQ(DecodeToUtf8(Utf8, TTextEncoding::Auto), Utf8);
  // 83 cannot begin a UTF-8 character, so the detection falls through to Shift_JIS.
  EXPECT_EQ(DecodeToUtf8(ShiftJis, TTextEncoding::Auto), Utf8);
  // A character beyond U+FFFF comes as a surrogate pair.
  EXPECT_EQ(DecodeToUtf8(std::string("\x3D\xD8\x00\xDE", 4), TTextEncoding::Utf16Le),
            "\xF0\x9F\x98\x80");
}

TEST(TextDecoding, BytesThatAreNotTextInTheEncodingAreRefused) {
  EXPECT_EQ(DecodeToUtf8(ShiftJis, TTextEncoding::Utf8), std::nullopt);
  EXPECT_EQ(DecodeToUtf8("\xC0\xAF", TTextEncoding::Utf8), std::nullopt);  // overlong
  EXPECT_EQ(DecodeToUtf8(std::string("\x3D\xD8", 2), TTextEncoding::Utf16Le),
            std::nullopt);                                                     // lone surrogate
  EXPECT_EQ(DecodeToUtf8("abc", TTextEncoding::Utf16Le), std::nullopt);        // odd length
  EXPECT_EQ(DecodeToUtf8("\x85\x40", TTextEncoding::ShiftJis), std::nullopt);  // undefined pair
  // Auto has no last resort: bytes that are neither UTF-8 nor Shift_JIS are refused as well.
  EXPECT_EQ(DecodeToUtf8("\xA0\xFD\xFF", TTextEncoding::Auto), std::nullopt);
}

TEST(TextDecoding, NamesOfEncodings) {
  EXPECT_EQ(ParseTextEncoding("UTF-8"), TTextEncoding::Utf8);
  // Without a stated byte order the name means little-endian.
  EXPECT_EQ(ParseTextEncoding("utf-16"), TTextEncoding::Utf16Le);
  EXPECT_EQ(ParseTextEncoding("Shift_JIS"), TTextEncoding::ShiftJis);
  EXPECT_EQ(ParseTextEncoding("cp932"), TTextEncoding::ShiftJis);
  EXPECT_EQ(ParseTextEncoding("auto"), TTextEncoding::Auto);
  EXPECT_EQ(ParseTextEncoding("latin1"), std::nullopt);
  // The name written for an encoding must parse back to the same value.
  for (TTextEncoding e : {TTextEncoding::Auto, TTextEncoding::Utf8, TTextEncoding::Utf16Le,
                          TTextEncoding::Utf16Be, TTextEncoding::ShiftJis}) {
    EXPECT_EQ(ParseTextEncoding(TextEncodingName(e)), e);
  }
}

}  // namespace
}  // namespace ww
