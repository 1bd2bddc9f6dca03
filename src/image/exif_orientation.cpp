/*
 * Finds the orientation in an Exif block and turns a grey picture to match. ExifOrientation strips
 * the Exif header, lets TTiffBlock settle the byte order, then walks the entries of the first
 * directory; data it cannot read gives 1, as stored. Oriented builds a new picture by working out,
 * for each shown pixel, which stored pixel it comes from.
 */
#include "image/exif_orientation.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace ww::image_detail {
namespace {

constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;
constexpr std::size_t EntryBytes = 12;

// Reads the integers of a TIFF block in its own byte order; every read is checked against the
// block's end.
class TTiffBlock {
 public:
  explicit TTiffBlock(std::string_view bytes) : bytes_(bytes) {}

  // Must succeed before Read is used, because it sets the byte order Read follows.
  bool Start() {
    if (bytes_.size() < 8) {
      return false;
    }
    // The length is given because the literal holds a NUL, where a plain string_view would end.
    if (bytes_.substr(0, 4) == std::string_view("II*\0", 4)) {
      little_ = true;
    } else if (bytes_.substr(0, 4) != std::string_view("MM\0*", 4)) {
      return false;
    }
    return true;
  }

  bool Read(std::size_t at, std::size_t count, std::uint32_t& value) const {
    // Subtracting keeps at + count from overflowing: in 20 bytes, at 19 and count 2 fail because 2
    // > 1.
    if (at > bytes_.size() || count > bytes_.size() - at) {
      return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      // Takes the most significant byte first: the little-endian bytes 06 00 are visited as 00, 06
      // and give 6.
      const auto byte = static_cast<unsigned char>(bytes_[little_ ? at + count - 1 - i : at + i]);
      value = (value << 8U) | byte;
    }
    return true;
  }

 private:
  std::string_view bytes_;
  bool little_ = false;
};

}  // namespace

int ExifOrientation(std::string_view app1) {
  constexpr std::string_view ExifHeader("Exif\0\0", 6);
  if (!app1.starts_with(ExifHeader)) {
    return 1;
  }
  TTiffBlock tiff(app1.substr(ExifHeader.size()));
  std::uint32_t first = 0;
  std::uint32_t entries = 0;
  if (!tiff.Start() || !tiff.Read(4, 4, first) || !tiff.Read(first, 2, entries)) {
    return 1;
  }
  for (std::uint32_t i = 0; i < entries; ++i) {
    // With first = 8 the count fills bytes 8 and 9, so entry 0 is at 10 and entry 1 at 22.
    const std::size_t at = std::size_t{first} + 2 + i * EntryBytes;
    std::uint32_t tag = 0;
    std::uint32_t type = 0;
    std::uint32_t value = 0;
    // A short sits at the start of the four-byte value field in either byte order, so two bytes at
    // offset 8 are enough.
    if (!tiff.Read(at, 2, tag) || !tiff.Read(at + 2, 2, type) || !tiff.Read(at + 8, 2, value)) {
      return 1;
    }
    if (tag == OrientationTag) {
      return type == ShortType && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  }
  return 1;
}

TPicture Oriented(TPicture picture, int orientation) {
  if (orientation < 2 || orientation > 8 || picture.Gray.empty()) {
    return picture;
  }
  const int w = picture.Width;
  const int h = picture.Height;
  TPicture shown;
  shown.Width = SwapsSides(orientation) ? h : w;
  shown.Height = SwapsSides(orientation) ? w : h;
  shown.Gray.resize(picture.Gray.size());
  // Each shown pixel (u, v) comes from the stored pixel (x, y).
  for (int v = 0; v < shown.Height; ++v) {
    for (int u = 0; u < shown.Width; ++u) {
      std::pair<int, int> from;
      switch (orientation) {
        case 2:
          from = {w - 1 - u, v};
          break;
        case 3:
          from = {w - 1 - u, h - 1 - v};
          break;
        case 4:
          from = {u, h - 1 - v};
          break;
        case 5:
          from = {v, u};
          break;
        // For a stored 4 by 3 picture, shown pixel (0, 0) comes from (0, 2), the bottom left
        // corner.
        case 6:
          from = {v, h - 1 - u};
          break;
        case 7:
          from = {w - 1 - v, h - 1 - u};
          break;
        default:
          from = {w - 1 - v, u};
          break;
      }
      shown.Gray[static_cast<std::size_t>(v) * shown.Width + u] =
          picture.Gray[static_cast<std::size_t>(from.second) * w + from.first];
    }
  }
  return shown;
}

}  // namespace ww::image_detail
