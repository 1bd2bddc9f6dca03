/*
 * Runs the whole reader on drawn screens and compares the cells and the first candidate with the
 * screen's own truth. Screen() draws from a plan and a seed, and the tests then alter the pixels
 * where they need a larger picture, a shortened row or extra letters. The rest feed it pictures
 * without a password, malformed pictures and senseless corners, where it must report nothing
 * found.
 */
#include "reader/read_password.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "cell_error.h"
#include "glyph_set.h"
#include "reader/strip.h"
#include "synthetic_screen.h"

namespace ww {
namespace {

// Loaded once and shared by the tests here. Screen() takes the seed modulo the font count, so the
// set must hold at least one font.
const TGlyphSet& HeldOut() {
  static const TGlyphSet glyphs = TGlyphSet::Load(WW_HELDOUT_GLYPHS);
  return glyphs;
}

// The extras choice sets the frame and the other text together. The display is left at the plan's
// default, and the seed picks the font as well as the screen.
TSyntheticScreen Screen(TScreenLevel level, TScreenLayout layout, TScreenChoice extras,
                        std::uint64_t seed) {
  TScreenPlan plan;
  plan.Level = level;
  plan.Layout = layout;
  plan.Frame = extras;
  plan.OtherText = extras;
  return MakeScreen(HeldOut(), seed % HeldOut().FontCount(), plan, seed);
}

// The reader end to end on a font it never learnt: each layout, plain and with a frame and
// other text, as a screenshot and as a phone photo, reads the true password first.
TEST(ReadPassword, ReadsThePasswordOfEveryLayout) {
  std::uint64_t seed = 4200;
  for (const TScreenLevel level : {TScreenLevel::Screenshot, TScreenLevel::Photo3}) {
    for (const TScreenLayout layout : ScreenLayouts) {
      for (const TScreenChoice extras : {TScreenChoice::Off, TScreenChoice::On}) {
        const TSyntheticScreen screen = Screen(level, layout, extras, seed);
        SCOPED_TRACE(testing::Message()
                     << ScreenLevelName(level) << " " << ScreenLayoutName(layout)
                     << (extras == TScreenChoice::On ? " framed" : "") << " seed " << seed);
        ++seed;
        const TPasswordReading reading = ReadPassword(screen.Picture);
        // Ends the whole test at the first screen not found, so later seeds are not tried. The
        // checks on cells and code only record a failure and go on.
        ASSERT_TRUE(reading.Found);
        EXPECT_LT(CellError(reading.Cells, screen.Cells), 1.0);
        ASSERT_FALSE(reading.Candidates.empty());
        EXPECT_EQ(reading.Candidates.front().Code, screen.Code);
        // Whatever the layout, the strip is a single row of square cells, one for each letter, so
        // its size does not depend on the picture.
        EXPECT_EQ(reading.Strip.Width, StripCellSide * PasswordLength);
        EXPECT_EQ(reading.Strip.Height, StripCellSide);
      }
    }
  }
}

// A picture larger than the reader works at is read smaller, and its cells come back in the
// picture's own pixels.
TEST(ReadPassword, GivesCellsInTheCallersPixels) {
  const TSyntheticScreen screen =
      Screen(TScreenLevel::Screenshot, TScreenLayout::TwoRows, TScreenChoice::Off, 4300);
  TPicture large{screen.Picture.Width * 3, screen.Picture.Height * 3, {}};
  large.Gray.resize(static_cast<std::size_t>(large.Width) * static_cast<std::size_t>(large.Height));
  for (int y = 0; y < large.Height; ++y) {
    for (int x = 0; x < large.Width; ++x) {
      // Integer division repeats each source pixel as a 3 x 3 block: columns 0 to 2 of the large
      // picture all read source column 0.
      large.Gray[static_cast<std::size_t>(y * large.Width + x)] =
          screen.Picture.Gray[static_cast<std::size_t>((y / 3) * screen.Picture.Width + x / 3)];
    }
  }
  std::array<TQuad, PasswordLength> truth = screen.Cells;
  for (TQuad& cell : truth) {
    for (TPoint& corner : cell) {
      // Corners lie on pixel edges, not centres, so they scale without a half-pixel shift: source
      // pixel x covers [x, x + 1) and becomes [3x, 3x + 3).
      corner = {corner.X * 3, corner.Y * 3};
    }
  }
  const TPasswordReading reading = ReadPassword(large);
  ASSERT_TRUE(reading.Found);
  EXPECT_LT(CellError(reading.Cells, truth), 1.0);
  ASSERT_FALSE(reading.Candidates.empty());
  EXPECT_EQ(reading.Candidates.front().Code, screen.Code);
}

// Paints over the tiles of cells [first, last) of a screenshot with the screen's dark.
void Erase(TSyntheticScreen& screen, std::size_t first, std::size_t last) {
  for (std::size_t i = first; i < last; ++i) {
    const TQuad& cell = screen.Cells[i];
    // Corners 0 and 2 are top left and bottom right, which bound the tile only while it is
    // upright, as on a screenshot. The half-open ranges leave the neighbouring tile untouched.
    for (int y = static_cast<int>(cell[0].Y); y < static_cast<int>(cell[2].Y); ++y) {
      for (int x = static_cast<int>(cell[0].X); x < static_cast<int>(cell[2].X); ++x) {
        screen.Picture.Gray[static_cast<std::size_t>(y * screen.Picture.Width + x)] =
            screen.Picture.Gray[0];
      }
    }
  }
}

TEST(ReadPassword, FindsNoPasswordWhereThereIsNone) {
  std::vector<TPicture> pictures;
  pictures.push_back({640, 480, std::vector<std::uint8_t>(640 * 480, 12)});
  TPicture grain{900, 700, std::vector<std::uint8_t>(900 * 700)};
  std::uint32_t state = 99;
  for (std::uint8_t& pixel : grain.Gray) {
    state = state * 1664525U + 1013904223U;
    pixel = static_cast<std::uint8_t>(state >> 24);
  }
  pictures.push_back(grain);
  // Eleven letters of a row of fourteen: text, but not a password.
  TSyntheticScreen eleven =
      Screen(TScreenLevel::Screenshot, TScreenLayout::UnbrokenRow, TScreenChoice::Off, 4400);
  // Indices count from 0, so this clears positions 12 to 14 and leaves the first eleven letters
  // side by side.
  Erase(eleven, 11, PasswordLength);
  pictures.push_back(eleven.Picture);
  for (const TPicture& picture : pictures) {
    SCOPED_TRACE(testing::Message() << picture.Width << " x " << picture.Height);
    const TPasswordReading reading = ReadPassword(picture);
    EXPECT_FALSE(reading.Found);
    EXPECT_TRUE(reading.Candidates.empty());
  }
}

// Three more letters beside the row make a row of seventeen, which no layout of a password
// has; the corners the player drags around the fourteen find them.
TEST(ReadPassword, DraggedCornersFindWhatLocatingAloneCannot) {
  TSyntheticScreen screen =
      Screen(TScreenLevel::Screenshot, TScreenLayout::UnbrokenRow, TScreenChoice::Off, 4500);
  // In an unbroken row the distance between two left edges is also the width of a tile, so it
  // serves as the side of the copied squares.
  const float pitch = screen.Cells[1][0].X - screen.Cells[0][0].X;
  const int top = static_cast<int>(screen.Cells[0][0].Y);
  const int side = static_cast<int>(pitch);
  // One blank tile is left after the last letter. With a pitch of 24 the copies begin 24, 48 and
  // 72 pixels past the row's right edge and end at 96.
  const int copyTo = static_cast<int>(screen.Cells[13][1].X + pitch);
  // Pixels are indexed as one long array, so a copy running past the right edge would land at the
  // start of the next line.
  ASSERT_LE(copyTo + 3 * side, screen.Picture.Width);
  for (int letter = 0; letter < 3; ++letter) {
    const int from = static_cast<int>(screen.Cells[static_cast<std::size_t>(letter)][0].X);
    for (int y = top; y < top + side; ++y) {
      for (int x = 0; x < side; ++x) {
        const auto row = static_cast<std::size_t>(y * screen.Picture.Width);
        screen.Picture.Gray[row + static_cast<std::size_t>(copyTo + letter * side + x)] =
            screen.Picture.Gray[row + static_cast<std::size_t>(from + x)];
      }
    }
  }
  // Shows that the extra letters do defeat locating; without this the success below would say
  // nothing about the corners.
  EXPECT_FALSE(ReadPassword(screen.Picture).Found);

  // With a pitch of 24 this is 7.2 pixels: loose around the fourteen letters, yet 16.8 short of
  // the first copy, so the frame shuts the copies out.
  const float margin = 0.3F * pitch;
  TReadOptions options;
  options.Frame = TQuad{TPoint{screen.Cells[0][0].X - margin, screen.Cells[0][0].Y - margin},
                        TPoint{screen.Cells[13][1].X + margin, screen.Cells[13][1].Y - margin},
                        TPoint{screen.Cells[13][2].X + margin, screen.Cells[13][2].Y + margin},
                        TPoint{screen.Cells[0][3].X - margin, screen.Cells[0][3].Y + margin}};
  const TPasswordReading reading = ReadPassword(screen.Picture, options);
  ASSERT_TRUE(reading.Found);
  EXPECT_LT(CellError(reading.Cells, screen.Cells), 1.0);
  ASSERT_FALSE(reading.Candidates.empty());
  EXPECT_EQ(reading.Candidates.front().Code, screen.Code);
}

TEST(ReadPassword, TakesAnyPictureAndAnyCorners) {
  std::vector<TPicture> pictures;
  pictures.push_back({});
  pictures.push_back({1, 5000, std::vector<std::uint8_t>(5000, 255)});
  pictures.push_back({5000, 1, std::vector<std::uint8_t>(5000, 255)});
  // A 7 x 3 picture calls for 21 bytes and 5 are there, so indexing by Width and Height alone
  // would read past the end.
  pictures.push_back({7, 3, std::vector<std::uint8_t>(5, 255)});  // fewer pixels than it says
  for (const TPicture& picture : pictures) {
    SCOPED_TRACE(testing::Message() << picture.Width << " x " << picture.Height);
    EXPECT_FALSE(ReadPassword(picture).Found);
  }
  const TPicture dark{300, 200, std::vector<std::uint8_t>(300 * 200, 0)};
  // Far beyond the range of int, where converting a float is undefined, and its square overflows a
  // float to infinity.
  const float huge = 1e30F;
  // Every ordered comparison with NaN is false, so a check such as x < 0 || x > width lets it
  // through.
  const float nan = std::nanf("");
  const TQuad frames[] = {
      {TPoint{0, 0}, TPoint{0, 0}, TPoint{0, 0}, TPoint{0, 0}},
      {TPoint{-huge, -huge}, TPoint{huge, -huge}, TPoint{huge, huge}, TPoint{-huge, huge}},
      {TPoint{nan, 0}, TPoint{10, 0}, TPoint{10, 10}, TPoint{0, 10}},
      {TPoint{0, 0}, TPoint{300, 200}, TPoint{0, 200}, TPoint{300, 0}},  // crossed
      {TPoint{-5000, -5000}, TPoint{5000, -5000}, TPoint{5000, 5000}, TPoint{-5000, 5000}},
  };
  // The picture is uniformly black, so no frame can hold letters; what is tested is that each one
  // ends in an ordinary "not found".
  for (const TQuad& frame : frames) {
    TReadOptions options;
    options.Frame = frame;
    EXPECT_FALSE(ReadPassword(dark, options).Found);
  }
}

}  // namespace
}  // namespace ww
