/*
 * Checks how bullet text becomes a number, first key by key and then as a whole string. A key
 * filter decides what may enter, the normalization turns the text into a decimal that fits 32
 * bits, and the reading function must agree with that decimal. The tests are tables of inputs and
 * results, so a new edge case is one more row.
 */
#include "rules/bullet_text.h"

#include <string>

#include <gtest/gtest.h>

namespace ww {
namespace {

// A swallowed key comes back as '\0'. Control characters, 0x7F among them, pass when AllowControl
// is set; bytes from 0x80 up do not, although a signed char makes them negative and so less than '
// '.
TEST(FilterKey, LetsDigitsAndControlKeysThroughAndSwallowsTheRest) {
  struct TCase {
    char Key;
    bool AllowControl;
    bool Kept;
  };
  const TCase cases[] = {
      {'0', true, true},
      {'9', true, true},
      {'5', false, true},
      {'a', true, false},
      {'-', true, false},
      {'.', true, false},
      {' ', true, false},  // a blank is no control
                           // character
      {'\b', true, true},
      {'\b', false, false},  // Backspace
      {'\x16', true, true},
      {'\x03', true, true},  // Ctrl+V, Ctrl+C
      {'\x1F', true, true},
      {'\x7F', true, true},
      {'\x7F', false, false},
      {'\0', true, true},
      {'\x82', true, false},  // lead byte of a full-width digit
      {'\xB1', true, false},
      {'\xFF', true, false},
  };
  for (const TCase& c : cases) {
    // The detour through unsigned char prints '\xB1' as 177; a signed char would give -79.
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(static_cast<unsigned char>(c.Key))
                                    << " control " << c.AllowControl);
    EXPECT_EQ(FilterKey(c.Key, BulletKeys, c.AllowControl), c.Kept ? c.Key : '\0');
  }
}

TEST(FilterKey, HighBytesStayWhenAllowed) {
  EXPECT_EQ(FilterKey('\xB1', "\xB1", false), '\xB1');
  EXPECT_EQ(FilterKey('a', "", true), '\0');
}

// Text that cannot be read as a whole gives "0", so "12a" yields 0 and not 12. The range is that
// of 32 bits: 2147483647 stays, 2147483648 becomes 0. WasEmpty tells "" from other text that also
// ends as "0", a lone blank included.
TEST(NormalizeBulletText, GivesAPlainDecimalOrZero) {
  struct TCase {
    // A std::string can hold the embedded NUL of the last row; made from a bare literal it would
    // end after "1".
    std::string Text;
    std::string Normalized;
    bool WasEmpty;
  };
  const TCase cases[] = {
      {"", "0", true},
      {"0", "0", false},
      {"0012", "12", false},
      {"0000", "0", false},
      {"12a", "0", false},
      {"-5", "-5", false},
      {"-0", "0", false},
      {"+12", "12", false},
      {" 7", "7", false},
      {"\t 7", "7", false},
      {"7 ", "0", false},
      {"1 2", "0", false},
      {"\n7", "0", false},  // only space and tab are blanks
      {" ", "0", false},
      {"-", "0", false},
      {"+", "0", false},
      {"--5", "0", false},
      {"+-5", "0", false},
      {"- 5", "0", false},
      {"123456", "123456", false},
      {"abc", "0", false},
      {"99999999999", "0", false},
      {"2147483647", "2147483647", false},
      {"2147483648", "0", false},
      {"-2147483648", "-2147483648", false},
      {"-2147483649", "0", false},
      {"000000000000002147483647", "2147483647", false},
      // Decimal only: hexadecimal forms are unreadable.
      {"0x10", "0", false},
      {"x10", "0", false},
      {"$10", "0", false},
      {"1e3", "0", false},
      {"\xEF\xBC\x91\xEF\xBC\x92", "0", false},  // full-width "１２"
      {std::string("1\0", 2), "0", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("text \"" + c.Text + "\"");
    const TBulletNormalization result = NormalizeBulletText(c.Text);
    EXPECT_EQ(result.Text, c.Normalized);
    EXPECT_EQ(result.WasEmpty, c.WasEmpty);
    EXPECT_EQ(BulletValue(result.Text), std::stol(c.Normalized));
    // Normalizing again changes nothing.
    EXPECT_EQ(NormalizeBulletText(result.Text).Text, result.Text);
  }
}

TEST(BulletValue, ReadsTheSameFormsAsTheNormalization) {
  EXPECT_EQ(BulletValue("1023"), 1023);
  EXPECT_EQ(BulletValue(" -5"), -5);
  EXPECT_EQ(BulletValue("12a"), 0);
  EXPECT_EQ(BulletValue(""), 0);
}

}  // namespace
}  // namespace ww
