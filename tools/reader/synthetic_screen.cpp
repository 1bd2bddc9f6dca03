/*
 * Builds a password screen from a seed, turns it into a picture and records where each letter
 * landed. MakeScreen leads: RandomPassword finds a code the font can draw, DrawScreen sets it on a
 * canvas of 8 x 8 tiles, and the optics functions make the picture. A TScreenMap that matches the
 * picture then carries the tile corners from game pixels to picture pixels. One TLabRandom passes
 * through these steps, so adding, dropping or moving a draw changes what later steps make of the
 * same seed.
 */
#include "synthetic_screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lab_random.h"
#include "pipeline/fabrication_pipeline.h"
#include "reader/letter_classes.h"
#include "screen_optics.h"

namespace ww {

namespace {

// Indexed by the value of the level, like LevelPixels below, so both tables must keep the order of
// the enum.
constexpr std::array<std::string_view, 6> LevelNames = {"screenshot", "scaled-jpeg", "photo4",
                                                        "photo3",     "photo2.2",    "photo1.5"};
// Camera pixels per game pixel, read for the photo levels. MakeScreen sets the scale of the first
// two levels itself.
constexpr std::array<double, 6> LevelPixels = {3, 2.5, 4, 3, 2.2, 1.5};
constexpr std::array<std::string_view, 5> LayoutNames = {"row-5-5-4", "row-14", "rows-5-5-4",
                                                         "rows-7-7", "rows-10-4"};

constexpr int TilesAcross = GameScreenWidth / 8;  // 32
constexpr int TilesDown = GameScreenHeight / 8;   // 30
// TVs hide the top and bottom rows of tiles, and games keep text off the edges.
constexpr int FirstRow = 2;
// With 30 rows this is 27, so text may use rows 2 to 27, two tiles clear of both the top and the
// bottom.
constexpr int LastRow = TilesDown - 3;
constexpr int FirstColumn = 1;
constexpr int LastColumn = TilesAcross - 2;

struct TTile {
  int Column = 0;
  int Row = 0;
};

// The 14 tiles of a layout from its top left, and the box they fill (in tiles).
struct TArrangement {
  std::array<TTile, PasswordLength> Tiles{};
  int Columns = 0;
  int Rows = 0;
};

// The lambda fills the tiles row by row while position runs on across rows. For sizes 10 and 4 at
// pitch 2, letter 10 (from 0) goes to column 0, row 2; Columns is the widest row, 10, and Rows is
// (2 - 1) * 2 + 1 = 3, blank row included.
TArrangement Arrange(TScreenLayout layout, int rowPitch) {
  TArrangement a;
  const auto rows = [&](std::initializer_list<int> sizes) {
    int position = 0;
    int row = 0;
    for (const int size : sizes) {
      for (int i = 0; i < size; ++i) {
        a.Tiles[static_cast<std::size_t>(position++)] = {i, row * rowPitch};
      }
      a.Columns = std::max(a.Columns, size);
      ++row;
    }
    a.Rows = (row - 1) * rowPitch + 1;
  };
  switch (layout) {
    case TScreenLayout::GroupedRow:
      // One blank tile follows the fifth and the tenth letter: letter 4 is in column 4, letter 5
      // in column 6, letter 10 in column 12 and letter 13 in column 15, which makes 16 columns.
      for (int i = 0; i < PasswordLength; ++i) {
        a.Tiles[static_cast<std::size_t>(i)] = {i + (i >= 5 ? 1 : 0) + (i >= 10 ? 1 : 0), 0};
      }
      a.Columns = 16;
      a.Rows = 1;
      break;
    case TScreenLayout::UnbrokenRow:
      rows({14});
      break;
    case TScreenLayout::ThreeRows:
      rows({5, 5, 4});
      break;
    case TScreenLayout::TwoRows:
      rows({7, 7});
      break;
    case TScreenLayout::LongAndShortRows:
      rows({10, 4});
      break;
  }
  return a;
}

// The console's picture being drawn, one tile's worth of letters at a time.
class TCanvas {
 public:
  explicit TCanvas(std::uint8_t background)
      : frame_(static_cast<std::size_t>(GameScreenWidth) * GameScreenHeight, background) {}

