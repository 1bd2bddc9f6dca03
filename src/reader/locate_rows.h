#pragma once

#include <vector>

#include "reader/locate_ink.h"

namespace ww {

// Where a blob lies along the text's direction (U) and across it (V): the picture turned by the
// dominant angle of its lines of text, so that each line runs along U.
struct TBlobSpan {
  float U0 = 0;
  float U1 = 0;
  float V0 = 0;
  float V1 = 0;
  float UMid() const { return 0.5F * (U0 + U1); }
  float VMid() const { return 0.5F * (V0 + V1); }
};

// The strokes of one line of text, in order along it.
struct TTextLine {
  std::vector<int> Blobs;
  std::vector<int> Tall;  // those that span most of a letter's height: they set the line's course
};

struct TTextLines {
  float Cos = 1;  // the text's direction in the picture: U = x Cos + y Sin, V = -x Sin + y Cos
  float Sin = 0;
  float Size = 0;                // the typical size of a stroke blob, in picture pixels
  std::vector<TBlobSpan> Spans;  // of every blob of the ink, by its index
  std::vector<TTextLine> Lines;
};

// Lines of strokes: blobs of letter size chained along the dominant direction, so that a line
// bent by a lens or a curved screen still comes out as one line. Frames and rules (long thin
// blobs), blots and dust take part in none.
// `strokeSize`, when given, is taken as the size of a stroke instead of the ink's own measure.
TTextLines FindTextLines(const TInk& ink, int pictureWidth, int pictureHeight,
                         float strokeSize = 0);

// Where a blurred photo ran the letters of its lines together, the ink's sizes are those of
// runs of letters, not of strokes: their height across the text then says what a stroke's size
// is. Zero when the lines' ink is mostly strokes apart.
float RunTogetherSize(const TInk& ink, const TTextLines& lines);

}  // namespace ww
