#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lab_random.h"
#include "reader/picture.h"
#include "synthetic_screen.h"

namespace ww {

// The console's picture: GameScreenWidth x GameScreenHeight values 0..255, row by row.
using TGameFrame = std::vector<std::uint8_t>;

// Where a point of the game screen (game pixels, 0..256 x 0..240) lands in a picture.
class TScreenMap {
 public:
  TPoint Map(double u, double v) const;

  // Picture = T + M q / (1 + a.q) with q = s - Focus, s the flat point of the screen that
  // shows game point g (a CRT's bulging glass moves g off s by Curvature).
  std::array<double, 9> Forward{1, 0, 0, 0, 1, 0, 0, 0, 1};  // homography on q, row-major
  double FocusU = 0;
  double FocusV = 0;
  double Curvature = 0;
};

// The flat point s of the screen that shows game point g, and back.
void CurveToGame(double curvature, double su, double sv, double& gu, double& gv);
void GameToCurve(double curvature, double gu, double gv, double& su, double& sv);

// An emulator's screenshot: nearest neighbour at `scale` (lossless) or bilinear.
TPicture ScaleFrame(const TGameFrame& frame, int width, int height, bool nearest);

// A phone photo of the frame on an LCD or a CRT at about `pixelsPerGamePixel` camera pixels
// per game pixel, the game box focus (u0, v0, u1, v1) kept well inside the picture. Fills `map`.
TPicture PhotographFrame(const TGameFrame& frame, TScreenDisplay display, double pixelsPerGamePixel,
                         const std::array<double, 4>& focus, TLabRandom& random, TScreenMap& map);

// The picture saved as a JPEG of `quality` and decoded again, as a phone or an editor does.
TPicture JpegRoundTrip(const TPicture& picture, int quality);

}  // namespace ww
