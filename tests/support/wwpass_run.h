#pragma once

// Runs the built wwpass; the test program names it with the definition WWPASS_PATH.

#include <string>
#include <vector>

#include "support/process.h"

namespace ww::test {

inline TRunResult RunWwpass(std::vector<std::string> arguments, const TRunOptions& options = {}) {
  arguments.insert(arguments.begin(), WWPASS_PATH);
  return Run(arguments, options);
}

}  // namespace ww::test
