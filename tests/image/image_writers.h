#pragma once

// PNG and JPEG files written at test time with libpng and libjpeg themselves, so that the
// decoder is held against the libraries' own encoders rather than against files of unknown
// origin.

#include <cstdint>
#include <string>
#include <vector>

#include "reader/picture.h"

namespace ww::test {

struct TPngPlan {
  int Width = 0;
  int Height = 0;
  int ColourType = 0;  // PNG_COLOR_TYPE_*
  int BitDepth = 8;
  bool Interlaced = false;
  std::vector<std::uint8_t> Rows;     // packed as the file holds them, Height rows
  std::vector<std::uint8_t> Palette;  // RGB triples, for a palette file
  std::vector<std::uint8_t> Alphas;   // tRNS: one per palette entry
};

std::string WritePng(const TPngPlan& plan);
// An 8-bit grey PNG of the picture.
std::string WriteGreyPng(const TPicture& picture);

struct TJpegPlan {
  int Width = 0;
  int Height = 0;
  int Components = 1;  // 1 grey, 3 RGB
  std::vector<std::uint8_t> Pixels;
  int Quality = 95;
  bool Progressive = false;
  int Orientation = 0;  // an Exif block with this orientation when 1..8
};

std::string WriteJpeg(const TJpegPlan& plan);

}  // namespace ww::test
