#pragma once

#include <string>
#include <vector>

#include "support/process.h"

namespace ww::test {

// An Xvfb of the test's own: the server picks a free display number itself (-displayfd), so
// that no test meets another's server or the user's display.
struct TPrivateXvfb {
  TChild Server;
  int Display = -1;
};

// Starts Xvfb with `options` after the display-number pipe; throws when it does not start.
TPrivateXvfb StartPrivateXvfb(const std::vector<std::string>& options);

}  // namespace ww::test
