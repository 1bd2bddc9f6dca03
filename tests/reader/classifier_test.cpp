#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/letters.h"
#include "glyph_set.h"
#include "reader/cell_patch.h"
#include "reader/letter_classes.h"
#include "reader/letter_classifier.h"
#include "reader/screen_templates.h"
#include "synthetic_screen.h"

namespace ww {
namespace {

// ---- the 46 classes -------------------------------------------------------------------------

TEST(LetterClasses, PositionsValuesAndLettersAgree) {
  struct TCase {
    int Position;
    TLetterValue Value;
    int Class;
    const char* Letter;
  };
  const TCase cases[] = {
      {1, 0, 0, "\x83\x41"},     // ア, the first of all
      {3, 13, 13, "\x83\x5A"},   // セ, the last letter only odd positions have
      {5, 14, 14, "\x83\x5C"},   // ソ at an odd position
      {2, 0, 14, "\x83\x5C"},    // and at an even one: the same class
      {13, 31, 31, "\x83\x7E"},  // ミ, the last odd letter
      {14, 17, 31, "\x83\x7E"},  // the same at an even position
      {2, 18, 32, "\x83\x80"},   // ム, the first letter only even positions have
      {14, 31, 45, "\x83\x93"},  // ン, the last of all
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.Position << " value " << int{c.Value});
    EXPECT_EQ(LetterClassOf(c.Position, c.Value), c.Class);
    EXPECT_EQ(LetterOfClass(c.Class), std::string_view(c.Letter));
    EXPECT_EQ(LetterValueOfClass(c.Position, c.Class), c.Value);
  }
}

TEST(LetterClasses, EveryLetterOfBothAlphabetsIsOneClassInCodeOrder) {
  std::set<std::string_view> alphabets(OddLetters.begin(), OddLetters.end());
  alphabets.insert(EvenLetters.begin(), EvenLetters.end());
  std::set<std::string_view> classes;
  for (int c = 0; c < LetterClassCount; ++c) {
    classes.insert(LetterOfClass(c));
    if (c > 0) {
      EXPECT_LT(LetterOfClass(c - 1), LetterOfClass(c)) << "class " << c;
    }
  }
  EXPECT_EQ(classes, alphabets);
  for (int position = 1; position <= PasswordLength; ++position) {
    for (int value = 0; value < 32; ++value) {
      const auto v = static_cast<TLetterValue>(value);
      const int c = LetterClassOf(position, v);
      EXPECT_EQ(LetterOfClass(c), AlphabetOf(position).Letters[static_cast<std::size_t>(value)]);
      EXPECT_EQ(LetterValueOfClass(position, c), v);
    }
  }
}

TEST(LetterClasses, OutOfRangeIsNoClassAndNoLetter) {
  EXPECT_EQ(LetterClassOf(0, 0), -1);
  EXPECT_EQ(LetterClassOf(15, 0), -1);
  EXPECT_EQ(LetterClassOf(1, 32), -1);
  EXPECT_EQ(LetterClassOf(2, NoLetter), -1);
  EXPECT_EQ(LetterValueOfClass(2, 0), NoLetter);   // ア is no even letter
  EXPECT_EQ(LetterValueOfClass(1, 32), NoLetter);  // ム is no odd letter
  EXPECT_EQ(LetterValueOfClass(1, -1), NoLetter);
  EXPECT_EQ(LetterValueOfClass(1, LetterClassCount), NoLetter);
  EXPECT_EQ(LetterValueOfClass(0, 0), NoLetter);
  EXPECT_TRUE(LetterOfClass(-1).empty());
  EXPECT_TRUE(LetterOfClass(LetterClassCount).empty());
}

// ---- the sampler ----------------------------------------------------------------------------

// ア as an 8 x 8 tile, row by row.
constexpr std::array<const char*, 8> Tile = {"#######.", "......#.", "...#.#..", "...##...",
                                             "...#....", "...#....", "..#.....", "........"};

bool Lit(double gx, double gy) {
  if (gx < 0 || gy < 0 || gx >= 8 || gy >= 8) {
    return false;
  }
  return Tile[static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)] == '#';
}

// The tile drawn through x = (a u + b v + c) / (g u + h v + 1) and y = (d u + e v + f) / (...),
// u and v in game pixels: each game pixel splatted as a fine grid of points, so that the test
// shares no inverse mapping with the sampler.
struct TProjective {
  double A, B, C, D, E, F, G, H;
  TPoint Map(double u, double v) const {
    const double w = G * u + H * v + 1;
    return {static_cast<float>((A * u + B * v + C) / w),
            static_cast<float>((D * u + E * v + F) / w)};
  }
};

