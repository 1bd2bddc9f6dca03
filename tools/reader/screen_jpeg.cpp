/*
 * Puts a grey picture through JPEG compression and back in memory, so that it comes out with the
 * losses of the chosen quality. JpegRoundTrip holds the compressed buffer: Encode has libjpeg fill
 * it, Decode reads it into a picture of the same size, and it is freed whether or not they
 * succeed. Both halves share one TJpegError, which carries the jump target and brings libjpeg's
 * message up to the exception.
 */
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>
#include <string>

#include "screen_optics.h"

namespace ww {

namespace {

// libjpeg reports a failure by calling error_exit, which must not return; it jumps back here.
struct TJpegError {
  // Must stay the first member: OnJpegError gets a pointer to it and casts that to the whole
  // TJpegError.
  jpeg_error_mgr Manager{};
  std::jmp_buf Jump{};
  char Message[JMSG_LENGTH_MAX]{};
};

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<TJpegError*>(info->err);
  (*info->err->format_message)(info, error->Message);
  std::longjmp(error->Jump, 1);
}

// Both halves live in functions of their own without objects that need destroying, so that the
// jump leaves nothing half-built behind.
bool Encode(const TPicture& picture, int quality, unsigned char** bytes, unsigned long* size,
            TJpegError& error) {
  jpeg_compress_struct info{};
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = OnJpegError;
  // The jump target has to be set before the first libjpeg call that can fail. setjmp gives 0 now
  // and 1 when OnJpegError jumps back.
  if (setjmp(error.Jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // Given a null pointer and size 0, the library allocates the buffer itself; destroying `info`
  // does not free it, so that is left to the caller.
  jpeg_mem_dest(&info, bytes, size);
  info.image_width = static_cast<JDIMENSION>(picture.Width);
  info.image_height = static_cast<JDIMENSION>(picture.Height);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(picture.Gray.data() + static_cast<std::size_t>(info.next_scanline) *
                                                       static_cast<std::size_t>(picture.Width));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

bool Decode(const unsigned char* bytes, unsigned long size, TPicture& picture, TJpegError& error) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = OnJpegError;
  if (setjmp(error.Jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, size);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&info);
  // The rows below are written straight into picture.Gray, which the caller sized beforehand, so a
  // larger image or more than one byte a pixel would run past its end.
  if (static_cast<int>(info.output_width) != picture.Width ||
      static_cast<int>(info.output_height) != picture.Height || info.output_components != 1) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.Gray.data() + static_cast<std::size_t>(info.output_scanline) *
                                             static_cast<std::size_t>(picture.Width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

TPicture JpegRoundTrip(const TPicture& picture, int quality) {
  if (picture.Width <= 0 || picture.Height <= 0) {
    return picture;
  }
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  TJpegError error;
  const bool encoded = Encode(picture, quality, &bytes, &size, error);
  TPicture decoded{picture.Width, picture.Height, std::vector<std::uint8_t>(picture.Gray.size())};
  const bool ok = encoded && Decode(bytes, size, decoded, error);
  std::free(bytes);
  if (!ok) {
    throw std::runtime_error(std::string("JPEG round trip failed: ") + error.Message);
  }
  return decoded;
}

}  // namespace ww
