#pragma once

#include "reader/picture.h"

namespace ww {

// A picture brought down to at most `longSide` pixels on its long side by averaging the area
// each new pixel covers; a smaller picture comes back as it is. A point (x, y) of the result is
// (x * ScaleX, y * ScaleY) in the original.
struct TScaledPicture {
  TPicture Picture;
  float ScaleX = 1;
  float ScaleY = 1;
};

TScaledPicture ScaledDown(const TPicture& picture, int longSide);

}  // namespace ww
