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
  int Rows = 0;     // how many rows the letters stand in
};

// The ways that 14 letters of a password screen can be found in the picture, likeliest first,
// at most `limit`: runs of letters at one pitch, in one row or in rows one under the other,
// together exactly 14 (other text on the screen makes other counts). None when nothing in the
// picture is letters standing in rows.
std::vector<TCellHypothesis> LocatePassword(const TPicture& picture, std::size_t limit);

}  // namespace ww
