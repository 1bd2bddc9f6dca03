#pragma once

#include <string>
#include <string_view>

namespace ww {

// UTF-8 and Windows' UTF-16, both ways; what is not a character on one side becomes U+FFFD on
// the other. Windows alone.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace ww
