// Debian's mingw-w64 toolchain comes with no libpng or libjpeg, so the Windows build of wwpass
// recognises a picture file but cannot decode it: it says so, as it does of a kind of file no
// decoder converts, instead of reading nothing and reporting an empty screen.
#include "image/image_file.h"

namespace ww::image_detail {
namespace {

TImageDecoding NotDecodedHere(const char* kind) {
  TImageDecoding refused;
  refused.Fault = TImageFault::Unsupported;
  refused.Detail = std::string("this build of wwpass decodes no ") + kind +
                   " files; read the picture with the Linux build or the web page";
  return refused;
}

}  // namespace

TImageDecoding DecodePng(std::string_view /*bytes*/, const TImageLimits& /*limits*/) {
  return NotDecodedHere("PNG");
}

TImageDecoding DecodeJpeg(std::string_view /*bytes*/, const TImageLimits& /*limits*/) {
  return NotDecodedHere("JPEG");
}

}  // namespace ww::image_detail
