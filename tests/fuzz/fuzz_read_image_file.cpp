// The decoding of whatever file `wwpass read` is given: any bytes give a picture or a fault,
// never a crash, a hang or memory out of bounds, and a picture is exactly as large as it says.
// The seeds in corpus/fuzz_read_image_file are a few tiny PNG and JPEG files of every kind the
// decoder converts, written once by
//   /usr/bin/python3 tests/fuzz/make_image_seeds.py tests/fuzz/corpus/fuzz_read_image_file
#include <cstdint>
#include <string_view>

#include "fuzz_require.h"
#include "image/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ww::fuzz::Require;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ww::TImageDecoding decoded = ww::DecodeImageFile(bytes);
  const ww::TPicture& picture = decoded.Picture;
  if (decoded.Fault != ww::TImageFault::None) {
    Require(picture.Width == 0 && picture.Height == 0 && picture.Gray.empty(),
            "a fault gives no picture");
    return 0;
  }
  Require(picture.Width > 0 && picture.Height > 0, "a picture has pixels");
  Require(picture.Gray.size() ==
              static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height),
          "a picture holds as many pixels as its size says");
  Require(decoded.Scale == 1 || decoded.Scale == 2 || decoded.Scale == 4 || decoded.Scale == 8,
          "a JPEG is scaled by 1, 2, 4 or 8");
  Require(decoded.Width * decoded.Height <= ww::TImageLimits{}.MostPixels,
          "no picture beyond the limit");
  Require(static_cast<std::uint64_t>(picture.Width) * decoded.Scale >= decoded.Width &&
              static_cast<std::uint64_t>(picture.Height) * decoded.Scale >= decoded.Height,
          "the scaled picture covers the file's");
  return 0;
}
