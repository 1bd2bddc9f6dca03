// wwpass.exe: the arguments arrive in UTF-16 (the ANSI code page would turn Japanese into
// question marks) and the standard streams are made to pass bytes as they do on Linux.
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>

#include "cli/wide_text.h"
#include "cli/wwpass_main.h"

namespace {

bool IsConsole(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Text that stdio writes to a console (help, errors, progress) goes as UTF-8 in whole blocks:
// written a byte at a time, a console shows each byte of a character as a character of its own.
// The console's code page is the user's again when wwpass ends.
class TConsoleOutput {
 public:
  TConsoleOutput() {
    const bool console = IsConsole(stdout) || IsConsole(stderr);
    if (console) {
      previous_ = GetConsoleOutputCP();
      SetConsoleOutputCP(CP_UTF8);
    }
    for (std::FILE* stream : {stdout, stderr}) {
      if (IsConsole(stream)) {
        std::setvbuf(stream, nullptr, _IOFBF, 1U << 16U);
      }
    }
  }
  ~TConsoleOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (previous_ != 0) {
      SetConsoleOutputCP(previous_);
    }
  }
  TConsoleOutput(const TConsoleOutput&) = delete;
  TConsoleOutput& operator=(const TConsoleOutput&) = delete;

 private:
  UINT previous_ = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // No LF becomes CR LF on the way out, and no CR LF becomes LF (nor Ctrl-Z the end) on the way
  // in: the bytes are Linux's.
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    _setmode(_fileno(stream), _O_BINARY);
  }
  const TConsoleOutput console;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(ww::Utf8FromWide(argv[i]));
  }
  return ww::WwpassMain(arguments);
}
