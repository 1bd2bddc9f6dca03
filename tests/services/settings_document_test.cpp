/*
 * Pins down how settings text is parsed, searched and changed in memory, without touching a file.
 * Lookups and conversions run through tables in which a row stands for one rule, while writes are
 * compared with the whole resulting text. Parse turns text into a document, and two tests feed the
 * text of one document into another to show that what was written can be read again.
 */
#include "services/settings_document.h"

#include <optional>

#include <gtest/gtest.h>

#include "services/settings_integer.h"

namespace ww {
namespace {

TSettingsDocument Parse(std::string_view text) {
  TSettingsDocument document;
  document.SetText(text);
  return document;
}

// Differs from the values in the tables, so a fallback can be told apart from an entry that exists
// but is empty.
constexpr std::string_view DefaultValue = "<default>";

// ASCII letters match in either case; otherwise names must agree byte for byte, blanks included.
// The search stays in the first section of that name and takes its first matching key, so a key
// that stands only in a second like-named section counts as missing. The second byte of a
// Shift_JIS character may equal an ASCII letter, as 0x41 does, and must not be folded to 0x61.
TEST(SettingsDocumentRead, LookupRules) {
  // Rows with a NUL give an explicit length, because a view made from the bare literal would end
  // at the first NUL. One literal is split after \0 since \02 would be read as a single octal
  // escape.
  const struct {
    std::string_view Name, File, Section, Key, Expected;
  } cases[] = {
      {"exact", "[OPTION]\r\nRT_FABRICATION=0\r\n", "OPTION", "RT_FABRICATION", "0"},
      {"section and key in lower case", "[option]\r\nrt_fabrication=0\r\n", "OPTION",
       "RT_FABRICATION", "0"},
      {"blank before =", "[POSITION]\r\nFORM_X =5\r\n", "POSITION", "FORM_X", DefaultValue},
      {"blank after = stays in the value", "[POSITION]\r\nFORM_X= 5\r\n", "POSITION", "FORM_X",
       " 5"},
      {"leading blank in the key", "[POSITION]\r\n FORM_X=5\r\n", "POSITION", "FORM_X",
       DefaultValue},
      {"first of two like-named sections", "[A]\r\nK=1\r\n[a]\r\nK=2\r\n", "A", "K", "1"},
      {"key only in the second like-named section", "[A]\r\nX=1\r\n[A]\r\nK=2\r\n", "A", "K",
       DefaultValue},
      {"first of two like-named keys", "[A]\r\nK=1\r\nk=2\r\n", "A", "K", "1"},
      {"line before the first header", "K=1\r\n[A]\r\n", "A", "K", DefaultValue},
      {"comment line", "[A]\r\n;K=1\r\n", "A", ";K", DefaultValue},
      {"empty value is not the default", "[A]\r\nK=\r\n", "A", "K", ""},
      {"value keeps a later =", "[A]\r\nK=a=b\r\n", "A", "K", "a=b"},
      {"line without = is no entry", "[A]\r\nK\r\nK=1\r\n", "A", "K", "1"},
      {"CR, LF and CR LF all end lines", "[A]\rK=1\nL=2\r\nM=3", "A", "M", "3"},
      {"lone CR ends a line", "[A]\rK=1\rL=2", "A", "K", "1"},
      {"value after a NUL survives", std::string_view("[A]\nK=1\0\nL=2\n", 14), "A", "L", "2"},
      {"value before a NUL", std::string_view("[A]\nK=12\0\n", 10), "A", "K", "12"},
      {"NUL inside a value is skipped",
       std::string_view("[A]\nK=1\0"
                        "2\n",
                        10),
       "A", "K", "12"},
      {"NUL inside a key is skipped", std::string_view("[A]\nK\0K=3\n", 10), "A", "KK", "3"},
      {"section after a NUL line", std::string_view("[A]\n\0\n[B]\nK=4\n", 14), "B", "K", "4"},
      {"header name is not trimmed", "[ A ]\r\nK=1\r\n", "A", "K", DefaultValue},
      {"header name with blanks found as written", "[ A ]\r\nK=1\r\n", " A ", "K", "1"},
      {"empty section name", "[]\r\nK=1\r\n", "", "K", "1"},
      {"missing section", "[A]\r\nK=1\r\n", "B", "K", DefaultValue},
      {"header-like line inside brackets", "[A]x\r\nK=1\r\n", "A", "K", DefaultValue},
      {"Shift_JIS second byte is not folded", "[\x83\x41]\r\nK=1\r\n", "\x83\x61", "K",
       DefaultValue},
      {"Shift_JIS name found as written", "[\x83\x41]\r\nK=1\r\n", "\x83\x41", "K", "1"},
      {"Shift_JIS value bytes unchanged", "[A]\r\nK=\x83\x41\x81\x40\r\n", "A", "K",
       "\x83\x41\x81\x40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Parse(c.File).ReadString(c.Section, c.Key, DefaultValue), c.Expected);
  }
}

// Decimal numbers may have leading spaces and a sign; the 0x form allows neither. Hexadecimal
// covers the full 32 bits and is taken as two's complement, so 0xFFFFFFFF is -1, while 0x100000000
// needs a 33rd bit and gives no value. Leading zeros do not count against the width: the nine
// digits of 0x000000010 still give 16.
TEST(SettingsInteger, ConversionRules) {
  const struct {
    std::string_view Value;
    std::optional<std::int32_t> Expected;
  } cases[] = {
      {"0", 0},
      {"123456", 123456},
      {"-1", -1},
      {"+7", 7},
      {"   12", 12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"0x20", 32},
      {"0X1f", 31},
      {"0x7", 7},
      {"0xFFFFFFFF", -1},
      {"0x000000010", 16},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"0xG", std::nullopt},
      {"0x-1", std::nullopt},
      {"0x100000000", std::nullopt},
      {" 0x20", std::nullopt},
      {"$20", std::nullopt},
      {"x20", std::nullopt},
      {"12 ", std::nullopt},
      {"1 2", std::nullopt},
      {"- 5", std::nullopt},
      {"+-5", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"1e3", std::nullopt},
      {"\t5", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
  };
  for (const auto& c : cases) {
    // PrintToString quotes and escapes the value, which makes blanks, the tab and the empty string
    // visible in a failure message.
    SCOPED_TRACE(testing::PrintToString(std::string(c.Value)));
    EXPECT_EQ(ParseSettingsInteger(c.Value), c.Expected);
  }
}

TEST(SettingsDocumentRead, IntegersAndBooleansFallBackToTheDefault) {
  const TSettingsDocument document =
      Parse("[P]\r\nFORM_X=0x20\r\nBAD=abc\r\nEMPTY=\r\nON=2\r\nOFF=0\r\nNEG=-1\r\nBLANK = 1\r\n");
  // 306 does not occur in the text, so that result can come from nowhere but the default. Text
  // that is no number is treated like a missing key.
  EXPECT_EQ(document.ReadInteger("P", "FORM_X", 306), 32);
  EXPECT_EQ(document.ReadInteger("P", "BAD", 306), 306);
  EXPECT_EQ(document.ReadInteger("P", "EMPTY", 306), 306);
  EXPECT_EQ(document.ReadInteger("P", "MISSING", 306), 306);
  EXPECT_EQ(document.ReadInteger("Q", "FORM_X", 306), 306);

  // Any number other than 0 reads as true, here 2 and -1. BAD is tried with both defaults to show
  // that the result follows the default. BLANK is not found because its key in the text ends in a
  // blank.
  const struct {
    std::string_view Key;
    bool DefaultValue, Expected;
  } cases[] = {
      {"ON", false, true},     {"OFF", true, false},    {"NEG", false, true},
      {"BAD", true, true},     {"BAD", false, false},   {"EMPTY", true, true},
      {"BLANK", false, false}, {"MISSING", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Key << " default " << c.DefaultValue);
    EXPECT_EQ(document.ReadBool("P", c.Key, c.DefaultValue), c.Expected);
  }
}

TEST(SettingsDocumentWrite, FromNothingSectionsInOrderWithEmptyLineAfterEach) {
  TSettingsDocument document;
  document.WriteInteger("VERSION", "LAST", 4);
  document.WriteInteger("POSITION", "FORM_X", 306);
  document.WriteInteger("POSITION", "FORM_Y", -20);
  document.WriteBool("OPTION", "RT_FABRICATION", true);
  document.WriteBool("ANALYSIS", "KEY_GOEMON", false);
  document.WriteString("ANALYSIS", "BULLET", "\x82\x50");
  document.WriteInteger("ANALYSIS", "ENCRYPTION", -1);

  // Sections and keys stand in the order of their first write; later writes to POSITION and
  // ANALYSIS join the section already there. Booleans are stored as 1 and 0.
  EXPECT_EQ(document.Text(),
            "[VERSION]\r\nLAST=4\r\n\r\n"
            "[POSITION]\r\nFORM_X=306\r\nFORM_Y=-20\r\n\r\n"
            "[OPTION]\r\nRT_FABRICATION=1\r\n\r\n"
            "[ANALYSIS]\r\nKEY_GOEMON=0\r\nBULLET=\x82\x50\r\nENCRYPTION=-1\r\n\r\n");
  EXPECT_EQ(TSettingsDocument().Text(), "");
}

TEST(SettingsDocumentWrite, HandEditedFileKeepsWhatTheProgramDoesNotUse) {
  TSettingsDocument document = Parse(
      "; written by hand\n"
      "STRAY=1\n"
      "[option]\n"
      "A=1\n"
      "\n"
      "rt_fabrication=0\n"
      "B=2\n"
      "[USER]\n"
      "NOTE=keep me\n"
      "[POSITION]\n"
      "FORM_X = 5\n"
      "[Option]\n"
      "RT_FABRICATION=1\n");
  // Confirms the starting value: the 0 in the first [option] counts, not the 1 in the later
  // [Option].
  ASSERT_FALSE(document.ReadBool("OPTION", "RT_FABRICATION", true));

  document.WriteBool("OPTION", "RT_FABRICATION", true);
  document.WriteInteger("POSITION", "FORM_X", 306);
  document.WriteString("ANALYSIS", "BULLET", "0");

  // The entry is replaced in its place between A and B and takes the spelling of the write, while
  // the header keeps its own. Lines before the first header and empty lines inside a section are
  // dropped. "FORM_X = 5" has the key "FORM_X " with a blank, so writing FORM_X adds a second line
  // instead of changing that one.
  EXPECT_EQ(document.Text(),
            "[option]\r\nA=1\r\nRT_FABRICATION=1\r\nB=2\r\n\r\n"
            "[USER]\r\nNOTE=keep me\r\n\r\n"
            "[POSITION]\r\nFORM_X = 5\r\nFORM_X=306\r\n\r\n"
            "[Option]\r\nRT_FABRICATION=1\r\n\r\n"
            "[ANALYSIS]\r\nBULLET=0\r\n\r\n");
}

TEST(SettingsDocumentWrite, WrittenValuesReadBack) {
  TSettingsDocument document = Parse("[A]\r\nK=old\r\n");
  document.WriteString("a", "k", "");
  document.WriteInteger("A", "N", -2147483647 - 1);
  document.WriteBool("A", "B", true);

  const TSettingsDocument reread = Parse(document.Text());
  EXPECT_EQ(reread.ReadString("A", "K", DefaultValue), "");
  EXPECT_EQ(reread.ReadInteger("A", "N", 0), -2147483647 - 1);
  EXPECT_TRUE(reread.ReadBool("A", "B", false));
  // Parsing the written text and writing it out again must change nothing, or a file would drift
  // with each save.
  EXPECT_EQ(reread.Text(), document.Text());
}

TEST(SettingsDocumentRead, HugeAndBinaryTextsAreReadWhole) {
  std::string oneLine = "[A]\r\nK=" + std::string(32u << 20, 'x');
  std::string manyLines = "[A]\n";
  for (int i = 0; i < 2'000'000; ++i)
    manyLines += "a=b\n";
  manyLines += "K=last\n";
  std::string binary(16u << 20, '\0');
  std::uint32_t state = 12345;
  for (char& byte : binary) {
    // The fixed seed gives the same bytes on each run, and unsigned overflow wraps by definition.
    // The byte is taken from bit 16 upwards because the low bits of such a generator repeat after
    // short periods.
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>((state >> 16) | 1);  // no NUL, so all of it is read
  }
  // Forcing the lowest bit also rules out LF, which is 10, but not CR, which is 13, nor brackets.
  // The leading line break ends whatever line the binary part left open, so that [A] is a header
  // of its own.
  binary += "\n[A]\nK=found\n";
  const struct {
    std::string_view Name;
    // A reference, so the table does not copy texts of many megabytes; the strings above outlive
    // it.
    const std::string& Text;
    std::size_t ValueSize;
  } cases[] = {
      {"32 MB without a line break", oneLine, 32u << 20},
      {"two million short lines", manyLines, 4},
      {"16 MB of binary", binary, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSettingsDocument document = Parse(c.Text);
    EXPECT_EQ(document.ReadString("A", "K", "").size(), c.ValueSize);
    document.WriteString("A", "K", "new");
    EXPECT_EQ(Parse(document.Text()).ReadString("A", "K", ""), "new");
  }
}

}  // namespace
}  // namespace ww
