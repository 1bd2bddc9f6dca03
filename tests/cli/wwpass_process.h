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

// Runs the built wwpass with `arguments`, `input` on its standard input, and waits for it.
// Standard output goes to `outputPath` when one is given (Out then stays empty).
TWwpassRun RunWwpass(const std::vector<std::string>& arguments, std::string_view input = {},
                     const char* outputPath = nullptr);

}  // namespace ww::test
