/*
 * Converts the text of a settings value to a signed 32-bit number by one of two routes, chosen by
 * its prefix. Both end in ParseWhole, which rejects leftovers and overflow, so a value converts
 * completely or not at all.
 */
#include "services/settings_integer.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace ww {
namespace {

bool IsHexNotation(std::string_view value) {
  return value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
}

// from_chars alone would accept a partial number and take no '+'; the whole text must be
// the number.
template <typename Number>
std::optional<Number> ParseWhole(std::string_view digits, int base) {
  Number number{};
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number, base);
  if (error != std::errc() || stop != end)
    return std::nullopt;
  return number;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.front() == '+' || digits.front() == '-')
    return std::nullopt;
  // Parsed unsigned, since "FFFFFFFF" is beyond the signed range; the cast below then turns it
  // into -1.
  const auto bits = ParseWhole<std::uint32_t>(digits, 16);
  if (!bits)
    return std::nullopt;
  return static_cast<std::int32_t>(*bits);
}

std::optional<std::int32_t> ParseDecimal(std::string_view value) {
  // Skips spaces but not tabs. For a text of spaces alone the search gives npos, which min turns
  // into the whole length, leaving an empty value.
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  const bool plus = !value.empty() && value.front() == '+';
  if (plus)
    value.remove_prefix(1);
  // A second sign ("+-5") is not a number.
  if (value.empty() || (plus && value.front() == '-'))
    return std::nullopt;
  return ParseWhole<std::int32_t>(value, 10);
}

}  // namespace

std::optional<std::int32_t> ParseSettingsInteger(std::string_view value) {
  // A bare "0x" is too short for this route and fails as a decimal at the "x".
  if (IsHexNotation(value))
    return ParseHex(value.substr(2));
  return ParseDecimal(value);
}

}  // namespace ww
