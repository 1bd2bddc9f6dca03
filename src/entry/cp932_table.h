#pragma once

#include <string>
#include <string_view>

namespace ww {

// The conversions of sjis.h done with tables that the build generates from the system's iconv,
// for a C library without a CP932 converter (WebAssembly). They give the same bytes as iconv.
std::string Utf8ToSjisByTable(std::string_view utf8);
std::string SjisToUtf8ByTable(std::string_view sjis);

}  // namespace ww
