#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lab_random.h"
#include "reader/picture.h"

namespace ww {

// An 8 x 8 letter tile: row by row, 1 where the letter is lit.
using TTile = std::array<std::uint8_t, 64>;

// The kinds of picture a cell comes from, as the study measured them.
enum class TCellLevel { Screenshot, ScaledJpeg, Photo4, Photo3, Photo22, Photo15 };
inline constexpr std::array<TCellLevel, 6> CellLevels = {
    TCellLevel::Screenshot, TCellLevel::ScaledJpeg, TCellLevel::Photo4,
    TCellLevel::Photo3,     TCellLevel::Photo22,    TCellLevel::Photo15};
const char* CellLevelName(TCellLevel level);

// What lies around a letter on its screen: the tiles left, right, above and below it (empty
// tiles where there is none) and how far apart letters stand.
struct TCellNeighbours {
  TTile Left{}, Right{}, Above{}, Below{};
  int GapX = 0;        // game pixels between this tile and the next in its row
  int GapY = 8;        // and between rows
  int FrameSide = -1;  // 0..3: a frame line on the left, top, right or bottom; -1 none
  int FrameDistance = 3;
};

struct TRenderedCell {
  TPicture Picture;
  TQuad Cell{};  // the tile's true quad in Picture
};

// One letter as a camera (or an emulator) would show it at a level: the screen's pixels
// drawn as an LCD or a CRT does, seen through a tilted, slightly defocused, noisy camera and
// JPEG, or, for screenshots, scaled and stored as they are. Only the part of the screen near
// the letter is drawn.
TRenderedCell RenderCell(const TTile& tile, const TCellNeighbours& neighbours, TCellLevel level,
                         TLabRandom& random);

// A tile changed a little the way another font might draw it: moved a pixel, made bold, a
// pixel added or taken away next to the strokes.
TTile VaryTile(const TTile& tile, TLabRandom& random);

}  // namespace ww
