#pragma once

#include <string>
#include <string_view>

namespace ww {

// The first byte of a two-byte character in Shift_JIS (code page 932).
constexpr bool IsSjisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// UTF-8 to Shift_JIS (code page 932). A character without a Shift_JIS form, and any
// ill-formed UTF-8 sequence, becomes "？" (81 48). Uses the system's iconv; throws
// std::system_error only when iconv has no CP932 converter at all.
std::string Utf8ToSjis(std::string_view utf8);
// Shift_JIS (code page 932) to UTF-8; an undecodable byte becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

}  // namespace ww
