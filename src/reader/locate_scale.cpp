#include "reader/locate_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ww {
namespace {

// Where each source pixel of a line goes: at most two new pixels share it, as the scale is >= 1.
struct TSpread {
  std::vector<int> Index;
  std::vector<float> First;   // weight given to Index
  std::vector<float> Second;  // weight given to Index + 1
};

TSpread SpreadOf(int sourceCount, int count) {
  TSpread spread;
  const double scale = static_cast<double>(sourceCount) / count;
  spread.Index.resize(static_cast<std::size_t>(sourceCount));
  spread.First.resize(static_cast<std::size_t>(sourceCount));
  spread.Second.resize(static_cast<std::size_t>(sourceCount));
  for (int i = 0; i < sourceCount; ++i) {
    const double start = i / scale;
    const double end = (i + 1) / scale;
    const int index = std::min(static_cast<int>(start), count - 1);
    const double split = std::min(end, static_cast<double>(index + 1));
    const auto at = static_cast<std::size_t>(i);
    spread.Index[at] = index;
    spread.First[at] = static_cast<float>(split - start);
    spread.Second[at] = index + 1 < count ? static_cast<float>(end - split) : 0.0F;
  }
  return spread;
}

}  // namespace

TScaledPicture ScaledDown(const TPicture& picture, int longSide) {
  TScaledPicture scaled;
  const int width = picture.Width;
  const int height = picture.Height;
  if (width <= 0 || height <= 0 || longSide <= 0 ||
      picture.Gray.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return scaled;
  }
  if (std::max(width, height) <= longSide) {
    scaled.Picture = picture;
    return scaled;
  }
  const double factor = static_cast<double>(std::max(width, height)) / longSide;
  const int newWidth = std::max(1, static_cast<int>(std::lround(width / factor)));
  const int newHeight = std::max(1, static_cast<int>(std::lround(height / factor)));
  scaled.ScaleX = static_cast<float>(width) / static_cast<float>(newWidth);
  scaled.ScaleY = static_cast<float>(height) / static_cast<float>(newHeight);
  const TSpread across = SpreadOf(width, newWidth);
  const TSpread down = SpreadOf(height, newHeight);

  // One source line at a time, so that the memory beyond the result is two new lines.
  std::vector<float> line(static_cast<std::size_t>(newWidth));
  std::vector<float> current(static_cast<std::size_t>(newWidth), 0.0F);
  std::vector<float> next(static_cast<std::size_t>(newWidth), 0.0F);
  scaled.Picture.Width = newWidth;
  scaled.Picture.Height = newHeight;
  scaled.Picture.Gray.resize(static_cast<std::size_t>(newWidth) *
                             static_cast<std::size_t>(newHeight));
  int row = 0;
  const auto flush = [&]() {
    std::uint8_t* out = scaled.Picture.Gray.data() +
                        static_cast<std::size_t>(row) * static_cast<std::size_t>(newWidth);
    for (int x = 0; x < newWidth; ++x) {
      // The weights are shares of a new pixel: they add up to one already.
      // Rounded half away from zero, as std::lround, without its call: a float's fraction is
      // exact, and nothing here is below zero but by rounding.
      const float value = current[static_cast<std::size_t>(x)];
      const int whole = value > 0 ? static_cast<int>(std::min(value, 255.0F)) : 0;
      const int rounded = whole + (value - static_cast<float>(whole) >= 0.5F ? 1 : 0);
      out[x] = static_cast<std::uint8_t>(std::min(rounded, 255));
    }
    current.swap(next);
    std::fill(next.begin(), next.end(), 0.0F);
    ++row;
  };
  for (int y = 0; y < height; ++y) {
    std::fill(line.begin(), line.end(), 0.0F);
    const std::uint8_t* source =
        picture.Gray.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const auto at = static_cast<std::size_t>(x);
      const auto value = static_cast<float>(source[x]);
      const auto index = static_cast<std::size_t>(across.Index[at]);
      line[index] += value * across.First[at];
      if (across.Second[at] > 0) {
        line[index + 1] += value * across.Second[at];
      }
    }
    const auto at = static_cast<std::size_t>(y);
    while (row < down.Index[at]) {
      flush();
    }
    for (int x = 0; x < newWidth; ++x) {
      const auto i = static_cast<std::size_t>(x);
      current[i] += line[i] * down.First[at];
      next[i] += line[i] * down.Second[at];
    }
  }
  while (row < newHeight) {
    flush();
  }
  return scaled;
}

}  // namespace ww
