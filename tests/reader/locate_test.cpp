/*
 * Tests finding the password's cells in a grey picture, against drawn screens whose true cell
 * corners are known. A seed fixes each screen, the locator offers several hypotheses, and
 * BestError keeps the closest, so a test passes when one of them fits and does not ask that it
 * come first. Pictures without a password must yield no hypothesis. The corner-to-quad mapping and
 * the area-averaging reduction are tested on small inputs worked out by hand.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "cell_error.h"
#include "glyph_set.h"
#include "reader/locate_layouts.h"
#include "reader/locate_password.h"
#include "reader/locate_scale.h"
#include "reader/straighten_warp.h"
#include "synthetic_screen.h"

namespace ww {
namespace {

// The static is filled on the first call and lives until the program ends, so the reference stays
// valid. If Load throws, it stays unset and the next call tries again.
const TGlyphSet& HeldOut() {
  static const TGlyphSet glyphs = TGlyphSet::Load(WW_HELDOUT_GLYPHS);
  return glyphs;
}

// Smallest error among the ways offered. With none offered it stays 1e9, so an empty result fails
// the caller's limit instead of passing unnoticed.
double BestError(const std::vector<TCellHypothesis>& found, const TSyntheticScreen& screen) {
  double best = 1e9;
  for (const TCellHypothesis& hypothesis : found) {
    best = std::min(best, CellError(hypothesis.Cells, screen.Cells));
  }
  return best;
}

// Every layout, framed or not, with other text or not, as a screenshot and as phone photos of
// an LCD and a CRT: among the ways offered, one puts every cell within a game pixel.
TEST(LocatePassword, FindsTheCellsOfEveryLayout) {
  struct TCase {
    TScreenLevel Level;
    TScreenDisplay Display;
  };
  const TCase cases[] = {{TScreenLevel::Screenshot, TScreenDisplay::Random},
                         {TScreenLevel::Photo4, TScreenDisplay::Lcd},
                         {TScreenLevel::Photo3, TScreenDisplay::Crt}};
  std::uint64_t seed = 3200;
  for (const TCase& c : cases) {
    for (const TScreenLayout layout : ScreenLayouts) {
      for (const TScreenChoice frame : {TScreenChoice::Off, TScreenChoice::On}) {
        TScreenPlan plan;
        plan.Level = c.Level;
        plan.Layout = layout;
        plan.Frame = frame;
        // One choice drives both extras, so a screen has the frame and the other text together or
        // neither.
        plan.OtherText = frame;
        plan.Display = c.Display;
        const TSyntheticScreen screen =
            MakeScreen(HeldOut(), seed % HeldOut().FontCount(), plan, seed);
        SCOPED_TRACE(testing::Message()
                     << ScreenLevelName(c.Level) << " " << ScreenLayoutName(layout)
                     << (frame == TScreenChoice::On ? " framed" : "") << " seed " << seed);
        // Counted up only after the trace text is built, so a failure names the seed its screen
        // was drawn with.
        ++seed;
        const std::vector<TCellHypothesis> found = LocatePassword(screen.Picture, 6);
        EXPECT_LT(BestError(found, screen), 1.0);
      }
    }
  }
}

TEST(LocatePassword, FindsNothingWhereNothingIs) {
  std::vector<TPicture> pictures;
  pictures.push_back({});
  pictures.push_back({1, 5000, std::vector<std::uint8_t>(5000, 200)});
  pictures.push_back({5000, 1, std::vector<std::uint8_t>(5000, 200)});
  pictures.push_back({640, 480, std::vector<std::uint8_t>(640 * 480, 16)});
  TPicture grain{800, 600, std::vector<std::uint8_t>(800 * 600)};
  std::uint32_t state = 12345;
  for (std::uint8_t& pixel : grain.Gray) {
    // The unsigned product wraps at 2^32, and the fixed start gives the same grain on every run:
    // the first pixel is 5. The top byte is taken because the lowest bit of such a sequence merely
    // alternates.
    state = state * 1664525U + 1013904223U;
    pixel = static_cast<std::uint8_t>(state >> 24);
  }
  pictures.push_back(grain);
  for (const TPicture& picture : pictures) {
    SCOPED_TRACE(testing::Message() << picture.Width << " x " << picture.Height);
    EXPECT_TRUE(LocatePassword(picture, 6).empty());
  }
}

// Corners dragged tight around the letters of any layout: one of the layouts laid over them
// puts each cell where it is; over an empty screen none is laid.
TEST(LayoutsIn, LayEveryLayoutOverCornersThatHoldIt) {
  std::uint64_t seed = 3600;
  for (const TScreenLayout layout : ScreenLayouts) {
    TScreenPlan plan;
    plan.Layout = layout;
    plan.Frame = TScreenChoice::Off;
    plan.OtherText = TScreenChoice::Off;
    const TSyntheticScreen screen = MakeScreen(HeldOut(), seed % HeldOut().FontCount(), plan, seed);
    ++seed;
    SCOPED_TRACE(ScreenLayoutName(layout));
    // The bounds start inside out, so the first corner replaces all four. They end as the upright
    // box around every cell, with no margin.
    float left = 1e9F;
    float top = 1e9F;
    float right = -1e9F;
    float bottom = -1e9F;
    for (const TQuad& cell : screen.Cells) {
      for (const TPoint& corner : cell) {
        left = std::min(left, corner.X);
        top = std::min(top, corner.Y);
        right = std::max(right, corner.X);
        bottom = std::max(bottom, corner.Y);
      }
    }
    const std::vector<TCellHypothesis> laid = LayoutsIn(screen.Picture, left, top, right, bottom);
    double best = 1e9;
    for (const TCellHypothesis& hypothesis : laid) {
      best = std::min(best, CellError(hypothesis.Cells, screen.Cells));
    }
    // Ten times tighter than the limit for locating, since here the corners are given.
    EXPECT_LT(best, 0.1);
    const TPicture empty{screen.Picture.Width, screen.Picture.Height,
                         std::vector<std::uint8_t>(screen.Picture.Gray.size(), 20)};
    EXPECT_TRUE(LayoutsIn(empty, left, top, right, bottom).empty());
  }
}

TEST(StraightenWarp, MapsTheSquareOntoTheQuadAndBack) {
  const TQuad quad{TPoint{10, 20}, TPoint{110, 30}, TPoint{120, 90}, TPoint{5, 70}};
  const THomography map = SquareToQuad(quad);
  const THomography back = Inverse(map);
  // Same order as the quad's corners: (1, 1) must land on (120, 90). The quad is no parallelogram,
  // so a map without perspective would miss a corner: three of them would put the last at (20,
  // 80), not (5, 70).
  const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    const TPoint p = map.Apply(corners[i][0], corners[i][1]);
    EXPECT_NEAR(p.X, quad[static_cast<std::size_t>(i)].X, 1e-3);
    EXPECT_NEAR(p.Y, quad[static_cast<std::size_t>(i)].Y, 1e-3);
    // Goes back from the mapped point, not the quad's own corner, so this checks the two maps
    // against each other. The sides are up to about 117 pixels long, so 1e-5 of a side is about a
    // thousandth of a pixel.
    const TPoint q = back.Apply(p.X, p.Y);
    EXPECT_NEAR(q.X, corners[i][0], 1e-5);
    EXPECT_NEAR(q.Y, corners[i][1], 1e-5);
  }
}

TEST(ScaledDown, AveragesTheAreaEachPixelCovers) {
  // Stripes two pixels wide, taken to a third of the size: each new pixel covers 1.5 stripes.
  TPicture picture{3000, 30, std::vector<std::uint8_t>(3000 * 30)};
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 3000; ++x) {
      picture.Gray[static_cast<std::size_t>(y * 3000 + x)] = (x / 2) % 2 == 0 ? 0 : 240;
    }
  }
  const TScaledPicture scaled = ScaledDown(picture, 1000);
  ASSERT_EQ(scaled.Picture.Width, 1000);
  ASSERT_EQ(scaled.Picture.Height, 10);
  EXPECT_FLOAT_EQ(scaled.ScaleX, 3.0F);
  long sum = 0;
  for (const std::uint8_t value : scaled.Picture.Gray) {
    sum += value;
  }
  // The new pixels repeat 80, 80, 160, 160, which average 120 over the 1000 x 10 picture. Taking
  // every third pixel instead would give only 0 or 240.
  EXPECT_NEAR(static_cast<double>(sum) / 10000.0, 120.0, 0.5);
  // x = 0..2 holds 0, 0, 240: a third lit.
  EXPECT_EQ(scaled.Picture.Gray[0], 80);
  // Already under the limit, so the pixels come back unchanged and nothing is enlarged.
  const TPicture small{20, 10, std::vector<std::uint8_t>(200, 7)};
  EXPECT_EQ(ScaledDown(small, 1000).Picture.Gray, small.Gray);
}

}  // namespace
}  // namespace ww
