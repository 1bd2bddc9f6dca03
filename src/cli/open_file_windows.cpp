#include <cstdio>

#include "cli/open_file.h"
#include "cli/wide_text.h"

namespace ww {

// fopen would take the name in the ANSI code page, where most Japanese names do not exist.
std::FILE* OpenToRead(const std::string& path) {
  return _wfopen(WideFromUtf8(path).c_str(), L"rb");
}

}  // namespace ww
