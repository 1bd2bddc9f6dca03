#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reader/picture.h"

namespace ww {

// Why a file gives no picture.
enum class TImageFault : std::uint8_t {
  None,
  Empty,        // no bytes at all
  NotAnImage,   // neither a PNG nor a JPEG file, by its first bytes
  Truncated,    // the file ends before its picture does
  Corrupt,      // the decoder refused the data (Detail says how)
  TooLarge,     // more pixels than MostPixels (or a JPEG that needs more memory than allowed)
  Unsupported,  // a kind of PNG or JPEG the decoder does not convert to grey (CMYK JPEG)
};

struct TImageLimits {
  // A file claiming more pixels is refused before anything is decoded: its header alone can
  // claim billions of pixels in a few bytes.
  std::uint64_t MostPixels = 100'000'000;
  // What a JPEG decoder may hold at once (a progressive file keeps every coefficient).
  std::uint64_t MostDecoderBytes = 256U << 20U;
  // A JPEG is scaled down while it is decoded (by 2, 4 or 8) as long as its long side stays at
  // least this long: the reader works at about this size anyway.
  int WantedLongSide = 1400;
  // More scans than any encoder writes: a progressive file of many empty scans is a way to make
  // a decoder spin.
  int MostJpegScans = 200;
};

struct TImageDecoding {
  TImageFault Fault = TImageFault::None;
  TPicture Picture;  // luminance, as shown (a JPEG's Exif orientation applied); empty on a fault
  // The picture's size in the file (before any scaling down), as shown; 0 when the header was
  // not read.
  std::uint64_t Width = 0;
  std::uint64_t Height = 0;
  // Picture pixels to file pixels: a point (x, y) of Picture is (x * Scale, y * Scale).
  int Scale = 1;
  std::string Detail;  // the decoder's own words for a Corrupt or Unsupported file, English
};

// A PNG or JPEG file's bytes, recognised by their signature, decoded to luminance 0..255 as
// PictureFromRgba computes it (alpha ignored). Safe on any bytes: a file that lies about its
// size, stops early or holds garbage gives a fault, and memory stays proportional to the data
// decoded and within the limits.
TImageDecoding DecodeImageFile(std::string_view bytes, const TImageLimits& limits = {});

// The internals each format's decoder shares.
namespace image_detail {
TImageDecoding DecodePng(std::string_view bytes, const TImageLimits& limits);
TImageDecoding DecodeJpeg(std::string_view bytes, const TImageLimits& limits);
// BT.601 luminance of 8-bit sRGB values, rounded, exactly as PictureFromRgba computes it.
constexpr std::uint8_t Luminance(unsigned r, unsigned g, unsigned b) {
  return static_cast<std::uint8_t>((299U * r + 587U * g + 114U * b + 500U) / 1000U);
}
}  // namespace image_detail

}  // namespace ww
