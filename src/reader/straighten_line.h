#pragma once

#include <complex>
#include <vector>

#include "reader/locate_ink.h"
#include "reader/locate_rows.h"
#include "reader/straighten_fit.h"

namespace ww {

struct TInkPoint {
  float S = 0;  // along the row (U)
  float T = 0;  // across, from the row's course
  // Where along the row the point counts for a tile: its blob's middle when the blob is no
  // wider than a letter (a letter's edge never falls in the next tile), else its own S.
  float Anchor = 0;
};

// The ink of one line of strokes, its course fitted (tilt, a bend) and taken straight.
struct TStraightLine {
  TQuadratic Course;  // V at U - Origin
  float Origin = 0;
  std::vector<TInkPoint> Points;  // by Anchor
  std::vector<float> Profile;     // ink per pixel of S, from ProfileStart
  double ProfileStart = 0;
  // How the letters grow along the row, as a screen seen at an angle makes them: the scale at S
  // is 1 + Growth (S - Middle), from the heights of the letters.
  double Growth = 0;
  double Middle = 0;
  // S taken to where letters would stand at an even pitch, and back.
  double Even(double s) const;
  double Uneven(double even) const;
};

TStraightLine StraightenLine(const TInk& ink, const TTextLines& lines, const TTextLine& line);

// How strongly the line's ink repeats at each of the pitches (picture pixels): the ink that
// follows the period, in pixels. Lines of one screen add up, as the game draws all its text on
// one grid.
std::vector<double> PitchSpectrum(const TStraightLine& line, const std::vector<double>& pitches);

// The line's ink profile's component at the pitch's frequency, taken at the letters' even
// positions, its mean taken out: its size says how strongly the ink repeats at the pitch, its
// phase where the tiles' middles lie.
std::complex<double> PitchComponent(const TStraightLine& line, double pitch);

}  // namespace ww
