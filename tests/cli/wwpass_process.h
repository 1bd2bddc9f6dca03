#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ww::test {

struct TWwpassRun {
  int Status = -1;  // exit status, or -1 when the program did not exit normally
  std::string Out;
  std::string Err;
};

// Files to connect instead of the captured ones; Out stays empty when Stdout is given.
struct TRedirection {
  const char* Stdin = nullptr;
  const char* Stdout = nullptr;
  // Sends SIGINT, as Ctrl-C does, once the program has written something.
  bool InterruptOnceWritten = false;
  // A guard against a program that would never end: killed after this long (0: never). The
  // test then sees Status -1.
  int GiveUpAfterSeconds = 0;
};

// Runs the built wwpass with `arguments`, `input` on its standard input, and waits for it.
TWwpassRun RunWwpass(const std::vector<std::string>& arguments, std::string_view input = {},
                     TRedirection redirection = {});

}  // namespace ww::test