TPicture DrawTile(const TProjective& map, int width, int height) {
  std::vector<double> light(static_cast<std::size_t>(width * height), 0.0);
  std::vector<double> weight(light.size(), 0.0);
  constexpr int Fine = 24;
  for (int i = -2 * Fine; i < 10 * Fine; ++i) {
    for (int j = -2 * Fine; j < 10 * Fine; ++j) {
      const double u = (i + 0.5) / Fine;
      const double v = (j + 0.5) / Fine;
      const TPoint at = map.Map(u, v);
      const int x = static_cast<int>(std::floor(at.X));
      const int y = static_cast<int>(std::floor(at.Y));
      if (x >= 0 && y >= 0 && x < width && y < height) {
        light[static_cast<std::size_t>(y * width + x)] += Lit(u, v) ? 220 : 20;
        weight[static_cast<std::size_t>(y * width + x)] += 1;
      }
    }
  }
  TPicture picture{width, height, std::vector<std::uint8_t>(light.size(), 20)};
  for (std::size_t i = 0; i < light.size(); ++i) {
    if (weight[i] > 0) {
      picture.Gray[i] = static_cast<std::uint8_t>(std::lround(light[i] / weight[i]));
    }
  }
  return picture;
}

TQuad QuadOf(const TProjective& map) {
  return {map.Map(0, 0), map.Map(8, 0), map.Map(8, 8), map.Map(0, 8)};
}

TEST(CellPatch, SamplesTheTileThroughItsQuad) {
  const double turn = 20 * 3.14159265358979 / 180;
  const TProjective maps[] = {
      {5, 0, 25, 0, 5, 30, 0, 0},  // straight, 5 pixels a game pixel
      {6 * std::cos(turn), -6 * std::sin(turn), 50, 6 * std::sin(turn), 6 * std::cos(turn), 20, 0,
       0},                                          // turned by 20 degrees
      {4.5, 0.8, 30, -0.5, 5.5, 25, 0.02, -0.015},  // seen in perspective
  };
  for (const TProjective& map : maps) {
    SCOPED_TRACE(testing::Message() << "map " << (&map - maps));
    const TPicture picture = DrawTile(map, 120, 120);
    const TCellPatch patch = SampleCellPatch(picture, QuadOf(map));
    double sum = 0;
    double squares = 0;
    for (int row = 0; row < CellPatchSide; ++row) {
      for (int col = 0; col < CellPatchSide; ++col) {
        // Sample centres at a quarter game pixel from the edges of the game pixel they lie in.
        const double gx = -CellPatchMargin + (col + 0.5) * 0.5;
        const double gy = -CellPatchMargin + (row + 0.5) * 0.5;
        const float value = patch.Values[PatchIndex(row, col)];
        sum += value;
        squares += value * value;
        if (Lit(gx, gy)) {
          EXPECT_GT(value, 1.0F) << "lit at " << gx << "," << gy;
        } else {
          EXPECT_LT(value, 0.35F) << "dark at " << gx << "," << gy;
        }
      }
    }
    EXPECT_NEAR(sum / CellPatchSize, 0.0, 1e-4);
    EXPECT_NEAR(squares / CellPatchSize, 1.0, 1e-3);
  }
}

TEST(CellPatch, AveragesWhatASampleCovers) {
  // Ten pixels a game pixel: the top two rows of the tile lit, below them mid grey on the left
  // and a checkerboard of single pixels on the right, as grey on average. A sampler that read
  // points would see black and white there.
  constexpr int Scale = 10;
  constexpr int Offset = 20;
  TPicture picture{120, 120, std::vector<std::uint8_t>(120 * 120, 0)};
  for (int y = Offset; y < Offset + 8 * Scale; ++y) {
    for (int x = Offset; x < Offset + 8 * Scale; ++x) {
      std::uint8_t value = 128;
      if (y < Offset + 2 * Scale) {
        value = 255;
      } else if (x >= Offset + 4 * Scale) {
        value = (x + y) % 2 == 0 ? 255 : 0;
      }
      picture.Gray[static_cast<std::size_t>(y * 120 + x)] = value;
    }
  }
  const float low = Offset;
  const float high = Offset + 8 * Scale;
  const TCellPatch patch =
      SampleCellPatch(picture, {{{low, low}, {high, low}, {high, high}, {low, high}}});
  const auto at = [&](int row, int col) { return patch.Values[PatchIndex(row, col)]; };
  // Rows 6..17 and columns 2..17 lie inside the tile below its lit rows; a sample reaches a
  // quarter of a game pixel past its centre.
  const float grey = at(10, 4);
  for (int row = 6; row < 18; ++row) {
    for (int col = 2; col < 18; ++col) {
      EXPECT_NEAR(at(row, col), grey, 0.1F) << "row " << row << " column " << col;
    }
  }
  EXPECT_GT(at(3, 10), grey + 1.0F);
}

