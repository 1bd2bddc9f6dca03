#pragma once

#include <string>
#include <string_view>

namespace ww {

// UTF-8 message text to the Shift_JIS bytes (code page 932) the log holds. A character
// without a Shift_JIS form, and any byte that is not valid UTF-8, becomes "？" (81 48).
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace ww
