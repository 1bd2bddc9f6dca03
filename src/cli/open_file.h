#pragma once

#include <cstdio>
#include <string>

namespace ww {

// Opens a file for reading its bytes, by a name given in UTF-8 (on Windows any name, whatever
// the code page); null with errno set when it cannot be opened.
std::FILE* OpenToRead(const std::string& path);

}  // namespace ww
