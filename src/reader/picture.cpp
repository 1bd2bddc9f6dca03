#include "reader/picture.h"

#include <cstddef>

namespace ww {

TPicture PictureFromRgba(const std::uint8_t* rgba, int width, int height) {
  TPicture picture;
  if (rgba == nullptr || width <= 0 || height <= 0) {
    return picture;
  }
  picture.Width = width;
  picture.Height = height;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  picture.Gray.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* pixel = rgba + 4 * i;
    // ITU-R BT.601 weights in fixed point; alpha is ignored, as a photo has none to speak of.
    picture.Gray[i] = static_cast<std::uint8_t>(
        (299U * pixel[0] + 587U * pixel[1] + 114U * pixel[2] + 500U) / 1000U);
  }
  return picture;
}

}  // namespace ww