  // Points off the screen are dropped, so callers needn't clip what they draw.
  void Set(int u, int v, std::uint8_t value) {
    if (u >= 0 && u < GameScreenWidth && v >= 0 && v < GameScreenHeight) {
      frame_[static_cast<std::size_t>(v) * GameScreenWidth + static_cast<std::size_t>(u)] = value;
    }
  }
  // Writes only the pixels set in the glyph; the others keep what was there.
  void Glyph(TGlyphBits bits, TTile tile, std::uint8_t value) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (GlyphPixel(bits, x, y)) {
          Set(8 * tile.Column + x, 8 * tile.Row + y, value);
        }
      }
    }
  }
  // Both corners belong to the box, and extra thickness grows inwards from them.
  void Box(int u0, int v0, int u1, int v1, int thickness, std::uint8_t value) {
    for (int t = 0; t < thickness; ++t) {
      for (int u = u0; u <= u1; ++u) {
        Set(u, v0 + t, value);
        Set(u, v1 - t, value);
      }
      for (int v = v0; v <= v1; ++v) {
        Set(u0 + t, v, value);
        Set(u1 - t, v, value);
      }
    }
  }
  // Moves the pixels out, so this must be the last call on a canvas.
  TGameFrame Take() { return std::move(frame_); }

 private:
  TGameFrame frame_;
};

// The range test comes first, so the -1 that ClassOfKana gives for an unknown letter is answered
// with false and never used as an index.
bool FontHas(const TGlyphFont& font, int letterClass) {
  return letterClass >= 0 && letterClass < LetterClassCount &&
         font.Glyphs[static_cast<std::size_t>(letterClass)].has_value();
}

int ClassOfKana(std::string_view utf8) {
  for (int c = 0; c < LetterClassCount; ++c) {
    if (GlyphLetterText(c) == utf8) {
      return c;
    }
  }
  return -1;
}

// A random state the checks find no error in, fabricated as the program does, whose letters
// the font has.
TPasswordCode RandomPassword(const TGlyphFont& font, TLabRandom& random) {
  const TRandom15 source = [&random] { return random.Below(32768); };
  for (int attempt = 0; attempt < 2000; ++attempt) {
    TPasswordData state;
    // Drawn anew for each attempt, so states range from few flags set to nearly all. A fixed share
    // would keep the count of flags near one value.
    const double share = random.Uniform(0.05, 0.95);
    for (bool& flag : state.Flags) {
      flag = random.Chance(share);
    }
    state.BULLET = random.Chance(0.3) ? 0 : random.Between(0, 999);
    state.ENCRYPTION = 0;
    const TStateFabrication made = FabricateState(state, source);
    if (made.Report.HasError) {
      continue;
    }
    const TPasswordCode& code = made.Fabrication.Code;
    // Each of the letters must be in the font, because DrawScreen dereferences their glyphs
    // without a test.
    bool drawable = true;
    for (int p = 1; p <= PasswordLength; ++p) {
      drawable = drawable && FontHas(font, LetterClassOf(p, code[static_cast<std::size_t>(p - 1)]));
    }
    if (drawable) {
      return code;
    }
  }
  // The limit on attempts keeps a font with too few letters from looping forever.
  throw std::invalid_argument("font \"" + font.Name +
                              "\" lacks too many letters to draw a password with");
}

struct TDrawn {
  TGameFrame Pixels;
  std::array<TTile, PasswordLength> Cells{};
  std::array<double, 4> Focus{};  // the letters and their frame, game pixels
  bool HasFrame = false;
  bool OtherText = false;
};

// On and Off take no draw from random, so fixing a choice shifts the later draws compared with
// Random at the same seed.
bool Decide(TScreenChoice choice, TLabRandom& random, double chance) {
  switch (choice) {
    case TScreenChoice::On:
      return true;
    case TScreenChoice::Off:
      return false;
    case TScreenChoice::Random:
      break;
  }
  return random.Chance(chance);
}