TEST(CellPatch, QuadsThatShowNothingGiveAFlatPatch) {
  const TPicture grey{40, 40, std::vector<std::uint8_t>(1600, 90)};
  const TPicture noise = [] {
    TPicture p{40, 40, std::vector<std::uint8_t>(1600)};
    for (std::size_t i = 0; i < p.Gray.size(); ++i) {
      p.Gray[i] = static_cast<std::uint8_t>((i * 7919U) % 251U);
    }
    return p;
  }();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct TCase {
    const char* What;
    const TPicture* Picture;
    TQuad Cell;
  };
  const TPicture empty;
  const TCase cases[] = {
      {"no contrast", &grey, {{{5, 5}, {30, 5}, {30, 30}, {5, 30}}}},
      {"an empty picture", &empty, {{{5, 5}, {30, 5}, {30, 30}, {5, 30}}}},
      {"a point", &noise, {{{9, 9}, {9, 9}, {9, 9}, {9, 9}}}},
      {"a line", &noise, {{{0, 0}, {10, 10}, {20, 20}, {30, 30}}}},
      {"not a number", &noise, {{{nan, 5}, {30, 5}, {30, 30}, {5, 30}}}},
      {"infinity", &noise, {{{5, 5}, {inf, 5}, {30, 30}, {5, 30}}}},
      {"far outside", &noise, {{{1e30F, 1e30F}, {2e30F, 1e30F}, {2e30F, 2e30F}, {1e30F, 2e30F}}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TCellPatch patch = SampleCellPatch(*c.Picture, c.Cell);
    EXPECT_TRUE(
        std::all_of(patch.Values.begin(), patch.Values.end(), [](float v) { return v == 0.0F; }));
  }
}

TEST(CellPatch, MovesAQuadInGamePixels) {
  const TQuad cell = {{{10, 20}, {50, 20}, {50, 60}, {10, 60}}};
  const TQuad moved = MoveCellQuad(cell, 1, -0.5F, 0.5F);
  // Half the size about its centre (30, 40), then a game pixel (5 pixels) right and half of
  // one up.
  const TQuad expected = {{{25, 27.5F}, {45, 27.5F}, {45, 47.5F}, {25, 47.5F}}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(moved[i].X, expected[i].X, 1e-4) << "corner " << i;
    EXPECT_NEAR(moved[i].Y, expected[i].Y, 1e-4) << "corner " << i;
  }
}

// ---- reading cells --------------------------------------------------------------------------

TScreenPlan At(TScreenLevel level) {
  TScreenPlan plan;
  plan.Level = level;
  return plan;
}

const TGlyphSet& HeldOutGlyphs() {
  static const TGlyphSet glyphs = TGlyphSet::Load(WW_HELDOUT_GLYPHS);
  return glyphs;
}

struct TReadTally {
  int Cells = 0;
  int First = 0;
  int FirstThree = 0;
  double TrueLogProbability = 0;
};

void Tally(TReadTally& tally, const TPositionScores& scores, const TPasswordCode& code) {
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const std::array<float, 32>& values = scores[i];
    const float truth = values[code[i]];
    const auto above =
        std::count_if(values.begin(), values.end(), [&](float v) { return v > truth; });
    ++tally.Cells;
    tally.First += above == 0 ? 1 : 0;
    tally.FirstThree += above < 3 ? 1 : 0;
    tally.TrueLogProbability += truth;
  }
}

std::array<TQuad, PasswordLength> Moved(const std::array<TQuad, PasswordLength>& cells, float dx,
                                        float dy) {
  std::array<TQuad, PasswordLength> moved{};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    moved[i] = MoveCellQuad(cells[i], dx, dy);
  }
  return moved;
}

