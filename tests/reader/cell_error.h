#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "codec/letters.h"
#include "reader/picture.h"

namespace ww {

// How far found cells lie from the true ones: the mean distance of their corners, in game
// pixels of the true cells (an eighth of a tile's side).
inline double CellError(const std::array<TQuad, PasswordLength>& found,
                        const std::array<TQuad, PasswordLength>& truth) {
  double distance = 0;
  double side = 0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (std::size_t c = 0; c < 4; ++c) {
      distance += std::hypot(found[i][c].X - truth[i][c].X, found[i][c].Y - truth[i][c].Y);
      const TPoint& next = truth[i][(c + 1) % 4];
      side += std::hypot(next.X - truth[i][c].X, next.Y - truth[i][c].Y);
    }
  }
  const double gamePixel = side / (4.0 * static_cast<double>(found.size())) / 8.0;
  return distance / (4.0 * static_cast<double>(found.size())) / gamePixel;
}

}  // namespace ww
