#pragma once

#include <string>
#include <string_view>

namespace ww {

// The program holds its texts and paths in UTF-8; Windows takes them in UTF-16 through its W
// functions, whatever the user's code page. Text that is not UTF-8 gives U+FFFD where it breaks.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace ww
