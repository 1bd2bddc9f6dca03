#pragma once

#include <array>

#include "codec/letters.h"
#include "reader/picture.h"

namespace ww {

// Pixels a side of each cell in a strip.
inline constexpr int StripCellSide = 16;

// The 14 cells straightened and side by side, position 1 at the left, StripCellSide pixels a
// cell, for showing what was read over each of them.
TPicture StripOfCells(const TPicture& picture, const std::array<TQuad, PasswordLength>& cells);

}  // namespace ww
