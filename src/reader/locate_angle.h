#pragma once

#include <vector>

#include "reader/locate_ink.h"

namespace ww {

// The direction of the text in radians (-25 to 25 degrees from level): the angle at which the
// tops and the bottoms of the given blobs (strokes of letter size) fall most sharply into lines,
// as a row's letters start and end on the same tile lines whatever their shapes. Level when
// nothing says otherwise.
double DominantAngle(const TInk& ink, const std::vector<int>& blobs, float size);

}  // namespace ww