// The password screen as the console draws it: dark ground, light letters in their tiles.
TDrawn DrawScreen(const TGlyphFont& font, const TPasswordCode& code, TScreenLayout layout,
                  bool frame, bool otherText, TLabRandom& random) {
  // The ground is at most 45 and the ink at least 170, so letters stand out by 125 or more. Frame
  // lines, at 130 or more, stand out by at least 85.
  const auto background = static_cast<std::uint8_t>(random.Chance(0.5) ? 0 : random.Between(0, 45));
  const auto ink = static_cast<std::uint8_t>(random.Between(170, 255));
  const auto lineInk =
      static_cast<std::uint8_t>(random.Chance(0.5) ? ink : random.Between(130, 255));
  TCanvas canvas(background);

  const TArrangement arrangement = Arrange(layout, random.Chance(0.6) ? 2 : 3);
  // A frame takes one tile on every side of the letters, and the ranges below leave room for it.
  const int ring = frame ? 1 : 0;
  const std::array<std::string_view, 5> title = {"ハ", "ス", "ワ", "ト", ""};
  // The title's row and a blank one beneath it.
  const int titleRows = otherText ? 2 : 0;
  const int lowColumn = FirstColumn + ring;
  // The last column where the block still fits. For the grouped row with a frame it is 30 - 1 - 16
  // + 1 = 14: the letters end in column 29 and the frame in column 30. The std::max below keeps
  // the range from turning over if a block were too large.
  const int highColumn = LastColumn - ring - arrangement.Columns + 1;
  const int lowRow = FirstRow + ring + titleRows;
  const int highRow = LastRow - ring - arrangement.Rows + 1;
  const int column0 = random.Between(lowColumn, std::max(lowColumn, highColumn));
  const int row0 = random.Between(lowRow, std::max(lowRow, highRow));

  TDrawn drawn;
  std::vector<bool> used(static_cast<std::size_t>(TilesDown), false);
  for (int p = 0; p < PasswordLength; ++p) {
    const TTile& t = arrangement.Tiles[static_cast<std::size_t>(p)];
    const TTile tile{column0 + t.Column, row0 + t.Row};
    const int letterClass = LetterClassOf(p + 1, code[static_cast<std::size_t>(p)]);
    canvas.Glyph(*font.Glyphs[static_cast<std::size_t>(letterClass)], tile, ink);
    drawn.Cells[static_cast<std::size_t>(p)] = tile;
  }
  // Marks the letters, frame and title with one more row above and below. With row0 10, one row of
  // letters, a frame and a title, that is rows 6 to 12.
  for (int r = row0 - ring - titleRows - 1; r <= row0 + arrangement.Rows + ring; ++r) {
    if (r >= 0 && r < TilesDown) {
      used[static_cast<std::size_t>(r)] = true;
    }
  }
  // The right and bottom edges lie just past the last tile. The title isn't in the box, so a photo
  // needn't show it.
  drawn.Focus = {8.0 * (column0 - ring), 8.0 * (row0 - ring),
                 8.0 * (column0 + arrangement.Columns + ring),
                 8.0 * (row0 + arrangement.Rows + ring)};

  if (frame) {
    // Lines a letter's distance from the letters, once or twice.
    const int offset = random.Between(1, 4);
    // The lines stay within the frame's own tile. At the most, offset 4 and thickness 2 fill
    // pixels 4 and 5, and the inner box falls on 4 + 3 = 7, the last pixel before the letters.
    const int thickness = random.Chance(0.6) ? 1 : 2;
    const int u0 = 8 * (column0 - 1) + offset;
    const int v0 = 8 * (row0 - 1) + offset;
    const int u1 = 8 * (column0 + arrangement.Columns + 1) - 1 - offset;
    const int v1 = 8 * (row0 + arrangement.Rows + 1) - 1 - offset;
    canvas.Box(u0, v0, u1, v1, thickness, lineInk);
    if (random.Chance(0.25)) {
      const int in = thickness + 1;
      canvas.Box(u0 + in, v0 + in, u1 - in, v1 - in, 1, lineInk);
    }
  }

  if (otherText) {
    // パスワード above the letters: ハ with its circle, ス, ワ, ト with its marks and the bar.
    const int titleRow = row0 - ring - 2;
    // Centres the five tiles over the letters, then holds them within the usable columns.
    const int titleColumn =
        std::clamp(column0 + (arrangement.Columns - 5) / 2, FirstColumn, LastColumn - 4);
    for (int i = 0; i < 5; ++i) {
      const TTile tile{titleColumn + i, titleRow};
      // The bar is drawn by hand as a line of 7 pixels, so it needs no glyph from the font.
      if (i == 4) {
        for (int x = 0; x < 7; ++x) {
          canvas.Set(8 * tile.Column + x, 8 * tile.Row + 3, ink);
        }
        continue;
      }
      const int letterClass = ClassOfKana(title[static_cast<std::size_t>(i)]);
      // A letter the font lacks leaves its tile blank, and its marks are left out too.
      if (!FontHas(font, letterClass)) {
        continue;
      }
      canvas.Glyph(*font.Glyphs[static_cast<std::size_t>(letterClass)], tile, ink);
      const int u = 8 * tile.Column;
      const int v = 8 * tile.Row;
      if (i == 0) {
        // Four pixels around (6, 1) make the circle, laid over the letter in the same tile.
        for (const auto& [x, y] : {std::pair{6, 0}, {5, 1}, {7, 1}, {6, 2}}) {
          canvas.Set(u + x, v + y, ink);
        }
      } else if (i == 3) {
        for (const auto& [x, y] : {std::pair{5, 0}, {5, 1}, {7, 0}, {7, 1}}) {
          canvas.Set(u + x, v + y, ink);
        }
      }
    }
    // And a row of other letters where the screen is free, as a menu or a message would stand.
    for (int attempt = 0; attempt < 30; ++attempt) {
      const int length = random.Between(3, 12);
      const int row = random.Between(FirstRow, LastRow);
      // The neighbours must be free as well. When rows 6 to 12 are marked, row 13 is refused for
      // touching 12, and row 14 is the nearest one below. If all tries fail, the screen has the
      // title alone.
      if (used[static_cast<std::size_t>(row)] ||
          (row > 0 && used[static_cast<std::size_t>(row - 1)]) ||
          (row + 1 < TilesDown && used[static_cast<std::size_t>(row + 1)])) {
        continue;
      }
      // The last letter stays within LastColumn: a length of 12 starts at column 19 at the latest
      // and ends in column 30.
      const int start = random.Between(FirstColumn, LastColumn - length + 1);
      for (int i = 0; i < length; ++i) {
        const int letterClass = random.Below(LetterClassCount);
        if (FontHas(font, letterClass)) {
          canvas.Glyph(*font.Glyphs[static_cast<std::size_t>(letterClass)], {start + i, row}, ink);
        }
      }
      used[static_cast<std::size_t>(row)] = true;
      break;
    }
  }
  drawn.Pixels = canvas.Take();
  drawn.HasFrame = frame;
  drawn.OtherText = otherText;
  return drawn;
}

}  // namespace

