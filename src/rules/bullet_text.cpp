#include "rules/bullet_text.h"

#include <charconv>
#include <optional>
#include <string>

namespace ww {
namespace {

// Blanks that may stand before the number: space and tab. Blanks after it make the text
// unreadable, as the count conversion of the field has always done.
constexpr std::string_view LeadingBlanks = " \t";

bool IsControl(unsigned char c) {
  return c < 32 || c == 127;
}

// Reads "[blanks][+|-]digits" as a signed 32-bit count. Decimal only: the field accepts
// nothing but digits, so a user who pastes "0x10", "x10" or "$10" would not expect sixteen
// bullets; such text is unreadable like any other and becomes 0.
std::optional<std::int32_t> ParseBulletCount(std::string_view text) {
  const std::size_t start = text.find_first_not_of(LeadingBlanks);
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view number = text.substr(start);
  const bool negative = number.front() == '-';
  if (negative || number.front() == '+') {
    number.remove_prefix(1);
  }
  // from_chars would take a second sign after '+', and the digits must be all that is left.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // Parse with the sign so that -2147483648 still fits.
  const std::string_view signedNumber = negative ? text.substr(start) : number;
  std::int32_t value = 0;
  const char* end = signedNumber.data() + signedNumber.size();
  const auto [ptr, error] = std::from_chars(signedNumber.data(), end, value);
  if (error != std::errc{} || ptr != end) {
    return std::nullopt;  // outside the signed 32-bit range
  }
  return value;
}

}  // namespace

char FilterKey(char key, std::string_view allowed, bool allowControl) {
  if (allowControl && IsControl(static_cast<unsigned char>(key))) {
    return key;
  }
  return allowed.find(key) != std::string_view::npos ? key : '\0';
}

TBulletNormalization NormalizeBulletText(std::string_view text) {
  TBulletNormalization result;
  result.WasEmpty = text.empty();
  result.Text = std::to_string(ParseBulletCount(text).value_or(0));
  return result;
}

std::int32_t BulletValue(std::string_view normalizedText) {
  return ParseBulletCount(normalizedText).value_or(0);
}

}  // namespace ww
