/*
 * Draws single letter tiles as a screenshot or a photo of a TV would show them, together with the
 * true place of the tile in the picture. RenderCell lays the tile and its surroundings on a small
 * canvas, has DrawScene choose a display and a camera, and traces each camera pixel back through a
 * projective map to the light of the display. Bloom, blur, tones, glare, noise and JPEG loss
 * follow in that order. VaryTile is a separate step that alters the letter's shape. Chance comes
 * from the caller's TLabRandom, so adding or moving a draw changes what follows.
 */
#include "train_cells.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ww {

namespace {

constexpr double Pi = 3.141592653589793;

// ---- geometry -------------------------------------------------------------------------------

// x' = (A u + B v + C) / (G u + H v + 1) and y' likewise with D, E, F: the matrix
// [[A B C] [D E F] [G H 1]].
struct TMatrix {
  double M[3][3]{};

  // The division by w makes a common factor of the whole matrix cancel out, which Inverse relies
  // on.
  TPoint Apply(double x, double y) const {
    const double w = M[2][0] * x + M[2][1] * y + M[2][2];
    return {static_cast<float>((M[0][0] * x + M[0][1] * y + M[0][2]) / w),
            static_cast<float>((M[1][0] * x + M[1][1] * y + M[1][2]) / w)};
  }
};

// Maps (0,0), (1,0), (1,1), (0,1) to the four corners in that order. For a parallelogram sx and sy
// are 0, so g and h vanish and the map is affine: a square of side 48 at the origin gives just a
// scale of 48. The last three corners must not lie on one line, or den is 0.
TMatrix UnitSquareTo(const std::array<TPoint, 4>& quad) {
  const double x0 = quad[0].X, y0 = quad[0].Y, x1 = quad[1].X, y1 = quad[1].Y;
  const double x2 = quad[2].X, y2 = quad[2].Y, x3 = quad[3].X, y3 = quad[3].Y;
  const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
  const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
  const double den = dx1 * dy2 - dx2 * dy1;
  const double g = (sx * dy2 - dx2 * sy) / den;
  const double h = (dx1 * sy - sx * dy1) / den;
  TMatrix m;
  m.M[0][0] = x1 - x0 + g * x1;
  m.M[0][1] = x3 - x0 + h * x3;
  m.M[0][2] = x0;
  m.M[1][0] = y1 - y0 + g * y1;
  m.M[1][1] = y3 - y0 + h * y3;
  m.M[1][2] = y0;
  m.M[2][0] = g;
  m.M[2][1] = h;
  m.M[2][2] = 1;
  return m;
}

// Builds the cofactors without dividing by the determinant. For a scale of 48 the result has 48,
// 48 and 2304 on its diagonal, and Apply takes (24, 24) to 1152 / 2304 = 0.5 on both axes, as a
// true inverse would.
TMatrix Inverse(const TMatrix& a) {
  const auto& m = a.M;
  TMatrix r;
  r.M[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  r.M[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
  r.M[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  r.M[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  r.M[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  r.M[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
  r.M[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  r.M[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
  r.M[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  return r;  // the adjugate: a multiple of the inverse, which is all a projective map needs
}

// ---- the screen near the letter -------------------------------------------------------------

// Game pixels [-Reach, 8 + Reach) on both axes around the tile: enough for the patch's margin,
// a locator's error of a game pixel and the blur of a photo.
constexpr int Reach = 4;
constexpr int CanvasSide = 8 + 2 * Reach;

// Coordinates count from the tile's top left corner and may be negative; with a Reach of 4 the
// canvas holds -4 to 11 on both axes, and pixel (0, 0) is stored at index 4 * 16 + 4 = 68.
struct TCanvas {
  std::array<float, CanvasSide * CanvasSide> Lit{};

  // Outside the canvas the screen is dark, so displays and cameras may sample beyond its edge
  // without checks of their own.
  float At(int gx, int gy) const {
    const int x = gx + Reach;
    const int y = gy + Reach;
    if (x < 0 || y < 0 || x >= CanvasSide || y >= CanvasSide) {
      return 0.0F;
    }
    return Lit[static_cast<std::size_t>(y * CanvasSide + x)];
  }
  // Pixels outside are dropped, which is how neighbouring tiles and frame lines get cropped to the
  // canvas.
  void Set(int gx, int gy) {
    const int x = gx + Reach;
    const int y = gy + Reach;
    if (x >= 0 && y >= 0 && x < CanvasSide && y < CanvasSide) {
      Lit[static_cast<std::size_t>(y * CanvasSide + x)] = 1.0F;
    }
  }
  // Only lights pixels and never clears them, so overlapping parts add up and the order of placing
  // does not matter.
  void Place(const TTile& tile, int left, int top) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (tile[static_cast<std::size_t>(y * 8 + x)] != 0) {
          Set(left + x, top + y);
        }
      }
    }
  }
};

// A neighbour starts 8 pixels plus the gap away. With a gap of 0 the left tile shows its last four
// columns, at -4 to -1; with a gap of 4 or more it is out of sight.
TCanvas BuildCanvas(const TTile& tile, const TCellNeighbours& n) {
  TCanvas canvas;
  canvas.Place(tile, 0, 0);
  canvas.Place(n.Left, -(8 + n.GapX), 0);
  canvas.Place(n.Right, 8 + n.GapX, 0);
  canvas.Place(n.Above, 0, -(8 + n.GapY));
  canvas.Place(n.Below, 0, 8 + n.GapY);
  // A negative side means no frame. Otherwise one line runs across the whole canvas: a distance of
  // 1 touches the tile, at column -1 or 8, and 4 is the furthest that still shows.
  if (n.FrameSide >= 0) {
    for (int i = -Reach; i < 8 + Reach; ++i) {
      switch (n.FrameSide) {
        case 0:
          canvas.Set(-n.FrameDistance, i);
          break;
        case 1:
          canvas.Set(i, -n.FrameDistance);
          break;
        case 2:
          canvas.Set(7 + n.FrameDistance, i);
          break;
        default:
          canvas.Set(i, 7 + n.FrameDistance);
          break;
      }
    }
  }
  return canvas;
}

// ---- how the screen lights its pixels -------------------------------------------------------

enum class TDisplayKind { Nearest, Bilinear, Lcd, Crt };

// For a CRT, Prepare must run after Depth and ScanSigma are set and before Value is called; until
// then its tables are zero and the screen stays dark. The other kinds do not use the tables.
struct TDisplay {
  TDisplayKind Kind = TDisplayKind::Nearest;
  double Period = 0.25;     // game pixels per pixel of the TV (LCD) or per stripe of its mask (CRT)
  double Depth = 0.5;       // how deep that pattern is, 0..1
  double Aperture = 0.8;    // the lit share of an LCD pixel's height
  double ScanSigma = 0.35;  // a CRT scanline's half height, game pixels

  // A CRT's scanline across the distance from its middle (up to 2 game pixels) and its mask
  // across one period, in tables: the camera reads them some hundred thousand times a cell.
  static constexpr int TableSize = 256;
  // The one extra entry holds the far end of the range, so a distance of exactly 2 or a phase of
  // exactly 1 still has a valid index.
  std::array<double, TableSize + 1> ScanTable{};
  std::array<double, TableSize + 1> MaskTable{};

  // Entry 128 of the scanline table stands for a distance of 1 game pixel. The mask is darkest, at
  // 1 - Depth, at both ends of a period and reaches 1 in its middle, so neighbouring periods join
  // without a step.
  void Prepare() {
    for (int i = 0; i <= TableSize; ++i) {
      const double d = 2.0 * i / TableSize;
      ScanTable[static_cast<std::size_t>(i)] = std::exp(-d * d / (2 * ScanSigma * ScanSigma));
      const double u = static_cast<double>(i) / TableSize;
      MaskTable[static_cast<std::size_t>(i)] = 1 - Depth * 0.5 * (1 + std::cos(2 * Pi * u));
    }
  }
  // A distance of 0.5 on either side reads entry 64; anything beyond 2 reads the last entry.
  double Scanline(double d) const {
    const double at = std::min(std::abs(d), 2.0) * (TableSize / 2.0);
    return ScanTable[static_cast<std::size_t>(at)];
  }
  double MaskOf(double u) const {
    return MaskTable[static_cast<std::size_t>(std::clamp(u, 0.0, 1.0) * TableSize)];
  }

  // Returns the light at a point in game pixels, where pixel x covers x up to x + 1. Floor is
  // needed because coordinates go negative: -0.5 belongs to pixel -1, while a plain cast would
  // give 0.
  double Value(const TCanvas& canvas, double gx, double gy) const {
    const int x = static_cast<int>(std::floor(gx));
    const int y = static_cast<int>(std::floor(gy));
    switch (Kind) {
      case TDisplayKind::Nearest:
        return canvas.At(x, y);
      case TDisplayKind::Bilinear: {
        // Pixel centres sit at .5, so the shift makes whole numbers fall on centres. At gx = 1.25,
        // px is 0.75: pixel 1 gets three quarters of the weight and pixel 0 one quarter.
        const double px = gx - 0.5, py = gy - 0.5;
        const int x0 = static_cast<int>(std::floor(px)), y0 = static_cast<int>(std::floor(py));
        const double fx = px - x0, fy = py - y0;
        const double top = canvas.At(x0, y0) * (1 - fx) + canvas.At(x0 + 1, y0) * fx;
        const double bottom = canvas.At(x0, y0 + 1) * (1 - fx) + canvas.At(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
      }
      case TDisplayKind::Lcd: {
        // Red, green and blue stripes side by side, each as bright as its share of luminance.
        constexpr double stripes[3] = {0.299 * 3, 0.587 * 3, 0.114 * 3};
        const double u = gx / Period - std::floor(gx / Period);
        const double v = gy / Period - std::floor(gy / Period);
        // The three stripe factors average 1, so the stripes alone do not change the mean
        // brightness. Rounding can bring u * 3 up to 3, hence the limit on the index.
        const double mask =
            stripes[std::min(2, static_cast<int>(u * 3))] * (v < Aperture ? 1.0 : 0.15);
        // Depth blends between a plain pixel at 0 and the full pattern at 1.
        return canvas.At(x, y) * ((1 - Depth) + Depth * mask);
      }
      case TDisplayKind::Crt: {
        double sum = 0;
        // Rows further off have their middle at least 1.5 game pixels away, where even the widest
        // ScanSigma that DrawScene draws, 0.5, leaves about 1% of the light.
        for (int row = y - 1; row <= y + 1; ++row) {
          const double d = gy - (row + 0.5);
          sum += canvas.At(x, row) * Scanline(d);
        }
        const double u = gx / Period - std::floor(gx / Period);
        // Wide scanlines overlap: with ScanSigma 0.5 and three lit rows, the middle of a row sums
        // to about 1.27, which the cap holds at 1.2.
        return std::min(sum, 1.2) * MaskOf(u);
      }
    }
    return 0;
  }
};

// ---- the camera -----------------------------------------------------------------------------

struct TCamera {
  double Scale = 3;        // camera pixels per game pixel
  double Tilt = 0;         // radians
  double Perspective = 0;  // how far the corners stray, as a share of the drawn square
  int Subsamples = 1;      // per axis, over each camera pixel
  double Blur = 0;         // defocus, camera pixels
  double Bloom = 0;        // share of a wide glow added to the light
  double Dark = 0, Light = 255;
  double Gradient = 0;   // grey levels across the picture
  double Glare = 0;      // grey levels at the centre of a glare blob
  double Noise = 0;      // grey levels
  int Jpeg = 0;          // quality 1..100; 0: stored without loss
  bool Aligned = false;  // pixels on whole camera pixels (an unscaled screenshot)
};

// A Gaussian blur of deviation sigma, as three box blurs of running sums (the widths of
// Wells' recipe), so that a wide glow costs no more than a narrow one.
void BoxBlurLine(const double* from, double* to, int count, int stride, int radius) {
  const double scale = 1.0 / (2 * radius + 1);
  double sum = 0;
  const auto at = [&](int i) {
    return from[static_cast<std::ptrdiff_t>(std::clamp(i, 0, count - 1)) * stride];
  };
  // Fills the window as it would stand for position -1, so the first step below only adds one
  // sample and drops one. With radius 1 that is the first sample three times, since positions
  // before the start repeat the edge.
  for (int i = -radius - 1; i < radius; ++i) {
    sum += at(i);
  }
  for (int i = 0; i < count; ++i) {
    // The sample dropped here was passed radius + 1 steps ago, so from and to must be different
    // buffers: an overwritten sample would no longer match what was added to the sum.
    sum += at(i + radius) - at(i - radius - 1);
    to[static_cast<std::ptrdiff_t>(i) * stride] = sum * scale;
  }
}

// Blurs in place, repeating the edge pixels outward. The whole-numbered radius makes the deviation
// approximate: sigma 2 gives radius 2, a box of width 5 and a true deviation of about 2.45.
void BlurImage(std::vector<double>& image, int width, int height, double sigma) {
  if (sigma < 0.2) {
    return;
  }
  // Three passes of a box of width w give a deviation of sqrt((w^2 - 1) / 4).
  const int radius =
      std::max(0, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  // Reached for sigma below about 0.87.
  if (radius == 0) {
    // Too narrow for a box: one small Gaussian pass each way.
    const double w = std::exp(-1 / (2 * sigma * sigma));
    // Dividing by the sum of the weights keeps the overall brightness.
    const double kernel[3] = {w / (1 + 2 * w), 1 / (1 + 2 * w), w / (1 + 2 * w)};
    std::vector<double> temp(image.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        double sum = 0;
        for (int i = -1; i <= 1; ++i) {
          sum += kernel[i + 1] *
                 image[static_cast<std::size_t>(y * width + std::clamp(x + i, 0, width - 1))];
        }
        temp[static_cast<std::size_t>(y * width + x)] = sum;
      }
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        double sum = 0;
        for (int i = -1; i <= 1; ++i) {
          sum += kernel[i + 1] *
                 temp[static_cast<std::size_t>(std::clamp(y + i, 0, height - 1) * width + x)];
        }
        image[static_cast<std::size_t>(y * width + x)] = sum;
      }
    }
    return;
  }
  std::vector<double> temp(image.size());
  // Rows go from image to temp and columns back again, so each pass ends with its result in image
  // and neither direction overwrites what it still has to read.
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < height; ++y) {
      BoxBlurLine(image.data() + static_cast<std::ptrdiff_t>(y) * width,
                  temp.data() + static_cast<std::ptrdiff_t>(y) * width, width, 1, radius);
    }
    for (int x = 0; x < width; ++x) {
      BoxBlurLine(temp.data() + x, image.data() + x, height, width, radius);
    }
  }
}

// JPEG's loss on the luminance: 8 x 8 blocks (their grid at a random offset, as the cell is
// anywhere in the photo), the DCT, the standard table at the quality, and back.
void CompressJpeg(std::vector<double>& image, int width, int height, int quality, int offsetX,
                  int offsetY) {
  static constexpr int base[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                   58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                   22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                   77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                   103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
  // The scale is a percentage of the table: quality 25 gives 200, 50 gives 100 and 75 gives 50.
  // Quality must be at least 1 because of the division; RenderCell skips this function at 0.
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  double table[64];
  for (int i = 0; i < 64; ++i) {
    // At quality 75 an entry of 16 becomes (16 * 50 + 50) / 100 = 8. The lower limit of 1 matters
    // at quality 100, where the scale is 0 and a zero step would be divided by later.
    table[i] = std::clamp((base[i] * scale + 50) / 100, 1, 255);
  }
  double cosines[8][8];
  for (int k = 0; k < 8; ++k) {
    for (int n = 0; n < 8; ++n) {
      // Row k is the wave of frequency k. The factors make the rows orthonormal, so the same table
      // serves the transform and, with its indices swapped, the way back.
      cosines[k][n] = (k == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * n + 1) * k * Pi / 16);
    }
  }
  // Starting at minus the offset lets the first blocks hang over the edge, so the picture is
  // covered from its first pixel whatever the offset.
  for (int by = -offsetY; by < height; by += 8) {
    for (int bx = -offsetX; bx < width; bx += 8) {
      double block[8][8], temp[8][8];
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          // Parts of a block outside the picture repeat its edge pixels. Those belong to the same
          // block, so blocks can be written back in place without disturbing the next.
          const int px = std::clamp(bx + x, 0, width - 1);
          const int py = std::clamp(by + y, 0, height - 1);
          block[y][x] = image[static_cast<std::size_t>(py * width + px)] - 128;
        }
      }
      // The transform runs along the rows first and then down the columns, which takes two sums of
      // 8 per value instead of one of 64.
      for (int y = 0; y < 8; ++y) {
        for (int k = 0; k < 8; ++k) {
          double sum = 0;
          for (int x = 0; x < 8; ++x)
            sum += cosines[k][x] * block[y][x];
          temp[y][k] = sum;
        }
      }
      for (int k = 0; k < 8; ++k) {
        for (int l = 0; l < 8; ++l) {
          double sum = 0;
          for (int y = 0; y < 8; ++y)
            sum += cosines[k][y] * temp[y][l];
          const double q = table[k * 8 + l];
          // The loss happens here: with a step of 16 a coefficient of 20 becomes 16, and one of 7
          // becomes 0.
          block[k][l] = std::round(sum / q) * q;
        }
      }
      // Goes back in two passes, down the columns first and then along the rows.
      for (int y = 0; y < 8; ++y) {
        for (int l = 0; l < 8; ++l) {
          double sum = 0;
          for (int k = 0; k < 8; ++k)
            sum += cosines[k][y] * block[k][l];
          temp[y][l] = sum;
        }
      }
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          double sum = 0;
          for (int l = 0; l < 8; ++l)
            sum += cosines[l][x] * temp[y][l];
          const int px = bx + x, py = by + y;
          if (px >= 0 && py >= 0 && px < width && py < height) {
            // The result can overshoot 0 to 255 near sharp edges; RenderCell clamps it when it
            // rounds to bytes.
            image[static_cast<std::size_t>(py * width + px)] = sum + 128;
          }
        }
      }
    }
  }
}

// ---- levels ---------------------------------------------------------------------------------

struct TScene {
  TDisplay Display;
  TCamera Camera;
};

// DrawScene asks only for the photo levels, as it returns earlier for the other two.
double NominalScale(TCellLevel level) {
  switch (level) {
    case TCellLevel::Photo4:
      return 4.0;
    case TCellLevel::Photo3:
      return 3.0;
    case TCellLevel::Photo22:
      return 2.2;
    case TCellLevel::Photo15:
      return 1.5;
    default:
      return 3.0;
  }
}

// Chooses the display and camera for a level. The two screenshot levels return early and keep the
// defaults for the rest: no tilt, perspective, blur, glare or noise.
TScene DrawScene(TCellLevel level, TLabRandom& random) {
  TScene scene;
  TCamera& camera = scene.Camera;
  TDisplay& display = scene.Display;
  if (level == TCellLevel::Screenshot) {
    // A scale of 3 is listed twice and so comes up two times in five.
    constexpr int scales[] = {1, 2, 3, 3, 4};
    camera.Scale = scales[random.Below(5)];
    camera.Aligned = true;
    camera.Dark = random.Chance(0.7) ? 0 : random.Uniform(0, 40);
    camera.Light = random.Uniform(170, 255);
    return scene;
  }
  if (level == TCellLevel::ScaledJpeg) {
    display.Kind = TDisplayKind::Bilinear;
    camera.Scale = random.Uniform(2.0, 3.2);
    camera.Subsamples = 1;
    camera.Dark = random.Uniform(0, 30);
    camera.Light = random.Uniform(170, 255);
    camera.Jpeg = static_cast<int>(random.Uniform(50, 95));
    return scene;
  }
  // Varies the scale by 15% either way, so Photo4 covers 3.4 to 4.6 camera pixels per game pixel.
  camera.Scale = NominalScale(level) * random.Uniform(0.85, 1.15);
  // Most photos are turned by 3 to 12 degrees to either side; 15% are held nearly straight.
  const double degrees = random.Chance(0.15)
                             ? random.Uniform(-3, 3)
                             : (random.Chance(0.5) ? 1 : -1) * random.Uniform(3, 12);
  camera.Tilt = degrees * Pi / 180;
  camera.Perspective = random.Uniform(0, 0.04);
  // At small scales a camera pixel spans more of the TV's fine pattern, so it averages 9 points
  // instead of 4.
  camera.Subsamples = camera.Scale < 2.6 ? 3 : 2;
  if (random.Chance(0.5)) {
    display.Kind = TDisplayKind::Lcd;
    display.Period = 1.0 / random.Uniform(2.5, 8.0);
    display.Depth = random.Uniform(0.2, 0.9);
    display.Aperture = random.Uniform(0.6, 0.95);
    camera.Bloom = random.Uniform(0, 0.15);
  } else {
    display.Kind = TDisplayKind::Crt;
    display.Period = 1.0 / random.Uniform(2.0, 4.0);
    display.Depth = random.Uniform(0.0, 0.4);
    display.ScanSigma = random.Uniform(0.22, 0.5);
    camera.Bloom = random.Uniform(0.05, 0.4);
  }
  // The blur follows the scale, so it spans 0.15 to 0.9 game pixels at each photo level.
  camera.Blur = random.Uniform(0.3, 0.6) * camera.Scale * random.Uniform(0.5, 1.5);
  camera.Dark = random.Uniform(0, 70);
  // Light is at least 60 grey levels above Dark but can reach 330, in which case the lit strokes
  // burn out at the clamp in RenderCell.
  camera.Light = camera.Dark + random.Uniform(60, 260);
  camera.Gradient = random.Uniform(-30, 30);
  camera.Glare = random.Chance(0.25) ? random.Uniform(10, 90) : 0;
  camera.Noise = random.Uniform(1, 9);
  camera.Jpeg = static_cast<int>(random.Uniform(35, 92));
  // Has to come after the display's settings are drawn, since the tables are computed from them.
  display.Prepare();
  return scene;
}

}  // namespace

