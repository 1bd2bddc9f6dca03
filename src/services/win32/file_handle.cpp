/*
 * Writes a buffer to a file handle piece by piece until none is left.
 */
#include "services/win32/file_handle.h"

#include <algorithm>

namespace ww {

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // One WriteFile takes less than 4 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
      return false;
    // A short write resumes at its first unwritten byte.
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace ww
