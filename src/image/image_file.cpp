/*
 * Picks the decoder by the leading bytes of the data and returns its result unchanged. Data that
 * matches neither signature is refused here.
 */
#include "image/image_file.h"

#include <array>
#include <cstring>

namespace ww {
namespace {

constexpr std::array<unsigned char, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<unsigned char, 3> JpegSignature = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool StartsWith(std::string_view bytes, const std::array<unsigned char, N>& signature) {
  // The size test comes first, so memcmp stays inside the data.
  return bytes.size() >= N && std::memcmp(bytes.data(), signature.data(), N) == 0;
}

}  // namespace

TImageDecoding DecodeImageFile(std::string_view bytes, const TImageLimits& limits) {
  // Must precede the cut-file tests: comparing zero bytes matches any signature and would report
  // Truncated.
  if (bytes.empty()) {
    TImageDecoding refused;
    refused.Fault = TImageFault::Empty;
    return refused;
  }
  if (StartsWith(bytes, PngSignature)) {
    return image_detail::DecodePng(bytes, limits);
  }
  if (StartsWith(bytes, JpegSignature)) {
    return image_detail::DecodeJpeg(bytes, limits);
  }
  TImageDecoding refused;
  // The first bytes of a signature and nothing more: a file cut short, not another kind.
  const bool cutPng = bytes.size() < PngSignature.size() &&
                      std::memcmp(bytes.data(), PngSignature.data(), bytes.size()) == 0;
  const bool cutJpeg = bytes.size() < JpegSignature.size() &&
                       std::memcmp(bytes.data(), JpegSignature.data(), bytes.size()) == 0;
  // The two bytes FF D8 count as Truncated, while FF 00 starts neither signature and gives
  // NotAnImage.
  refused.Fault = cutPng || cutJpeg ? TImageFault::Truncated : TImageFault::NotAnImage;
  return refused;
}

}  // namespace ww