const char* CellLevelName(TCellLevel level) {
  switch (level) {
    case TCellLevel::Screenshot:
      return "screenshot";
    case TCellLevel::ScaledJpeg:
      return "scaled JPEG";
    case TCellLevel::Photo4:
      return "photo 4x";
    case TCellLevel::Photo3:
      return "photo 3x";
    case TCellLevel::Photo22:
      return "photo 2.2x";
    case TCellLevel::Photo15:
      return "photo 1.5x";
  }
  return "";
}

// Returns the picture and the tile's quad in its pixels, top left corner first and then clockwise.
// Blur works on light and comes before the noise, so the grain stays sharp until the JPEG step.
TRenderedCell RenderCell(const TTile& tile, const TCellNeighbours& neighbours, TCellLevel level,
                         TLabRandom& random) {
  const TCanvas canvas = BuildCanvas(tile, neighbours);
  const TScene scene = DrawScene(level, random);
  const TCamera& camera = scene.Camera;

  // Where the drawn square of the screen lands in the camera: scaled, turned, its corners
  // strayed a little for perspective, then moved so that it lies inside the picture.
  const double side = CanvasSide * camera.Scale;
  const double c = std::cos(camera.Tilt), s = std::sin(camera.Tilt);
  std::array<TPoint, 4> corners{};
  constexpr double unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (std::size_t i = 0; i < 4; ++i) {
    // Corners are taken from the centre of the square, so the turn below is about its middle, and
    // each strays on its own, which gives the perspective.
    const double ux = (unit[i][0] - 0.5) * side + random.Uniform(-1, 1) * camera.Perspective * side;
    const double uy = (unit[i][1] - 0.5) * side + random.Uniform(-1, 1) * camera.Perspective * side;
    corners[i] = {static_cast<float>(c * ux - s * uy), static_cast<float>(s * ux + c * uy)};
    minX = std::min(minX, static_cast<double>(corners[i].X));
    minY = std::min(minY, static_cast<double>(corners[i].Y));
    maxX = std::max(maxX, static_cast<double>(corners[i].X));
    maxY = std::max(maxY, static_cast<double>(corners[i].Y));
  }
  // A screenshot starts exactly at pixel 0: at scale 3 the canvas fills 48 x 48 and each game
  // pixel 3 x 3. Other pictures get a margin of 1 to 2 pixels, whose random fraction varies how
  // the camera's grid falls on the letter.
  const double shiftX = camera.Aligned ? -minX : -minX + 1 + random.Unit();
  const double shiftY = camera.Aligned ? -minY : -minY + 1 + random.Unit();
  for (TPoint& corner : corners) {
    corner.X = static_cast<float>(corner.X + shiftX);
    corner.Y = static_cast<float>(corner.Y + shiftY);
  }
  const int width = static_cast<int>(std::ceil(maxX + shiftX)) + (camera.Aligned ? 0 : 2);
  const int height = static_cast<int>(std::ceil(maxY + shiftY)) + (camera.Aligned ? 0 : 2);
  const TMatrix toCamera = UnitSquareTo(corners);
  const TMatrix toUnit = Inverse(toCamera);

  std::vector<double> light(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const int k = camera.Subsamples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum = 0;
      for (int sy = 0; sy < k; ++sy) {
        for (int sx = 0; sx < k; ++sx) {
          // Samples lie at the middles of equal parts of the camera pixel, at 0.25 and 0.75 when k
          // is 2.
          const TPoint u = toUnit.Apply(x + (sx + 0.5) / k, y + (sy + 0.5) / k);
          // The unit square spans the whole canvas, so u = 0.25 gives 0.25 * 16 - 4 = 0, the
          // tile's left edge.
          sum += scene.Display.Value(canvas, u.X * CanvasSide - Reach, u.Y * CanvasSide - Reach);
        }
      }
      light[static_cast<std::size_t>(y * width + x)] = sum / (k * k);
    }
  }
  if (camera.Bloom > 0) {
    // The glow is blurred in a copy and then added, so strokes stay sharp within their halo; the
    // sum may exceed 1.
    std::vector<double> glow = light;
    BlurImage(glow, width, height, camera.Scale * 1.2);
    for (std::size_t i = 0; i < light.size(); ++i) {
      light[i] += camera.Bloom * glow[i];
    }
  }
  BlurImage(light, width, height, camera.Blur);

  const double glareX = random.Uniform(0, width), glareY = random.Uniform(0, height);
  const double glareSize = random.Uniform(0.3, 1.0) * width;
  const double angle = random.Uniform(0, 2 * Pi);
  // Dividing a unit vector by the width makes Gradient the change over one picture width: 30 along
  // x runs from -15 at the left edge to about +15 at the right.
  const double alongX = std::cos(angle) / width, alongY = std::sin(angle) / width;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double& value = light[static_cast<std::size_t>(y * width + x)];
      // Light 0 becomes Dark and 1 becomes Light; bloom can push a value beyond Light.
      value = camera.Dark + (camera.Light - camera.Dark) * value;
      value += camera.Gradient * ((x - width / 2.0) * alongX + (y - height / 2.0) * alongY);
      if (camera.Glare > 0) {
        const double dx = x - glareX, dy = y - glareY;
        value += camera.Glare * std::exp(-(dx * dx + dy * dy) / (2 * glareSize * glareSize));
      }
      if (camera.Noise > 0) {
        value += camera.Noise * random.Normal();
      }
      // Clips before the compression, so burnt-out areas are already flat when JPEG sees them.
      value = std::clamp(value, 0.0, 255.0);
    }
  }
  if (camera.Jpeg > 0) {
    CompressJpeg(light, width, height, camera.Jpeg, random.Below(8), random.Below(8));
  }

  TRenderedCell rendered;
  rendered.Picture.Width = width;
  rendered.Picture.Height = height;
  rendered.Picture.Gray.resize(light.size());
  for (std::size_t i = 0; i < light.size(); ++i) {
    rendered.Picture.Gray[i] =
        static_cast<std::uint8_t>(std::clamp(std::lround(light[i]), 0L, 255L));
  }
  constexpr double tileCorners[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
  for (std::size_t i = 0; i < 4; ++i) {
    // The corners go through the same map as the picture, so the quad is exact under tilt and
    // perspective. Tile edges 0 and 8 lie at 0.25 and 0.75 of the canvas, which is 12 and 36 in an
    // aligned picture at scale 3.
    rendered.Cell[i] = toCamera.Apply((tileCorners[i][0] + Reach) / CanvasSide,
                                      (tileCorners[i][1] + Reach) / CanvasSide);
  }
  return rendered;
}

