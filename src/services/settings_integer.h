#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ww {

// A settings value as an integer, or nothing when it does not convert:
// - longer than two characters and beginning "0x"/"0X": hexadecimal digits to the end, at
//   most 32 bits, taken as the bit pattern of a signed 32-bit number ("0xFFFFFFFF" is -1);
// - otherwise: leading blanks, an optional sign and decimal digits to the end, within the
//   signed 32-bit range.
// Other hexadecimal notations ("$1F", "x1F") and trailing blanks do not convert.
std::optional<std::int32_t> ParseSettingsInteger(std::string_view value);

}  // namespace ww
