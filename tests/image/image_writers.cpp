/*
 * Encodes raw pixel rows into complete PNG or JPEG files held in a std::string, with libpng and
 * libjpeg. The PNG path prepares palette and row pointers first, then hands them to a helper that
 * makes the libpng calls able to fail, and reports through a flag whether it got to the end. The
 * grey writer only fills a plan for that path. The JPEG path stands apart and drives libjpeg
 * directly.
 */
#include "image_writers.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace ww::test {
namespace {

void AppendBytes(png_structp png, png_bytep data, std::size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), count);
}

void Flush(png_structp /*png*/) {}

// libpng's errors jump back to here; everything that must be freed lives in the caller.
void WritePngInto(png_structp png, png_infop info, const TPngPlan* plan,
                  const std::vector<png_color>* colours, png_bytepp rows, std::string* out,
                  bool* written) {
  // A libpng error lands here with *written still false. The jump runs no destructors, so this
  // function owns no objects and takes everything by pointer.
  if (setjmp(png_jmpbuf(png)) != 0) {
    return;
  }
  png_set_write_fn(png, out, AppendBytes, Flush);
  png_set_IHDR(png, info, plan->Width, plan->Height, plan->BitDepth, plan->ColourType,
               plan->Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency must be set before png_write_info, which writes them out; an empty
  // vector leaves its chunk out.
  if (!colours->empty()) {
    png_set_PLTE(png, info, colours->data(), static_cast<int>(colours->size()));
  }
  if (!plan->Alphas.empty()) {
    png_set_tRNS(png, info, plan->Alphas.data(), static_cast<int>(plan->Alphas.size()), nullptr);
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  *written = true;
}

}  // namespace

std::string WritePng(const TPngPlan& plan) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_color> colours;
  // An incomplete last triple is dropped: 7 bytes give two colours, from 0 and 3.
  for (std::size_t i = 0; i + 2 < plan.Palette.size(); i += 3) {
    colours.push_back({plan.Palette[i], plan.Palette[i + 1], plan.Palette[i + 2]});
  }
  // Taken from the data rather than Width, so packed depths work: 6 bytes over 3 rows give 2 each.
  // Height must not be zero.
  const std::size_t rowBytes = plan.Rows.size() / static_cast<std::size_t>(plan.Height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < plan.Height; ++y) {
    rows.push_back(const_cast<png_bytep>(plan.Rows.data() + rowBytes * y));
  }
  std::string out;
  bool written = false;
  WritePngInto(png, info, &plan, &colours, rows.data(), &out, &written);
  // Freed before the throw, so both outcomes release the structs.
  png_destroy_write_struct(&png, &info);
  if (!written) {
    throw std::runtime_error("libpng could not write the test's picture");
  }
  return out;
}

// BitDepth keeps its default of 8, so Gray must hold one byte per pixel.
std::string WriteGreyPng(const TPicture& picture) {
  TPngPlan plan;
  plan.Width = picture.Width;
  plan.Height = picture.Height;
  plan.ColourType = PNG_COLOR_TYPE_GRAY;
  plan.Rows = picture.Gray;
  return WritePng(plan);
}

std::string WriteJpeg(const TJpegPlan& plan) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // the test's own pictures: a failure may end the test
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory itself; buffer and size are final only after
  // jpeg_finish_compress, and the caller frees it.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(plan.Width);
  info.image_height = static_cast<JDIMENSION>(plan.Height);
  info.input_components = plan.Components;
  info.in_color_space = plan.Components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Needs in_color_space set, and must precede quality and progression, which it would otherwise
  // reset.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, plan.Quality, TRUE);
  if (plan.Progressive) {
    jpeg_simple_progression(&info);
  }
  jpeg_start_compress(&info, TRUE);
  // Markers go between jpeg_start_compress and the first scanline; any other orientation writes no
  // block.
  if (plan.Orientation >= 1 && plan.Orientation <= 8) {
    // Exif, big-endian TIFF, one IFD entry: the orientation as a SHORT.
    const unsigned char exif[] = {'E',  'x',
                                  'i',  'f',
                                  0,    0,
                                  'M',  'M',
                                  0,    42,
                                  0,    0,
                                  0,    8,
                                  0,    1,
                                  0x01, 0x12,
                                  0,    3,
                                  0,    0,
                                  0,    1,
                                  0,    static_cast<unsigned char>(plan.Orientation),
                                  0,    0,
                                  0,    0,
                                  0,    0};
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
  }
  // Rows are unpadded: width 5 with 3 components gives 15, so row 2 starts at byte 30.
  const auto stride = static_cast<std::size_t>(plan.Width) * plan.Components;
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPROW>(plan.Pixels.data() + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

}  // namespace ww::test
