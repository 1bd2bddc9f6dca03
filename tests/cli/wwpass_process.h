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
};

// Runs the built wwpass with `arguments`, `input` on its standard input, and waits for it.
TWwpassRun RunWwpass(const std::vector<std::string>& arguments, std::string_view input = {},
                     TRedirection redirection = {});

}  // namespace ww::test
