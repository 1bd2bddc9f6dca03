#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

namespace ww::test {

struct TRun {
  int Status = -1;  // exit status, or -1 when the program did not exit by itself
  std::string Out;
  std::string Err;
};

// Runs the built wwpass with `arguments` and waits for it. With `interruptAfter` > 0, sends
// SIGINT once that many bytes of standard output have arrived, and reads on to the end.
TRun RunWwpass(const std::vector<std::string>& arguments, std::size_t interruptAfter = 0);

}  // namespace ww::test
