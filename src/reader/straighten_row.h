#pragma once

#include <vector>

#include "reader/locate_rows.h"
#include "reader/picture.h"
#include "reader/straighten_line.h"

namespace ww {

// Letters standing in a row at a regular pitch, as the game draws them: one 8 x 8 tile each,
// tiles side by side, empty tiles between the groups.
struct TLetterRun {
  std::vector<TQuad> Cells;  // the tile of each letter, in picture pixels, in reading order
  std::vector<int> Columns;  // each letter's tile column along the row (gaps leave numbers out)
  float Pitch = 0;           // tile width in picture pixels, at the run's middle
  float Strength = 0;        // 0..1: how much of the ink follows the pitch
  float Scatter = 0;         // letters' ink centres off the fitted grid, in pitches (RMS)
  float Line = 0;            // V of the row's centre (the reading order of rows)
  float Start = 0;           // U of the first tile's left edge and of the last one's right edge
  float End = 0;
};

// The runs of letters of a line: the tile grid laid along it at the pitch between the bounds
// that its ink follows best, the pitch free to grow towards the camera, and the row cut where
// the grid is empty for more than a couple of tiles.
std::vector<TLetterRun> LetterRuns(const TStraightLine& line, const TTextLines& lines,
                                   double lowestPitch, double highestPitch);

}  // namespace ww
