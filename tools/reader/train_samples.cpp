/*
 * Builds the trainer's input from glyph fonts. LettersOf unpacks the chosen fonts into tiles and
 * lists which letters can be drawn; DrawCell then takes one of those letters, may vary it,
 * surrounds it with neighbours of the same font and renders it with its class. The quad functions
 * displace a cell's corners to imitate a locator's error. Nothing here keeps state between calls:
 * randomness comes from the TLabRandom passed in, so the order of draws decides what a given
 * random sequence produces.
 */
#include "train_samples.h"

#include <algorithm>

namespace ww {

namespace {

TTile TileOf(TGlyphBits bits) {
  TTile tile{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      tile[static_cast<std::size_t>(y * 8 + x)] = GlyphPixel(bits, x, y) ? 1 : 0;
    }
  }
  return tile;
}

// A blank tile comes back when the chance fails, or when eight draws in a row hit classes this
// font has no glyph for. The cap on attempts keeps a sparse font from looping endlessly.
TTile NeighbourTile(const TLetterSet& set, std::size_t font, TLabRandom& random, double chance) {
  if (!random.Chance(chance))
    return TTile{};
  for (int attempt = 0; attempt < 8; ++attempt) {
    const auto& tile = set.Fonts[font][static_cast<std::size_t>(random.Below(LetterClassCount))];
    if (tile)
      return *tile;
  }
  return TTile{};
}

}  // namespace

TLetterSet LettersOf(const TGlyphSet& glyphs, const std::vector<std::size_t>& fonts) {
  TLetterSet set;
  for (const std::size_t index : fonts) {
    const TGlyphFont& font = glyphs.Font(index);
    std::vector<std::optional<TTile>> tiles(LetterClassCount);
    for (int c = 0; c < LetterClassCount; ++c) {
      if (font.Glyphs[static_cast<std::size_t>(c)]) {
        tiles[static_cast<std::size_t>(c)] = TileOf(*font.Glyphs[static_cast<std::size_t>(c)]);
        // The size is read before the push below, so it is the index this font is about to get.
        // With fonts {4, 9}, the letters of font 9 carry 1, not 9.
        set.Letters.push_back({c, set.Fonts.size()});
      }
    }
    set.Fonts.push_back(std::move(tiles));
  }
  return set;
}

std::vector<std::size_t> FontsOutside(const TGlyphSet& glyphs,
                                      const std::vector<std::string>& families, bool inside) {
  std::vector<std::size_t> fonts;
  for (std::size_t i = 0; i < glyphs.FontCount(); ++i) {
    const bool listed =
        std::find(families.begin(), families.end(), glyphs.Font(i).Family) != families.end();
    if (listed == inside)
      fonts.push_back(i);
  }
  return fonts;
}

TCellNeighbours DrawNeighbours(const TLetterSet& set, std::size_t font, TLabRandom& random) {
  TCellNeighbours n;
  n.GapX = random.Chance(0.6) ? 0 : 1 + random.Below(8);
  n.Left = NeighbourTile(set, font, random, 0.6);
  n.Right = NeighbourTile(set, font, random, 0.6);
  constexpr int gaps[] = {0, 2, 4, 8, 8};
  n.GapY = gaps[random.Below(5)];
  n.Above = NeighbourTile(set, font, random, 0.35);
  n.Below = NeighbourTile(set, font, random, 0.35);
  if (random.Chance(0.08)) {
    n.FrameSide = random.Below(4);
    n.FrameDistance = 2 + random.Below(3);
  }
  return n;
}

TQuad JitterQuad(const TQuad& cell, TLabRandom& random, double spread) {
  // The deviation grows with `spread` but the limit does not: at spread 1 a shift deviates by 0.4,
  // at spread 4 by 1.6, and both are cut at 1.3.
  const auto clampNormal = [&](double deviation, double limit) {
    return std::clamp(random.Normal() * deviation, -limit, limit);
  };
  const float dx = static_cast<float>(clampNormal(0.4 * spread, 1.3));
  const float dy = static_cast<float>(clampNormal(0.4 * spread, 1.3));
  const float scale = static_cast<float>(1 + clampNormal(0.04 * spread, 0.12));
  TQuad moved = MoveCellQuad(cell, dx, dy, scale);
  // Converts corner errors to the picture's scale. If corners 0 and 1 lie 5 * CellTileSide apart,
  // this is 5, and a corner moves by at most 0.4 * 5 = 2 along each axis.
  const double side = std::hypot(cell[1].X - cell[0].X, cell[1].Y - cell[0].Y) / CellTileSide;
  for (TPoint& corner : moved) {
    corner.X += static_cast<float>(clampNormal(0.12 * spread, 0.4) * side);
    corner.Y += static_cast<float>(clampNormal(0.12 * spread, 0.4) * side);
  }
  return moved;
}

TQuad EvaluationJitter(const TQuad& cell, TLabRandom& random) {
  const double distance = random.Uniform(1.0 / 3, 1.0);
  const double angle = random.Uniform(0, 6.283185307179586);
  const double scale = random.Uniform(0.95, 1.05);
  return MoveCellQuad(cell, static_cast<float>(distance * std::cos(angle)),
                      static_cast<float>(distance * std::sin(angle)), static_cast<float>(scale));
}

TCellLevel DrawLevel(TLabRandom& random) {
  // Photos are the harder and commoner case; screenshots are easy to learn.
  constexpr double weights[] = {0.12, 0.13, 0.17, 0.2, 0.2, 0.18};
  // Walks the weights, subtracting each one passed: 0.3 becomes 0.18, then 0.05, which is below
  // 0.17 and picks level 2. There must be a weight for each entry of CellLevels.
  double u = random.Unit();
  for (std::size_t i = 0; i < CellLevels.size(); ++i) {
    if (u < weights[i])
      return CellLevels[i];
    u -= weights[i];
  }
  // The weights add up to 1, so this is reached only when rounding leaves a remainder.
  return CellLevels.back();
}

TCellSample DrawCell(const TLetterSet& set, const TLetter& letter, TCellLevel level, bool vary,
                     TLabRandom& random) {
  // The optional is read unchecked, so the letter must come from this same set: LettersOf lists
  // only letters whose tile exists.
  TTile tile = *set.Fonts[letter.Font][static_cast<std::size_t>(letter.Class)];
  if (vary)
    tile = VaryTile(tile, random);
  const TCellNeighbours neighbours = DrawNeighbours(set, letter.Font, random);
  return {RenderCell(tile, neighbours, level, random), letter.Class};
}

TScreenLevel ScreenLevelOf(TCellLevel level) {
  // The level's number serves as the index, so ScreenLevels must keep the order of TCellLevel.
  return ScreenLevels[static_cast<std::size_t>(level)];
}

std::vector<std::size_t> ScreenFonts(const TGlyphSet& glyphs,
                                     const std::vector<std::size_t>& fonts) {
  std::vector<std::size_t> usable;
  for (const std::size_t font : fonts) {
    if (glyphs.Font(font).HasAll())
      usable.push_back(font);
  }
  return usable;
}

}  // namespace ww
