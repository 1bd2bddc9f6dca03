#include <cerrno>
#include <climits>
#include <io.h>
#include <string>
#include <string_view>
#include <windows.h>

#include "cli/raw_output.h"
#include "cli/wide_text.h"

namespace ww {
namespace {

HANDLE ConsoleOf(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

// A console takes UTF-16, so that its code page does not matter; byte by byte it would show
// each byte of a character as a character of its own.
long long WriteToConsole(HANDLE console, const char* data, std::size_t size) {
  const std::wstring wide = WideFromUtf8(std::string_view(data, size));
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    const DWORD units = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1U << 15U));
    DWORD written = 0;
    if (WriteConsoleW(console, rest.data(), units, &written, nullptr) == 0 || written == 0) {
      errno = EIO;
      return -1;
    }
    rest.remove_prefix(written);
  }
  return static_cast<long long>(size);
}

}  // namespace

long long WriteSome(int fd, const char* data, std::size_t size) {
  if (HANDLE console = ConsoleOf(fd); console != nullptr) {
    return WriteToConsole(console, data, size);
  }
  return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

// Windows cannot ask a pipe whether it has room; a pipe whose reader left fails the write.
bool WritableNow(int /*fd*/) {
  return true;
}

std::size_t AtomicPipeBytes() {
  return 4096;
}

}  // namespace ww
