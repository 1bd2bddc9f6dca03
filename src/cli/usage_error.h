#pragma once

#include <stdexcept>

namespace ww {

// A command line that parses but cannot be carried out; wwpass then exits with ExitUsage.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ww
