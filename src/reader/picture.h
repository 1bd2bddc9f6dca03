#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ww {

// A picture as the reader takes it: luminance 0..255, row by row from the top left. Every
// front end decodes its own files (the page in the browser, wwpass with libpng and libjpeg)
// and hands the reader only pixels.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Gray;  // Width * Height values
};

// The luminance of 8-bit RGBA pixels, four bytes each, as a canvas's getImageData gives them.
TPicture PictureFromRgba(const std::uint8_t* rgba, int width, int height);

struct TPoint {
  float X = 0;
  float Y = 0;
};

// Four corners in picture pixels, in reading order of what they frame: top left, top right,
// bottom right, bottom left. A tilted or photographed screen makes any quadrilateral of it.
using TQuad = std::array<TPoint, 4>;

}  // namespace ww
