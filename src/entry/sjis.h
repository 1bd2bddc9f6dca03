#pragma once

#include <string>
#include <string_view>

namespace ww {

// UTF-8 to Shift_JIS (code page 932). A character without a Shift_JIS form, and any
// byte that is not valid UTF-8, becomes "？" (81 48).
std::string Utf8ToSjis(std::string_view utf8);
// Shift_JIS (code page 932) to UTF-8; an undecodable byte becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

}  // namespace ww
