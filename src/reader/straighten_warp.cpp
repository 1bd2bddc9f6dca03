/*
 * Turns a four-cornered patch of a picture into an upright rectangle of grey pixels. WarpQuad
 * builds one map from the unit square to the quad, sends the centre of each output pixel through
 * it and reads the source there with SampleGray. Going from output to source gives every output
 * pixel exactly one value, so stretching leaves no holes.
 */
#include "reader/straighten_warp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ww {

TPoint THomography::Apply(double x, double y) const {
  // A point on the map's horizon has w = 0. Holding w at least 1e-12 from zero, its sign kept,
  // gives a huge but finite point for ordinary coordinates, which SampleGray then pulls to the
  // edge.
  double w = M[6] * x + M[7] * y + M[8];
  if (std::abs(w) < 1e-12) {
    w = w < 0 ? -1e-12 : 1e-12;
  }
  return {static_cast<float>((M[0] * x + M[1] * y + M[2]) / w),
          static_cast<float>((M[3] * x + M[4] * y + M[5]) / w)};
}

THomography SquareToQuad(const TQuad& quad) {
  const double x0 = quad[0].X;
  const double y0 = quad[0].Y;
  const double x1 = quad[1].X;
  const double y1 = quad[1].Y;
  const double x2 = quad[2].X;
  const double y2 = quad[2].Y;
  const double x3 = quad[3].X;
  const double y3 = quad[3].Y;
  const double dx1 = x1 - x2;
  const double dx2 = x3 - x2;
  const double dx3 = x0 - x1 + x2 - x3;
  const double dy1 = y1 - y2;
  const double dy2 = y3 - y2;
  const double dy3 = y0 - y1 + y2 - y3;
  // Left at 0, g and h make w equal 1 everywhere, which is the affine case.
  double g = 0;
  double h = 0;
  const double det = dx1 * dy2 - dx2 * dy1;
  // A parallelogram (or a quad too flat to say) is mapped affinely.
  if ((std::abs(dx3) > 1e-9 || std::abs(dy3) > 1e-9) && std::abs(det) > 1e-9) {
    g = (dx3 * dy2 - dx2 * dy3) / det;
    h = (dx1 * dy3 - dx3 * dy1) / det;
  }
  THomography map;
  // Each corner fixes its terms: at (1, 0) the numerator is x1 + g * x1 and w is 1 + g, which
  // gives x1.
  map.M[0] = x1 - x0 + g * x1;
  map.M[1] = x3 - x0 + h * x3;
  map.M[2] = x0;
  map.M[3] = y1 - y0 + g * y1;
  map.M[4] = y3 - y0 + h * y3;
  map.M[5] = y0;
  map.M[6] = g;
  map.M[7] = h;
  map.M[8] = 1;
  return map;
}

THomography Inverse(const THomography& map) {
  // No division by the determinant is needed, since Apply divides by w, which carries the same
  // factor.
  const double* m = map.M;
  THomography inverse;
  double* r = inverse.M;
  r[0] = m[4] * m[8] - m[5] * m[7];
  r[1] = m[2] * m[7] - m[1] * m[8];
  r[2] = m[1] * m[5] - m[2] * m[4];
  r[3] = m[5] * m[6] - m[3] * m[8];
  r[4] = m[0] * m[8] - m[2] * m[6];
  r[5] = m[2] * m[3] - m[0] * m[5];
  r[6] = m[3] * m[7] - m[4] * m[6];
  r[7] = m[1] * m[6] - m[0] * m[7];
  r[8] = m[0] * m[4] - m[1] * m[3];
  return inverse;  // the adjugate: the same map up to scale
}

float SampleGray(const TPicture& picture, float x, float y) {
  if (picture.Width <= 0 || picture.Height <= 0) {
    return 0;
  }
  // NaN and far-off points land on the edge like any other outside point.
  const float fx = std::isfinite(x) ? std::clamp(x - 0.5F, 0.0F, picture.Width - 1.0F) : 0.0F;
  const float fy = std::isfinite(y) ? std::clamp(y - 0.5F, 0.0F, picture.Height - 1.0F) : 0.0F;
  // Whole numbers are now pixel centres: x = 3.0 became fx = 2.5, so pixels 2 and 3 weigh half
  // each.
  const int ix = std::min(static_cast<int>(fx), picture.Width - 1);
  const int iy = std::min(static_cast<int>(fy), picture.Height - 1);
  // In the last column or row the neighbour is the pixel itself, which keeps the reads inside the
  // picture.
  const int jx = std::min(ix + 1, picture.Width - 1);
  const int jy = std::min(iy + 1, picture.Height - 1);
  const float ax = fx - static_cast<float>(ix);
  const float ay = fy - static_cast<float>(iy);
  const auto at = [&picture](int px, int py) {
    return static_cast<float>(
        picture.Gray[static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.Width) +
                     static_cast<std::size_t>(px)]);
  };
  const float top = at(ix, iy) + ax * (at(jx, iy) - at(ix, iy));
  const float bottom = at(ix, jy) + ax * (at(jx, jy) - at(ix, jy));
  return top + ay * (bottom - top);
}

TPicture WarpQuad(const TPicture& picture, const TQuad& quad, int width, int height) {
  TPicture out;
  if (width <= 0 || height <= 0) {
    return out;
  }
  out.Width = width;
  out.Height = height;
  out.Gray.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const THomography map = SquareToQuad(quad);
  for (int y = 0; y < height; ++y) {
    // Half a pixel is added to sample at centres: with height 16, row 0 reads v = 1/32.
    const double v = (y + 0.5) / height;
    for (int x = 0; x < width; ++x) {
      const TPoint p = map.Apply((x + 0.5) / width, v);
      out.Gray[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(std::lround(SampleGray(picture, p.X, p.Y)));
    }
  }
  return out;
}

}  // namespace ww
