/*
 * Builds a CLI11 validator that accepts a decimal whole number within two bounds and answers
 * anything else with one message.
 */
#include "cli/integer_option.h"

#include <charconv>

namespace ww {

CLI::Validator IntegerBetween(std::int64_t min, std::int64_t max, const std::string& expected) {
  const auto check = [min, max, expected](const std::string& text) {
    // Where `min` is 0 or more the minus sign stays among the digits, so even "-0" is refused.
    const bool sign = !text.empty() && text.front() == '-' && min < 0;
    const std::string_view digits = std::string_view(text).substr(sign ? 1 : 0);
    const bool onlyDigits =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too long for 64 bits leaves `value` at 0, which may lie within the bounds, so the
    // error code has to be tested too.
    const bool fits = onlyDigits && error == std::errc() && end == text.data() + text.size() &&
                      value >= min && value <= max;
    return fits ? std::string() : "'" + text + "' is not " + expected;
  };
  return {check, "", "IntegerBetween"};
}

}  // namespace ww
