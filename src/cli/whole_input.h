#pragma once

#include <cstdio>
#include <string>

namespace ww {

// Every byte of the file at `path`, or of `in` when `path` is "-". Throws std::runtime_error
// naming the file and the system's reason when it cannot be opened or read.
std::string ReadWholeInput(const std::string& path, std::FILE* in);

}  // namespace ww
