#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace ww {

// Every byte of the file at `path`, or of `in` when `path` is "-", when there are at most
// `maxBytes` of them. Throws std::runtime_error naming the file and the system's reason when
// it cannot be opened or read, and naming the limit when it holds more (reading stops there,
// so /dev/zero or an endless pipe ends the run at once).
std::string ReadWholeInput(const std::string& path, std::FILE* in, std::size_t maxBytes);

}  // namespace ww
