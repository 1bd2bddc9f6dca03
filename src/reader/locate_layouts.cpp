/*
 * Lays five fixed arrangements of 14 square tiles into an upright rectangle and keeps those whose
 * tiles mostly hold ink. The ink mask is made once for the whole picture and shared by all the
 * arrangements. Several may pass; they come back in the order tried, unranked, and the list is
 * empty if none does.
 */
#include "reader/locate_layouts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "reader/locate_ink.h"

namespace ww {
namespace {

// A letter's tile is at least this much ink; at least this many of the 14 cells must be.
constexpr float LeastInk = 0.05F;
constexpr int LeastInkedCells = 11;

// A layout as the tile column of each letter and its row.
struct TLayout {
  int Columns = 0;  // tiles across, gaps counted
  int Rows = 0;
  int Column[PasswordLength] = {};
  int Row[PasswordLength] = {};
};

// Rows are packed from column 0, so a shorter row is aligned left: with {5, 5, 4}, letter 5 gets
// column 0 of row 1. The lengths must not add up to more than PasswordLength, the size of the
// arrays.
TLayout RowsOf(std::initializer_list<int> rowLengths) {
  TLayout layout;
  int letter = 0;
  for (const int length : rowLengths) {
    for (int i = 0; i < length; ++i) {
      layout.Column[letter] = i;
      layout.Row[letter] = layout.Rows;
      ++letter;
    }
    layout.Columns = std::max(layout.Columns, length);
    ++layout.Rows;
  }
  return layout;
}

TLayout GroupedRow() {
  TLayout layout;
  layout.Columns = PasswordLength + 2;
  layout.Rows = 1;
  for (int i = 0; i < PasswordLength; ++i) {
    // A tile is left empty after the fifth and the tenth letter: columns 0 to 4, 6 to 10 and 12 to
    // 15, which makes 16 across.
    layout.Column[i] = i + (i >= 5 ? 1 : 0) + (i >= 10 ? 1 : 0);
  }
  return layout;
}

// One byte per pixel, 1 for ink. When FindInk gives no ink the mask stays 0 and no layout passes.
std::vector<std::uint8_t> InkMask(const TPicture& picture) {
  std::vector<std::uint8_t> mask(picture.Gray.size(), 0);
  for (const TInkRun& run : FindInk(picture).Runs) {
    std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(run.Y) * picture.Width + run.X0,
                run.X1 - run.X0, std::uint8_t{1});
  }
  return mask;
}

bool HoldsLetters(const TPicture& picture, const std::vector<std::uint8_t>& mask,
                  const TCellHypothesis& laid) {
  if (mask.size() != picture.Gray.size()) {
    return false;
  }
  int inked = 0;
  for (const TQuad& cell : laid.Cells) {
    // Corners 0 and 2 are the top left and bottom right, enough for an upright tile. It is widened
    // to whole pixels and cut at the picture's edges.
    const int x0 = std::clamp(static_cast<int>(std::floor(cell[0].X)), 0, picture.Width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(cell[2].X)), 0, picture.Width);
    const int y0 = std::clamp(static_cast<int>(std::floor(cell[0].Y)), 0, picture.Height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(cell[2].Y)), 0, picture.Height);
    long count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        count += mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) +
                      static_cast<std::size_t>(x)];
      }
    }
    // A tile wholly outside the picture has no pixels; its area is taken as 1 and its count is 0,
    // so it does not pass as inked. A 40 by 40 tile needs 80 ink pixels.
    const auto area = static_cast<float>(std::max(1, (x1 - x0) * (y1 - y0)));
    inked += static_cast<float>(count) >= LeastInk * area ? 1 : 0;
  }
  return inked >= LeastInkedCells;
}

}  // namespace

std::vector<TCellHypothesis> LayoutsIn(const TPicture& picture, float left, float top, float right,
                                       float bottom) {
  std::vector<TCellHypothesis> found;
  // Written as a negation so that NaN bounds are refused along with empty or reversed ones.
  if (!(right > left && bottom > top)) {
    return found;
  }
  const std::vector<std::uint8_t> mask = InkMask(picture);
  const TLayout layouts[] = {RowsOf({14}), GroupedRow(), RowsOf({5, 5, 4}), RowsOf({7, 7}),
                             RowsOf({10, 4})};
  for (const TLayout& layout : layouts) {
    // The largest square that fits both ways; width left over is split evenly between the sides.
    // For {10, 4} in 500 by 150, the side is min(50, 75) = 50 and the second row starts 100 below
    // the first, ending exactly at the bottom.
    const float side = std::min((right - left) / static_cast<float>(layout.Columns),
                                (bottom - top) / static_cast<float>(layout.Rows));
    const float across = (right - left - side * static_cast<float>(layout.Columns)) / 2;
    // The rows spread from the top to the bottom; a single row stands in the middle.
    const float step =
        layout.Rows > 1 ? (bottom - top - side) / static_cast<float>(layout.Rows - 1) : 0.0F;
    const float first = layout.Rows > 1 ? top : (top + bottom - side) / 2;
    TCellHypothesis hypothesis;
    for (std::size_t i = 0; i < PasswordLength; ++i) {
      const float x = left + across + side * static_cast<float>(layout.Column[i]);
      const float y = first + step * static_cast<float>(layout.Row[i]);
      hypothesis.Cells[i] = {TPoint{x, y}, TPoint{x + side, y}, TPoint{x + side, y + side},
                             TPoint{x, y + side}};
    }
    hypothesis.Frame = {TPoint{left, top}, TPoint{right, top}, TPoint{right, bottom},
                        TPoint{left, bottom}};
    if (HoldsLetters(picture, mask, hypothesis)) {
      found.push_back(hypothesis);
    }
  }
  return found;
}

}  // namespace ww
