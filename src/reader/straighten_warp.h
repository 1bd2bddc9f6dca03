#pragma once

#include "reader/picture.h"

namespace ww {

// A projective map of the plane, as a camera makes of a flat screen.
struct THomography {
  double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  TPoint Apply(double x, double y) const;
};

// The map taking the unit square's corners (0,0), (1,0), (1,1), (0,1) to the quad's corners in
// order; a degenerate quad gives a map that squashes, never a division by zero.
THomography SquareToQuad(const TQuad& quad);
THomography Inverse(const THomography& map);

// The luminance at a point (pixel i spans [i, i + 1)), bilinear, the edge repeated outside.
float SampleGray(const TPicture& picture, float x, float y);

// The quad resampled to a width x height picture, its top left corner at the top left.
TPicture WarpQuad(const TPicture& picture, const TQuad& quad, int width, int height);

}  // namespace ww
