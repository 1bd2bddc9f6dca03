#include "reader/cell_patch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ww {

namespace {

// The projective map of the unit square onto a quad: (0,0), (1,0), (1,1), (0,1) go to its
// corners in order. Heckbert's closed form; an affine quad (a parallelogram) has G = H = 0.
struct THomography {
  double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0;
  bool Valid = false;

  TPoint Map(double u, double v) const {
    const double w = G * u + H * v + 1.0;
    return {static_cast<float>((A * u + B * v + C) / w),
            static_cast<float>((D * u + E * v + F) / w)};
  }
};

THomography SquareToQuad(const TQuad& quad) {
  const double x0 = quad[0].X, y0 = quad[0].Y, x1 = quad[1].X, y1 = quad[1].Y;
  const double x2 = quad[2].X, y2 = quad[2].Y, x3 = quad[3].X, y3 = quad[3].Y;
  THomography h;
  const double sx = x0 - x1 + x2 - x3;
  const double sy = y0 - y1 + y2 - y3;
  const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
  const double den = dx1 * dy2 - dx2 * dy1;
  if (!std::isfinite(den) || !std::isfinite(sx) || !std::isfinite(sy) || std::abs(den) < 1e-12) {
    return h;
  }
  h.G = (sx * dy2 - dx2 * sy) / den;
  h.H = (dx1 * sy - sx * dy1) / den;
  h.A = x1 - x0 + h.G * x1;
  h.B = x3 - x0 + h.H * x3;
  h.C = x0;
  h.D = y1 - y0 + h.G * y1;
  h.E = y3 - y0 + h.H * y3;
  h.F = y0;
  h.Valid = true;
  return h;
}

// Tile coordinates in game pixels (0..8 across the tile) to the unit square.
constexpr double TileToUnit(double gamePixels) {
  return gamePixels / CellTileSide;
}

// Bilinear, with pixels beyond the edge reading as the edge.
float ReadBilinear(const TPicture& picture, float x, float y) {
  const float maxX = static_cast<float>(picture.Width - 1);
  const float maxY = static_cast<float>(picture.Height - 1);
  // Pixel centres sit at integer + 0.5 in picture coordinates.
  const float px = std::clamp(x - 0.5F, 0.0F, maxX);
  const float py = std::clamp(y - 0.5F, 0.0F, maxY);
  const int x0 = static_cast<int>(px);
  const int y0 = static_cast<int>(py);
  const int x1 = std::min(x0 + 1, picture.Width - 1);
  const int y1 = std::min(y0 + 1, picture.Height - 1);
  const float fx = px - static_cast<float>(x0);
  const float fy = py - static_cast<float>(y0);
  const auto at = [&](int col, int row) {
    return static_cast<float>(
        picture.Gray[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.Width) +
                     static_cast<std::size_t>(col)]);
  };
  const float top = at(x0, y0) + fx * (at(x1, y0) - at(x0, y0));
  const float bottom = at(x0, y1) + fx * (at(x1, y1) - at(x0, y1));
  return top + fy * (bottom - top);
}

float Distance(TPoint a, TPoint b) {
  return std::hypot(a.X - b.X, a.Y - b.Y);
}

// A sample stands for a square of the tile; when that square covers more than a picture pixel
// it is read as the mean of a k x k grid within it, k about its size in picture pixels.
constexpr int MaxSubsamples = 6;

// Below this deviation (in grey levels) a patch is taken as showing nothing.
constexpr float FlatDeviation = 1.0F;

}  // namespace

TQuad MoveCellQuad(const TQuad& cell, float dx, float dy, float scale) {
  const THomography h = SquareToQuad(cell);
  if (!h.Valid) {
    return cell;
  }
  constexpr double centre = CellTileSide / 2.0;
  constexpr double corners[4][2] = {
      {0, 0}, {CellTileSide, 0}, {CellTileSide, CellTileSide}, {0, CellTileSide}};
  TQuad moved{};
  for (std::size_t i = 0; i < moved.size(); ++i) {
    const double gx = centre + (corners[i][0] - centre) * scale + dx;
    const double gy = centre + (corners[i][1] - centre) * scale + dy;
    moved[i] = h.Map(TileToUnit(gx), TileToUnit(gy));
  }
  return moved;
}

TCellPatch SampleCellPatch(const TPicture& picture, const TQuad& cell) {
  TCellPatch patch;
  const THomography h = SquareToQuad(cell);
  if (!h.Valid || picture.Width <= 0 || picture.Height <= 0 ||
      picture.Gray.size() <
          static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height)) {
    return patch;
  }
  constexpr double span = CellTileSide + 2.0 * CellPatchMargin;
  constexpr double step = span / CellPatchSide;  // game pixels a sample
  constexpr double origin = -CellPatchMargin;

  // The sampling footprint, taken at the centre: perspective changes it little within a cell.
  const double mid = TileToUnit(CellTileSide / 2.0);
  const TPoint centre = h.Map(mid, mid);
  const float across = Distance(centre, h.Map(mid + TileToUnit(step), mid));
  const float down = Distance(centre, h.Map(mid, mid + TileToUnit(step)));
  const float footprint = std::max(across, down);
  if (!std::isfinite(footprint)) {
    return patch;
  }
  const int k = std::clamp(static_cast<int>(std::ceil(footprint)), 1, MaxSubsamples);

  double sum = 0;
  double sumSquares = 0;
  for (int row = 0; row < CellPatchSide; ++row) {
    for (int col = 0; col < CellPatchSide; ++col) {
      float value = 0;
      for (int sy = 0; sy < k; ++sy) {
        for (int sx = 0; sx < k; ++sx) {
          const double gx = origin + step * (col + (sx + 0.5) / k);
          const double gy = origin + step * (row + (sy + 0.5) / k);
          const TPoint at = h.Map(TileToUnit(gx), TileToUnit(gy));
          if (!std::isfinite(at.X) || !std::isfinite(at.Y)) {
            return TCellPatch{};
          }
          value += ReadBilinear(picture, at.X, at.Y);
        }
      }
      value /= static_cast<float>(k * k);
      patch.Values[PatchIndex(row, col)] = value;
      sum += value;
      sumSquares += static_cast<double>(value) * value;
    }
  }
  const double mean = sum / CellPatchSize;
  const double variance = std::max(0.0, sumSquares / CellPatchSize - mean * mean);
  const double deviation = std::sqrt(variance);
  if (deviation < FlatDeviation) {
    patch.Values.fill(0.0F);
    return patch;
  }
  for (float& value : patch.Values) {
    value = static_cast<float>((value - mean) / deviation);
  }
  return patch;
}

}  // namespace ww