// A font the classifier never learnt from, on a few screens of each level: at the true cells
// and at cells half a game pixel off, as a locator may leave them.
TEST(LetterClassifier, ReadsAFontItNeverLearnt) {
  struct TCase {
    TScreenLevel Level;
    double First;       // share of letters read right first, at least
    double FirstThree;  // in the first three
  };
  const TCase cases[] = {
      {TScreenLevel::Screenshot, 0.93, 0.98},
      {TScreenLevel::Photo3, 0.90, 0.97},
      {TScreenLevel::Photo15, 0.85, 0.95},
  };
  const TGlyphSet& glyphs = HeldOutGlyphs();
  ASSERT_GT(glyphs.FontCount(), 0U);
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(ScreenLevelName(c.Level)));
    TReadTally exact;
    TReadTally moved;
    for (std::size_t font = 0; font < glyphs.FontCount(); ++font) {
      for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const TSyntheticScreen screen = MakeScreen(glyphs, font, At(c.Level), seed);
        Tally(exact, ScoreCells(screen.Picture, screen.Cells), screen.Code);
        Tally(moved, ScoreCells(screen.Picture, Moved(screen.Cells, 0.5F, -0.35F)), screen.Code);
      }
    }
    EXPECT_GE(exact.First, c.First * exact.Cells);
    EXPECT_GE(exact.FirstThree, c.FirstThree * exact.Cells);
    EXPECT_GE(moved.First, (c.First - 0.05) * moved.Cells);
    EXPECT_GE(moved.FirstThree, (c.FirstThree - 0.03) * moved.Cells);
  }
}

float LogSumExp(const float* values, std::size_t count) {
  const float top = *std::max_element(values, values + count);
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sum += std::exp(static_cast<double>(values[i] - top));
  }
  return top + static_cast<float>(std::log(sum));
}

TEST(LetterClassifier, GivesLogProbabilitiesThatAddUpToOne) {
  const TSyntheticScreen screen = MakeScreen(HeldOutGlyphs(), 0, At(TScreenLevel::Photo4), 7);
  const TClassScores scores = ClassifyCell(screen.Picture, screen.Cells[0]);
  EXPECT_NEAR(LogSumExp(scores.data(), scores.size()), 0.0F, 1e-4F);
  for (int position = 1; position <= PasswordLength; ++position) {
    const std::array<float, 32> values = PositionScoresOf(scores, position);
    EXPECT_NEAR(LogSumExp(values.data(), values.size()), 0.0F, 1e-4F) << "position " << position;
    for (int value = 0; value < 32; ++value) {
      // The position's letters keep their order and their ratios.
      const int c = LetterClassOf(position, static_cast<TLetterValue>(value));
      EXPECT_NEAR(values[static_cast<std::size_t>(value)] - values[0],
                  scores[static_cast<std::size_t>(c)] -
                      scores[static_cast<std::size_t>(LetterClassOf(position, 0))],
                  1e-4F);
    }
  }
}

TEST(LetterClassifier, ACellWithNothingInItFavoursNoLetter) {
  const TPicture black{64, 64, std::vector<std::uint8_t>(64 * 64, 12)};
  const TSyntheticScreen screen = MakeScreen(HeldOutGlyphs(), 0, At(TScreenLevel::Photo4), 9);
  TScreenTemplates templates;
  templates.Learn(screen.Picture, screen.Cells, screen.Code);
  const TScreenTemplates* const choices[] = {nullptr, &templates};
  for (const TScreenTemplates* given : choices) {
    SCOPED_TRACE(given == nullptr ? "without templates" : "with templates");
    const TClassScores scores = ClassifyCell(black, {{{8, 8}, {40, 8}, {40, 40}, {8, 40}}}, given);
    for (const float score : scores) {
      EXPECT_NEAR(score, -std::log(static_cast<float>(LetterClassCount)), 1e-5F);
    }
  }
}

// ---- the player's templates -----------------------------------------------------------------

TScreenTemplates LearnFrom(const TSyntheticScreen& screen) {
  TScreenTemplates templates;
  templates.Learn(screen.Picture, screen.Cells, screen.Code);
  return templates;
}

TEST(ScreenTemplates, KeepTheLettersOfAConfirmedReadingThroughTheirBytes) {
  const TSyntheticScreen screen = MakeScreen(HeldOutGlyphs(), 1, At(TScreenLevel::Photo3), 11);
  const TScreenTemplates templates = LearnFrom(screen);
  std::array<int, LetterClassCount> expected{};
  for (int position = 1; position <= PasswordLength; ++position) {
    const int c = LetterClassOf(position, screen.Code[static_cast<std::size_t>(position - 1)]);
    expected[static_cast<std::size_t>(c)] =
        std::min(expected[static_cast<std::size_t>(c)] + 1, TScreenTemplates::PatchesPerClass);
  }
  for (int c = 0; c < LetterClassCount; ++c) {
    EXPECT_EQ(templates.PatchCount(c), expected[static_cast<std::size_t>(c)]) << "class " << c;
  }
  const std::optional<TScreenTemplates> back = TScreenTemplates::FromBytes(templates.ToBytes());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, templates);
  EXPECT_EQ(back->ToBytes(), templates.ToBytes());

  const std::optional<TScreenTemplates> none =
      TScreenTemplates::FromBytes(TScreenTemplates().ToBytes());
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->Empty());
}

