#pragma once

#include "reader/locate_ink.h"

namespace ww {

// Takes the long straight lines (a frame's sides, a rule) out of blobs too big to be strokes,
// so that letters touching a frame come out as letters of their own: a line is ink running
// unbroken along the text's direction (or across it) for several letters' length, which no
// stroke of a letter does. The pieces left join the ink as new blobs; the big blob is emptied.
// Cos and Sin give the text's direction, `size` the size of a stroke blob. True when a blob
// was split.
bool SplitFrames(TInk& ink, float cos, float sin, float size);

}  // namespace ww
