#pragma once

#include <string_view>

#include "reader/picture.h"

namespace ww::image_detail {

// How a camera says its picture is to be shown: the Exif orientation, 1 (as stored) to 8.
// A phone held upright stores its photo on its side and says so here; a browser turns it
// before a page sees it, so wwpass does too.
int ExifOrientation(std::string_view app1);

// The picture as the orientation shows it; any value other than 2..8 leaves it as it is.
TPicture Oriented(TPicture picture, int orientation);

// Whether an orientation turns the picture on its side, swapping width and height.
constexpr bool SwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

}  // namespace ww::image_detail
