#pragma once

#include <cstdio>
#include <cstdlib>

namespace ww::fuzz {

// A broken invariant ends the run with its name, so that libFuzzer keeps the input.
inline void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace ww::fuzz