std::string_view ScreenLevelName(TScreenLevel level) {
  return LevelNames[static_cast<std::size_t>(level)];
}

// Looks the name up through ScreenLevelName, so the two can't disagree. The match is exact, and an
// unknown name gives nullopt.
std::optional<TScreenLevel> ScreenLevelFromName(std::string_view name) {
  for (const TScreenLevel level : ScreenLevels) {
    if (ScreenLevelName(level) == name) {
      return level;
    }
  }
  return std::nullopt;
}

// Any level but these two counts as a photo, the same split as the default branch in MakeScreen. A
// new level that isn't a photo needs a change in both.
bool IsPhotoLevel(TScreenLevel level) {
  return level != TScreenLevel::Screenshot && level != TScreenLevel::ScaledJpeg;
}

std::string_view ScreenLayoutName(TScreenLayout layout) {
  return LayoutNames[static_cast<std::size_t>(layout)];
}

std::optional<TScreenLayout> ScreenLayoutFromName(std::string_view name) {
  for (const TScreenLayout layout : ScreenLayouts) {
    if (ScreenLayoutName(layout) == name) {
      return layout;
    }
  }
  return std::nullopt;
}

// Throws out_of_range for a font index past the set, and passes on invalid_argument from
// RandomPassword when the font lacks too many letters.
TSyntheticScreen MakeScreen(const TGlyphSet& glyphs, std::size_t font, const TScreenPlan& plan,
                            std::uint64_t seed) {
  if (font >= glyphs.FontCount()) {
    throw std::out_of_range("font " + std::to_string(font) + " of " +
                            std::to_string(glyphs.FontCount()));
  }
  const TGlyphFont& glyphFont = glyphs.Font(font);
  TLabRandom random(seed);
  TSyntheticScreen screen;
  screen.Code = RandomPassword(glyphFont, random);
  screen.Layout = plan.Layout ? *plan.Layout
                              : ScreenLayouts[static_cast<std::size_t>(
                                    random.Below(static_cast<int>(ScreenLayouts.size())))];
  const bool frame = Decide(plan.Frame, random, 0.4);
  const bool otherText = Decide(plan.OtherText, random, 0.5);
  const TDrawn drawn = DrawScreen(glyphFont, screen.Code, screen.Layout, frame, otherText, random);
  screen.Frame = drawn.HasFrame;
  screen.OtherText = drawn.OtherText;

  TScreenMap map;
  switch (plan.Level) {
    case TScreenLevel::Screenshot:
      // A plain scaling by 3, with focus and curvature left at zero: a tile at column 2 starts at
      // u = 16 and lands at x = 48.
      map.Forward = {3, 0, 0, 0, 3, 0, 0, 0, 1};
      screen.Picture = ScaleFrame(drawn.Pixels, 3 * GameScreenWidth, 3 * GameScreenHeight, true);
      break;
    case TScreenLevel::ScaledJpeg: {
      const double scale = random.Uniform(2, 3);
      const int width = static_cast<int>(std::lround(GameScreenWidth * scale));
      const int height = static_cast<int>(std::lround(GameScreenHeight * scale));
      // Uses the rounded size, not scale, so the corners match the real picture. At scale 2.3 the
      // width 588.8 becomes 589 and the factor 2.3008, while the height is 552 and its factor
      // stays 2.3.
      map.Forward = {static_cast<double>(width) / GameScreenWidth,
                     0,
                     0,
                     0,
                     static_cast<double>(height) / GameScreenHeight,
                     0,
                     0,
                     0,
                     1};
      screen.Picture =
          JpegRoundTrip(ScaleFrame(drawn.Pixels, width, height, false), random.Between(60, 90));
      break;
    }
    default: {
      screen.Display = plan.Display != TScreenDisplay::Random ? plan.Display
                       : random.Chance(0.5)                   ? TScreenDisplay::Lcd
                                                              : TScreenDisplay::Crt;
      // Fills map, which the corners below depend on, so it must run before them. The JPEG step
      // after it keeps the geometry.
      const TPicture photo = PhotographFrame(drawn.Pixels, screen.Display,
                                             LevelPixels[static_cast<std::size_t>(plan.Level)],
                                             drawn.Focus, random, map);
      screen.Picture = JpegRoundTrip(photo, random.Between(35, 92));
      break;
    }
  }
  for (std::size_t p = 0; p < drawn.Cells.size(); ++p) {
    const double u = 8.0 * drawn.Cells[p].Column;
    const double v = 8.0 * drawn.Cells[p].Row;
    // Corners run clockwise from the top left. Adding 8 gives the tile's outer edge rather than
    // its last pixel, so neighbouring tiles share corners.
    screen.Cells[p] = {map.Map(u, v), map.Map(u + 8, v), map.Map(u + 8, v + 8), map.Map(u, v + 8)};
  }
  // The corners of the whole game screen, in the same order. In a photo they may lie outside the
  // picture, as only the focus box is kept inside.
  screen.Screen = {map.Map(0, 0), map.Map(GameScreenWidth, 0),
                   map.Map(GameScreenWidth, GameScreenHeight), map.Map(0, GameScreenHeight)};
  return screen;
}

}  // namespace ww
