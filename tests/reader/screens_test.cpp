/*
 * Tests the two things the reader's tests stand on: the glyph file parser and the generator of
 * synthetic screens. The parser is given short texts, good and bad, and its fonts, bits and error
 * messages are checked. The generator's screens are then checked against those glyphs: a
 * position's code value gives a letter class, the class gives the glyph's bits, and AtGamePixel
 * samples the picture through the cell's quad to compare. Seeds are fixed throughout, so a failure
 * can be repeated.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/letters.h"
#include "glyph_set.h"
#include "pipeline/analysis_pipeline.h"
#include "reader/letter_classes.h"
#include "synthetic_screen.h"

namespace ww {
namespace {

// Shared by the tests of this file and read once. Most screens below use font 0 or take a number
// modulo the font count, so the set may not be empty.
const TGlyphSet& HeldOut() {
  static const TGlyphSet glyphs = TGlyphSet::Load(WW_HELDOUT_GLYPHS);
  return glyphs;
}

// ---- the glyph file -------------------------------------------------------------------------

constexpr const char* Ka = "7e02141810102000";  // any non-empty tile

TEST(GlyphFile, RefusesABadFileNamingTheLine) {
  struct TCase {
    std::string Text;
    std::string Error;
  };
  // A whole valid letter line. Cases add it where the letters must be in order, so that only the
  // intended fault is left to report.
  const std::string a = std::string("ア\t") + Ka + "\n";
  const std::vector<TCase> cases = {
      {"", "src:1: no font in the file"},
      {"\n\n", "src:2: no font in the file"},
      {a, "src:1: a letter before the first font line"},
      {"font\tmisaki\n", "src:1: a font line is font<TAB>family<TAB>name"},
      {"font\t\tname\n" + a, "src:1: a font line is"},
      {"font\tf\tn\nA\t" + std::string(Ka) + "\n", "src:2: \"A\" is no letter of a password"},
      {"font\tf\tn\nガ\t" + std::string(Ka) + "\n", "src:2: \"ガ\" is no letter of a password"},
      {"font\tf\tn\nア\t7e021418101020\n", "src:2: \"7e021418101020\" is not 16 hex digits"},
      {"font\tf\tn\nア\t7e0214181010200g\n", "is not 16 hex digits"},
      {"font\tf\tn\nア\t0000000000000000\n", "src:2: the letter ア is empty"},
      {"font\tf\tn\n" + a + a, "src:3: the letter ア twice in font \"n\""},
      {"font\tf\tn\nfont\tf\tm\n" + a, "src:2: font \"n\" has no letters"},
      {"font\tf\tn\n" + a + "font\tf\tm\n", "src:3: font \"m\" has no letters"},
      {"font\tf\tn\nア\t" + std::string(Ka) + "\textra\n", "src:2: a letter line is"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      TGlyphSet::Parse(c.Text, "src");
      // Reached only when the text was accepted. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const TGlyphFileError& error) {
      // A substring is enough, so some cases give only part of the message.
      EXPECT_NE(std::string(error.what()).find(c.Error), std::string::npos) << error.what();
    }
  }
}

TEST(GlyphFile, AMissingFileIsNamed) {
  try {
    TGlyphSet::Load("/nonexistent/glyphs.txt");
    ADD_FAILURE() << "loaded";
  } catch (const TGlyphFileError& error) {
    // Compared in full, unlike the parse errors: no line was read, so the message has the path but
    // no line number.
    EXPECT_EQ(std::string(error.what()), "/nonexistent/glyphs.txt: cannot be opened");
  }
}

TEST(GlyphFile, ReadsFontsFamiliesAndBits) {
  // Besides plain lines, the text has a carriage return, capital hex digits, a blank line between
  // fonts, and family "one" coming back after "two".
  const TGlyphSet set = TGlyphSet::Parse(
      "font\tone\ta\r\nア\t8000000000000001\nン\tFF00000000000000\n\n"
      "font\ttwo\tb\nソ\t0100000000000000\nfont\tone\tc\nイ\t0000000000000080\n",
      "src");
  ASSERT_EQ(set.FontCount(), 3U);
  // Three fonts but two families: one that comes back is not listed again.
  EXPECT_EQ(set.Families(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(set.FontsOfFamily("one"), (std::vector<std::size_t>{0, 2}));
  // The second argument turns the choice round and gives the fonts outside the family.
  EXPECT_EQ(set.FontsOfFamily("one", true), (std::vector<std::size_t>{1}));
  const TGlyphFont& a = set.Font(0);
  EXPECT_EQ(a.Family, "one");
  EXPECT_EQ(a.Name, "a");
  ASSERT_TRUE(a.Glyphs[0].has_value());
  EXPECT_TRUE(GlyphPixel(*a.Glyphs[0], 0, 0));  // most significant bit: top left
  // Each byte is a row, top row first, and its high bit is the left pixel. In 8000000000000001 the
  // leading 8 lights (0, 0) and the final 1 lights (7, 7).
  EXPECT_TRUE(GlyphPixel(*a.Glyphs[0], 7, 7));
  EXPECT_FALSE(GlyphPixel(*a.Glyphs[0], 1, 0));
  ASSERT_TRUE(a.Glyphs[45].has_value());  // ン, the last class
  for (int x = 0; x < 8; ++x) {
    EXPECT_TRUE(GlyphPixel(*a.Glyphs[45], x, 0));
    EXPECT_FALSE(GlyphPixel(*a.Glyphs[45], x, 1));
  }
  // Only the two letters written for this font are set; the other classes stay without a glyph,
  // which is why HasAll is false below.
  EXPECT_EQ(
      std::count_if(a.Glyphs.begin(), a.Glyphs.end(), [](const auto& g) { return g.has_value(); }),
      2);
  EXPECT_TRUE(GlyphPixel(*set.Font(1).Glyphs[14], 7, 0));  // ソ is class 14
  // The last byte is 80, so the bottom row has only its left pixel.
  EXPECT_TRUE(GlyphPixel(*set.Font(2).Glyphs[1], 0, 7));
  EXPECT_FALSE(a.HasAll());
}

TEST(GlyphFile, TheHeldOutFamilyIsMisakiWithEveryLetter) {
  const TGlyphSet& glyphs = HeldOut();
  EXPECT_EQ(glyphs.Families(), (std::vector<std::string>{"misaki"}));
  // Keeps the loop below from passing over an empty set.
  ASSERT_GE(glyphs.FontCount(), 1U);
  for (const TGlyphFont& font : glyphs.Fonts()) {
    EXPECT_TRUE(font.HasAll()) << font.Name;
  }
  // The letters as the file writes them are those of the codec's classes.
  EXPECT_EQ(GlyphLetterText(0), "ア");
  EXPECT_EQ(GlyphLetterText(14), "ソ");
  EXPECT_EQ(GlyphLetterText(45), "ン");
}

// ---- the screens ----------------------------------------------------------------------------

bool SamePicture(const TPicture& a, const TPicture& b) {
  // The sizes are compared too, since a 2 x 3 and a 3 x 2 picture can hold the same bytes.
  return a.Width == b.Width && a.Height == b.Height && a.Gray == b.Gray;
}

TEST(SyntheticScreen, TheSameSeedMakesTheSameScreenAtEveryLevel) {
  for (const TScreenLevel level : ScreenLevels) {
    SCOPED_TRACE(std::string(ScreenLevelName(level)));
    TScreenPlan plan;
    plan.Level = level;
    const TSyntheticScreen one = MakeScreen(HeldOut(), 0, plan, 77);
    const TSyntheticScreen again = MakeScreen(HeldOut(), 0, plan, 77);
    const TSyntheticScreen other = MakeScreen(HeldOut(), 0, plan, 78);
    EXPECT_TRUE(SamePicture(one.Picture, again.Picture));
    EXPECT_EQ(one.Code, again.Code);
    for (std::size_t p = 0; p < one.Cells.size(); ++p) {
      for (std::size_t c = 0; c < 4; ++c) {
        // Exact equality of floats is meant: the same seed must repeat the same arithmetic, not
        // merely come close.
        EXPECT_EQ(one.Cells[p][c].X, again.Cells[p][c].X);
        EXPECT_EQ(one.Cells[p][c].Y, again.Cells[p][c].Y);
      }
    }
    EXPECT_FALSE(SamePicture(one.Picture, other.Picture));
    EXPECT_EQ(one.Picture.Gray.size(), static_cast<std::size_t>(one.Picture.Width) *
                                           static_cast<std::size_t>(one.Picture.Height));
  }
}

TEST(SyntheticScreen, ThePasswordIsValidAndErrorFree) {
  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const TSyntheticScreen screen = MakeScreen(HeldOut(), seed % HeldOut().FontCount(), {}, seed);
    // The drawn code is turned into letters and analysed as typed text would be, so the check does
    // not rely on the generator's own word.
    const TPasswordText text = CodeToLetters(screen.Code);
    const TPasswordAnalysis analysis = AnalyzePassword(std::string(text.View()));
    EXPECT_TRUE(analysis.Ok);
    EXPECT_FALSE(analysis.Report.HasError) << seed;
    seen.insert(std::string(text.View()));
  }
  // The set drops repeats, so up to two of the twenty seeds may draw a password already seen.
  EXPECT_GE(seen.size(), 18U);  // drawn from the seed, not one password again and again
}

// The picture's value at the centre of game pixel (x, y) of a cell, through its quad.
float AtGamePixel(const TPicture& picture, const TQuad& q, int x, int y) {
  // Takes the centre of the game pixel as a share of the tile, then blends the corners along the
  // top and bottom edges and between them. For a tile from 24 to 48, x = 0 gives 0.0625 and so
  // 25.5: picture pixel 25, the middle of the three that show it.
  const double s = (x + 0.5) / 8, t = (y + 0.5) / 8;
  const double px = (1 - t) * ((1 - s) * q[0].X + s * q[1].X) + t * ((1 - s) * q[3].X + s * q[2].X);
  const double py = (1 - t) * ((1 - s) * q[0].Y + s * q[1].Y) + t * ((1 - s) * q[3].Y + s * q[2].Y);
  // Keeps the index inside the picture when a quad reaches past its edge.
  const int ix = std::clamp(static_cast<int>(px), 0, picture.Width - 1);
  const int iy = std::clamp(static_cast<int>(py), 0, picture.Height - 1);
  return picture.Gray[static_cast<std::size_t>(iy) * static_cast<std::size_t>(picture.Width) +
                      static_cast<std::size_t>(ix)];
}

// Positions count from 1 while Code counts from 0. The class depends on the position as well as
// the value there. The glyph is read without a check, so the font must have that letter.
TGlyphBits GlyphOf(const TGlyphFont& font, const TSyntheticScreen& screen, int position) {
  const int letterClass =
      LetterClassOf(position, screen.Code[static_cast<std::size_t>(position - 1)]);
  return *font.Glyphs[static_cast<std::size_t>(letterClass)];
}

TEST(SyntheticScreen, AScreenshotShowsEachLetterExactlyInItsQuad) {
  for (const TScreenLayout layout : ScreenLayouts) {
    SCOPED_TRACE(std::string(ScreenLayoutName(layout)));
    TScreenPlan plan;
    plan.Layout = layout;
    plan.Frame = TScreenChoice::Off;
    plan.OtherText = TScreenChoice::Off;
    const std::size_t font = static_cast<std::size_t>(layout) % HeldOut().FontCount();
    const TSyntheticScreen screen = MakeScreen(HeldOut(), font, plan, 5);
    ASSERT_EQ(screen.Picture.Width, 768);
    ASSERT_EQ(screen.Picture.Height, 720);
    // The top left pixel stands for the background. This holds because frame and other text are
    // off and no letter reaches that corner.
    const std::uint8_t background = screen.Picture.Gray[0];
    std::size_t lit = 0;
    for (int p = 1; p <= PasswordLength; ++p) {
      const TQuad& q = screen.Cells[static_cast<std::size_t>(p - 1)];
      // The tile is 24 x 24 picture pixels on the 3x grid.
      EXPECT_EQ(q[1].X - q[0].X, 24);
      EXPECT_EQ(q[3].Y - q[0].Y, 24);
      // Tiles sit on whole columns of the screen: 768 pixels make 32 columns of 24.
      EXPECT_EQ(std::fmod(q[0].X, 24.0F), 0);
      const TGlyphBits bits = GlyphOf(HeldOut().Font(font), screen, p);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          // Looks at just the middle pixel of each 3 x 3 block; the count after the loop covers
          // the rest.
          const bool on = AtGamePixel(screen.Picture, q, x, y) != background;
          EXPECT_EQ(on, GlyphPixel(bits, x, y)) << "position " << p << " at " << x << "," << y;
          // One lit game pixel is 3 x 3 = 9 picture pixels, so a glyph with 20 lit adds 180. A
          // block drawn in part or a stray pixel makes the picture's own count differ from this
          // sum.
          lit += GlyphPixel(bits, x, y) ? 9 : 0;
        }
      }
    }
    // Nothing is drawn outside the letters' tiles.
    EXPECT_EQ(static_cast<std::size_t>(
                  std::count_if(screen.Picture.Gray.begin(), screen.Picture.Gray.end(),
                                [&](std::uint8_t v) { return v != background; })),
              lit);
  }
}

// Walks the positions in reading order and compares each cell with the one before. The grouped row
// has gaps before 6 and 11, which makes groups of 5, 5 and 4 letters.
TEST(SyntheticScreen, LayoutsPlaceTheCellsInRowsAndGroups) {
  struct TCase {
    TScreenLayout Layout;
    std::vector<int> RowStarts;   // positions that begin a row
    std::vector<int> GapsBefore;  // positions after a blank tile in the same row
  };
  const std::vector<TCase> cases = {
      {TScreenLayout::GroupedRow, {1}, {6, 11}},      {TScreenLayout::UnbrokenRow, {1}, {}},
      {TScreenLayout::ThreeRows, {1, 6, 11}, {}},     {TScreenLayout::TwoRows, {1, 8}, {}},
      {TScreenLayout::LongAndShortRows, {1, 11}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(ScreenLayoutName(c.Layout)));
    // Only the layout is set. The distances of 24 and 48 below hold for upright tiles of 24
    // pixels, so they rely on the plan's default level drawing such a screen.
    TScreenPlan plan;
    plan.Layout = c.Layout;
    const TSyntheticScreen screen = MakeScreen(HeldOut(), 0, plan, 9);
    EXPECT_EQ(screen.Layout, c.Layout);
    // Starts at 2 because each step needs a cell before it, at index p - 2.
    for (int p = 2; p <= PasswordLength; ++p) {
      const TQuad& before = screen.Cells[static_cast<std::size_t>(p - 2)];
      const TQuad& cell = screen.Cells[static_cast<std::size_t>(p - 1)];
      const bool newRow = std::find(c.RowStarts.begin(), c.RowStarts.end(), p) != c.RowStarts.end();
      const bool gap = std::find(c.GapsBefore.begin(), c.GapsBefore.end(), p) != c.GapsBefore.end();
      if (newRow) {
        EXPECT_GE(cell[0].Y - before[0].Y, 48) << p;  // a blank row at least
        EXPECT_EQ(cell[0].X, screen.Cells[0][0].X) << p;
      } else {
        EXPECT_EQ(cell[0].Y, before[0].Y) << p;
        // Neighbours are one tile of 24 apart; a blank tile between them makes 48.
        EXPECT_EQ(cell[0].X - before[0].X, gap ? 48 : 24) << p;
      }
    }
  }
}

TEST(SyntheticScreen, PhotosKeepTheLettersInsideTheirQuads) {
  for (const TScreenLevel level : ScreenLevels) {
    for (const TScreenDisplay display : {TScreenDisplay::Lcd, TScreenDisplay::Crt}) {
      for (std::uint64_t seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE(std::string(ScreenLevelName(level)) +
                     (display == TScreenDisplay::Lcd ? " lcd " : " crt ") + std::to_string(seed));
        TScreenPlan plan;
        plan.Level = level;
        plan.Display = display;
        const TSyntheticScreen screen = MakeScreen(HeldOut(), 0, plan, seed);
        const TPicture& picture = screen.Picture;
        // The loop goes through both displays at every level, but the display and the size are
        // checked for photos alone.
        if (IsPhotoLevel(level)) {
          EXPECT_EQ(screen.Display, display);
          EXPECT_GE(std::max(picture.Width, picture.Height), 1000);
          EXPECT_LE(std::max(picture.Width, picture.Height), 1450);
        }
        for (int p = 1; p <= PasswordLength; ++p) {
          const TQuad& q = screen.Cells[static_cast<std::size_t>(p - 1)];
          for (const TPoint& corner : q) {
            // With all four corners inside, every blended sample point is inside too, so the clamp
            // in AtGamePixel changes nothing here.
            EXPECT_GT(corner.X, 0);
            EXPECT_GT(corner.Y, 0);
            EXPECT_LT(corner.X, static_cast<float>(picture.Width));
            EXPECT_LT(corner.Y, static_cast<float>(picture.Height));
          }
          // The letter's strokes are lighter than the rest of its tile.
          const TGlyphBits bits = GlyphOf(HeldOut().Font(0), screen, p);
          double ink = 0, blank = 0;
          int inkCount = 0, blankCount = 0;
          for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
              const float v = AtGamePixel(picture, q, x, y);
              if (GlyphPixel(bits, x, y)) {
                ink += v;
                ++inkCount;
              } else {
                blank += v;
                ++blankCount;
              }
            }
          }
          // Compares the mean of the stroke samples with the mean of the others, so noise in
          // single pixels is tolerated, and asks for more than 8 grey levels between them. If
          // either count were zero the mean would be NaN and the check would fail.
          EXPECT_GT(ink / inkCount, blank / blankCount + 8) << "position " << p;
        }
      }
    }
  }
}

TEST(SyntheticScreen, RefusesAFontItCannotDrawWith) {
  // FontCount() is the first index past the end.
  EXPECT_THROW(MakeScreen(HeldOut(), HeldOut().FontCount(), {}, 1), std::out_of_range);
  // The parser accepts a font with a single letter; it is MakeScreen that refuses to draw with it,
  // by a different exception than for a bad index.
  const TGlyphSet few = TGlyphSet::Parse(std::string("font\tf\tn\nア\t") + Ka + "\n", "few");
  EXPECT_THROW(MakeScreen(few, 0, {}, 1), std::invalid_argument);
}

TEST(SyntheticScreen, NamesOfLevelsAndLayoutsGoBothWays) {
  for (const TScreenLevel level : ScreenLevels) {
    // Going there and back also fails if two levels share a name, since one of them would come
    // back as the other.
    EXPECT_EQ(ScreenLevelFromName(ScreenLevelName(level)), level);
  }
  for (const TScreenLayout layout : ScreenLayouts) {
    EXPECT_EQ(ScreenLayoutFromName(ScreenLayoutName(layout)), layout);
  }
  // An unknown name gives an empty optional, not some default level, so callers have to check.
  EXPECT_FALSE(ScreenLevelFromName("photo5").has_value());
  EXPECT_FALSE(ScreenLayoutFromName("").has_value());
}

}  // namespace
}  // namespace ww
