#pragma once

#include <array>
#include <cstddef>

#include "reader/picture.h"

namespace ww {

// What the classifier sees of one cell: the cell's 8 x 8 game-pixel tile and a margin of one
// game pixel around it, CellPatchSide samples a side (two a game pixel), contrast-normalised.
// The reader and the classifier's trainer both cut cells with SampleCellPatch, so that training
// sees exactly what reading sees.
inline constexpr int CellTileSide = 8;          // game pixels a side of a letter's tile
inline constexpr float CellPatchMargin = 1.0F;  // game pixels around the tile
inline constexpr int CellPatchSide = 20;
inline constexpr int CellPatchSize = CellPatchSide * CellPatchSide;

// Where the sample of a row and a column is kept in TCellPatch::Values.
constexpr std::size_t PatchIndex(int row, int col) {
  return static_cast<std::size_t>(row) * CellPatchSide + static_cast<std::size_t>(col);
}

struct TCellPatch {
  // Row by row from the top left of the margin. Zero mean and unit deviation over the patch;
  // all zero where the picture shows no contrast there (or the cell lies outside it).
  std::array<float, CellPatchSize> Values{};
};

// Samples the cell through the homography of its quad, so that tilt and perspective are
// undone; where a sample covers several picture pixels it averages them, as a camera would.
// Picture pixels outside the picture read as the nearest edge pixel.
TCellPatch SampleCellPatch(const TPicture& picture, const TQuad& cell);

// The quad of the same cell shifted by (dx, dy) game pixels along its own axes and scaled by
// `scale` about its centre: how a locator's small errors look, for training and for reading
// with a few shifts.
TQuad MoveCellQuad(const TQuad& cell, float dx, float dy, float scale = 1.0F);

}  // namespace ww
