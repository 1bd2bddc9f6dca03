#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "codec/letters.h"
#include "reader/picture.h"

namespace ww {

// One way the 14 letters may lie in the picture.
struct TCellHypothesis {
  std::array<TQuad, PasswordLength> Cells{};  // position 1 first
  TQuad Frame{};                              // around all 14 tiles, along the text's direction
  float Prior = 0;  // how well the letters keep to their grid; higher is likelier
  // Natural log-likelihood taken off a reading of these cells for what the layout makes
  // unlikely (gaps within a row that do not part the groups of 5, 5 and 4).
  float Penalty = 0;
};

// The ways that 14 letters of a password screen can be found in the picture, at most `limit`:
// runs of letters at one pitch, in one row or in rows one under the other, together exactly 14
// (other text on the screen makes other counts), or a run of 15 or 16 less its ends. The
// picture is read several ways (as it is and at half its size, with frames taken apart, ...)
// and the ways take turns, each likeliest first, for the checksum to choose among. None when
// nothing in the picture is letters standing in rows.
std::vector<TCellHypothesis> LocatePassword(const TPicture& picture, std::size_t limit);

}  // namespace ww
