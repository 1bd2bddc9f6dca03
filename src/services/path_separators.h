#pragma once

#include <string_view>

namespace ww {

// The characters that end a folder's name in a path: Windows takes either slash, while on
// POSIX systems a backslash is an ordinary character of a file name.
#ifdef _WIN32
inline constexpr std::string_view PathSeparators = "\\/";
#else
inline constexpr std::string_view PathSeparators = "/";
#endif

}  // namespace ww