// Applies up to three independent changes in turn, each to the result of the one before: a shift,
// a bolder stroke and single pixel edits. About 39% of tiles draw none of them and come back as
// they were.
TTile VaryTile(const TTile& tile, TLabRandom& random) {
  TTile varied = tile;
  const auto at = [&](const TTile& t, int x, int y) {
    return x >= 0 && y >= 0 && x < 8 && y < 8 && t[static_cast<std::size_t>(y * 8 + x)] != 0;
  };
  if (random.Chance(0.3)) {
    // Another font sets its letters a pixel elsewhere in the tile.
    constexpr int moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const int m = random.Below(4);
    TTile moved{};
    bool lost = false;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (!at(varied, x, y))
          continue;
        const int nx = x + moves[m][0], ny = y + moves[m][1];
        // One lit pixel pushed over the edge cancels the whole shift, since a cut stroke could
        // change the letter.
        if (nx < 0 || ny < 0 || nx >= 8 || ny >= 8) {
          lost = true;
        } else {
          moved[static_cast<std::size_t>(ny * 8 + nx)] = 1;
        }
      }
    }
    if (!lost)
      varied = moved;
  }
  if (random.Chance(0.15)) {
    // A bold console font: every stroke a pixel wider to the right.
    TTile bold = varied;
    // Reads from varied and writes to bold; done in place, each new pixel would light the next one
    // and smear the stroke to the end of the row.
    for (int y = 0; y < 8; ++y) {
      for (int x = 1; x < 8; ++x) {
        if (at(varied, x - 1, y))
          bold[static_cast<std::size_t>(y * 8 + x)] = 1;
      }
    }
    varied = bold;
  }
  const int edits = random.Chance(0.35) ? 1 + random.Below(2) : 0;
  for (int e = 0; e < edits; ++e) {
    // Looks for a fitting pixel at random and gives up after 20 tries, so an edit may come to
    // nothing; on an empty tile it always does, as no pixel has a lit neighbour.
    for (int attempt = 0; attempt < 20; ++attempt) {
      const int x = random.Below(8), y = random.Below(8);
      // Counts only the four direct neighbours, and those outside the tile count as dark.
      const int around =
          at(varied, x - 1, y) + at(varied, x + 1, y) + at(varied, x, y - 1) + at(varied, x, y + 1);
      const bool lit = at(varied, x, y);
      // Grow a stroke's end or side, or take off a pixel that ends one: a different hand, the
      // same letter.
      if ((!lit && around >= 1) || (lit && around == 1)) {
        varied[static_cast<std::size_t>(y * 8 + x)] = lit ? 0 : 1;
        break;
      }
    }
  }
  return varied;
}

}  // namespace ww