TEST(ScreenTemplates, KeepTheNewestFewOfALetter) {
  const TSyntheticScreen screen = MakeScreen(HeldOutGlyphs(), 0, At(TScreenLevel::Screenshot), 3);
  TScreenTemplates templates;
  for (int i = 0; i < TScreenTemplates::PatchesPerClass + 2; ++i) {
    templates.Learn(screen.Picture, screen.Cells, screen.Code);
  }
  const int first = LetterClassOf(1, screen.Code[0]);
  EXPECT_EQ(templates.PatchCount(first), TScreenTemplates::PatchesPerClass);
}

std::uint32_t Fnv1a(std::string_view bytes) {
  std::uint32_t hash = 2166136261U;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619U;
  }
  return hash;
}

std::string WithHash(std::string body) {
  const std::uint32_t hash = Fnv1a(body);
  for (int i = 0; i < 4; ++i) {
    body.push_back(static_cast<char>((hash >> (8 * i)) & 0xFFU));
  }
  return body;
}

TEST(ScreenTemplates, RefuseBytesThatAreDamagedOrOfAnotherVersion) {
  const TSyntheticScreen screen = MakeScreen(HeldOutGlyphs(), 2, At(TScreenLevel::Photo4), 5);
  const std::string bytes = LearnFrom(screen).ToBytes();
  ASSERT_GT(bytes.size(), 100U);
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(TScreenTemplates::FromBytes(bytes.substr(0, length)).has_value()) << length;
  }
  EXPECT_FALSE(TScreenTemplates::FromBytes(bytes + '\0').has_value());
  for (std::size_t at = 0; at < bytes.size(); at += at < 64 ? 1 : 97) {
    for (const unsigned char flip : {0x01U, 0x80U, 0xFFU}) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ flip);
      EXPECT_FALSE(TScreenTemplates::FromBytes(damaged).has_value()) << "byte " << at;
    }
  }
  // Well formed but of another version, or of another number of classes or patch size: the
  // hash is right, the meaning is not ours.
  const std::string body = bytes.substr(0, bytes.size() - 4);
  for (const std::size_t at : {std::size_t{4}, std::size_t{5}, std::size_t{6}}) {
    std::string other = body;
    other[at] = static_cast<char>(other[at] + 1);
    EXPECT_FALSE(TScreenTemplates::FromBytes(WithHash(other)).has_value()) << "byte " << at;
  }
  // More patches of a letter than are kept, with a right hash.
  std::string crowded = body;
  crowded[7] = static_cast<char>(TScreenTemplates::PatchesPerClass + 1);
  EXPECT_FALSE(TScreenTemplates::FromBytes(WithHash(crowded)).has_value());
  EXPECT_TRUE(TScreenTemplates::FromBytes(WithHash(body)).has_value());
}

// The player's own screen, learnt from a confirmed reading, makes the next picture of it read
// better: the same screen at cells a locator left a little off, and a new picture of the same
// TV that shares letters with the ones learnt.
TEST(ScreenTemplates, MakeTheNextPictureOfTheSameScreenReadBetter) {
  const TGlyphSet& glyphs = HeldOutGlyphs();
  TReadTally without;
  TReadTally with;
  for (std::size_t font = 0; font < glyphs.FontCount(); ++font) {
    TScreenPlan plan = At(TScreenLevel::Photo15);
    const TSyntheticScreen first = MakeScreen(glyphs, font, plan, 21);
    TScreenTemplates templates = LearnFrom(first);
    plan.Display = first.Display;
    plan.Layout = first.Layout;
    for (std::uint64_t seed = 22; seed <= 24; ++seed) {
      const TSyntheticScreen seen = MakeScreen(glyphs, font, plan, seed);
      templates.Learn(seen.Picture, seen.Cells, seen.Code);
    }
    const TSyntheticScreen next = MakeScreen(glyphs, font, plan, 25);
    for (const TSyntheticScreen* screen : {&first, &next}) {
      const auto cells = Moved(screen->Cells, -0.4F, 0.3F);
      Tally(without, ScoreCells(screen->Picture, cells), screen->Code);
      Tally(with, ScoreCells(screen->Picture, cells, &templates), screen->Code);
    }
  }
  EXPECT_GT(with.TrueLogProbability, without.TrueLogProbability);
  EXPECT_GE(with.First, without.First);
  EXPECT_GE(with.First, 0.95 * with.Cells);
}

}  // namespace
}  // namespace ww
