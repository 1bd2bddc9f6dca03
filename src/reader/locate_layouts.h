#pragma once

#include <vector>

#include "reader/locate_password.h"
#include "reader/picture.h"

namespace ww {

// The cells of each layout a password screen uses, laid over a rectangle that just holds the 14
// letters, as a player's dragged corners do when the letters could not be found: one row of 14,
// one row in groups of 5, 5 and 4 a tile apart, and rows of 5/5/4, 7/7 and 10/4 with the first
// row at the top, the last at the bottom and the tiles square. Only layouts whose cells mostly
// hold ink as letters do: no letters are read off corners dragged over an empty screen.
std::vector<TCellHypothesis> LayoutsIn(const TPicture& picture, float left, float top, float right,
                                       float bottom);

}  // namespace ww
