/*
 * Checks how command-line text turns into a field setting or a bullet count, and which texts are
 * refused with TUsageError. ParseFieldArgument yields a flag with its value, BulletFromArgument a
 * plain number. The tests walk tables of inputs and name the current row with SCOPED_TRACE.
 */
#include "cli/field_argument.h"

#include <string>

#include <gtest/gtest.h>

#include "cli/usage_error.h"

namespace ww {
namespace {

TEST(ParseFieldArgument, NameWithOptionalZeroOrOne) {
  struct TCase {
    const char* Argument;
    TFlag Flag;
    bool Value;
  };
  // A bare name means true, and letter case does not matter.
  for (const TCase& c : {TCase{"PARTY_FUMA", TFlag::PARTY_FUMA, true},
                         TCase{"party_fuma=1", TFlag::PARTY_FUMA, true},
                         TCase{"Key_DeleteObject=0", TFlag::KEY_DELETEOBJECT, false},
                         TCase{"UNKNOWN_3", TFlag::UNKNOWN_3, true}}) {
    SCOPED_TRACE(c.Argument);
    const TFieldSetting setting = ParseFieldArgument(c.Argument);
    EXPECT_EQ(setting.Flag, c.Flag);
    EXPECT_EQ(setting.Value, c.Value);
  }
}

TEST(ParseFieldArgument, RefusesUnknownFieldsAndValues) {
  // BULLET is refused because it is no flag. The value must be exactly 0 or 1, and a leading space
  // is not trimmed.
  for (const char* argument : {"", "=1", "PARTY", "PARTY_FUMA=", "PARTY_FUMA=2", "PARTY_FUMA=true",
                               "PARTY_FUMA=1=1", "BULLET", "encryption=1", " PARTY_FUMA"}) {
    SCOPED_TRACE(argument);
    EXPECT_THROW(ParseFieldArgument(argument), TUsageError);
  }
}

TEST(BulletFromArgument, NormalizesLikeTheBulletField) {
  struct TCase {
    const char* Text;
    std::int32_t Value;
  };
  // The literal 2147483648 does not fit a 32-bit int, hence -2147483647 - 1.
  for (const TCase& c : {TCase{"0012", 12}, TCase{"0000", 0}, TCase{"", 0}, TCase{" 7", 7},
                         TCase{"-5", -5}, TCase{"+0", 0}, TCase{"123456", 123456},
                         TCase{"2147483647", 2147483647}, TCase{"-2147483648", -2147483647 - 1}}) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(BulletFromArgument(c.Text), c.Value);
  }
}

// The field would quietly make these "0"; on a command line that hides a typing mistake.
TEST(BulletFromArgument, RefusesTextThatIsNoNumber) {
  // A leading space is accepted above (" 7" is 7), but a trailing one is refused.
  for (const char* text : {"abc", "12a", "7 ", " ", "-", "0x10", "99999999999", "１２"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(BulletFromArgument(text), TUsageError);
  }
}

}  // namespace
}  // namespace ww
