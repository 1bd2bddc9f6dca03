#include <windows.h>

#include "services/platform_seams.h"
#include "services/win32/wide_text.h"

namespace ww {

std::string SystemExecutablePath() {
  // A path may be longer than MAX_PATH; a buffer the path fills whole may have been cut short,
  // and an unknown path is safer than a wrong one.
  std::wstring buffer(MAX_PATH, L'\0');
  while (buffer.size() <= 32768) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0)
      return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return Utf8FromWide(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

}  // namespace ww
