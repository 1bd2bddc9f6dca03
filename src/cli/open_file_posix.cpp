/*
 * Opens the path's bytes as they stand, in binary mode.
 */
#include "cli/open_file.h"

namespace ww {

std::FILE* OpenToRead(const std::string& path) {
  return std::fopen(path.c_str(), "rb");
}

}  // namespace ww
