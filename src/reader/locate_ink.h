#pragma once

#include <vector>

#include "reader/picture.h"

namespace ww {

// A horizontal run of ink pixels [X0, X1) on line Y.
struct TInkRun {
  int Y = 0;
  int X0 = 0;
  int X1 = 0;
  float Peak = 0;  // how far its brightest pixel stands above the threshold
};

// Ink pixels that touch (diagonals too): a stroke, a letter, a frame, a blot.
struct TInkBlob {
  int Area = 0;
  int Left = 0;  // bounding box [Left, Right) x [Top, Bottom)
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  float CenterX = 0;  // centroid, pixel centres at i + 0.5
  float CenterY = 0;
  float Peak = 0;    // how far its brightest pixel stands above the threshold: letters far, grain
                     // and the fringes of glare barely
  int FirstRun = 0;  // its runs are Runs[FirstRun, FirstRun + RunCount)
  int RunCount = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

struct TInk {
  std::vector<TInkRun> Runs;  // grouped by blob
  std::vector<TInkBlob> Blobs;
};

// What is lighter than its surroundings, against a threshold that follows the local light
// (glare, vignetting, a CRT's falloff) so that letters on a dark screen stand out wherever they
// are. A picture so busy that it cannot be letters on a dark screen gives no ink at all.
TInk FindInk(const TPicture& picture);

// Adds the blobs that `runs` make (line by line from the top, each line left to right) to the
// ink, after those it has.
void AddBlobs(const std::vector<TInkRun>& runs, TInk& ink);

}  // namespace ww
