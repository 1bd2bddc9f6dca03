/*
 * Lays the password's cells out as one row of equal squares, each straightened on its own by
 * WarpQuad and copied into its slot.
 */
#include "reader/strip.h"

#include <algorithm>
#include <cstddef>

#include "reader/straighten_warp.h"

namespace ww {

TPicture StripOfCells(const TPicture& picture, const std::array<TQuad, PasswordLength>& cells) {
  TPicture strip;
  strip.Width = StripCellSide * PasswordLength;
  strip.Height = StripCellSide;
  // Filled with 0 first, so a cell that comes back empty leaves its slot black and the later ones
  // keep their places.
  strip.Gray.assign(static_cast<std::size_t>(strip.Width) * StripCellSide, 0);
  for (int i = 0; i < PasswordLength; ++i) {
    const TPicture cell =
        WarpQuad(picture, cells[static_cast<std::size_t>(i)], StripCellSide, StripCellSide);
    if (cell.Gray.empty()) {
      continue;
    }
    for (int y = 0; y < StripCellSide; ++y) {
      // Rows are a whole strip apart: row 1 of cell 2 starts at strip.Width + 32.
      std::copy_n(cell.Gray.begin() + static_cast<std::ptrdiff_t>(y) * StripCellSide, StripCellSide,
                  strip.Gray.begin() + static_cast<std::ptrdiff_t>(y) * strip.Width +
                      static_cast<std::ptrdiff_t>(i) * StripCellSide);
    }
  }
  return strip;
}

}  // namespace ww
