// PNG files with libpng. libpng reports an error by a long jump out of its own code, so every
// call into it happens in one of the small stage functions below, each with its own setjmp and
// no C++ object of its own: the jump never skips a destructor. All allocation happens between
// the stages.
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

#include "image/image_file.h"

namespace ww::image_detail {
namespace {

// Chunk data libpng may hold at once, and how many ancillary chunks it keeps: far above what a
// screenshot carries, far below what a hostile file can ask for.
constexpr png_alloc_size_t MostChunkBytes = 8U << 20U;
constexpr png_uint_32 MostCachedChunks = 256;
// Chunks a reading has no use for; libpng drops them unread, so that no compressed text or
// profile is ever inflated. Seven names, each of four letters and a zero.
constexpr std::array<png_byte, 35> IgnoredChunks = {
    'i', 'C', 'C', 'P', 0,   'z', 'T', 'X', 't', 0,   'i', 'T', 'X', 't', 0,   't', 'E', 'X',
    't', 0,   's', 'P', 'L', 'T', 0,   'e', 'X', 'I', 'f', 0,   'h', 'I', 'S', 'T', 0};

constexpr int Adam7Passes = 7;

// What libpng's callbacks see: plain data only.
struct TPngState {
  const unsigned char* Data = nullptr;
  std::size_t Size = 0;
  std::size_t At = 0;
  bool RanOut = false;
  std::array<char, 200> Message{};
};

void ReadBytes(png_structp png, png_bytep out, std::size_t count) {
  auto* state = static_cast<TPngState*>(png_get_io_ptr(png));
  if (count > state->Size - state->At) {
    state->RanOut = true;
    png_error(png, "the file ends early");
  }
  std::memcpy(out, state->Data + state->At, count);
  state->At += count;
}

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<TPngState*>(png_get_error_ptr(png));
  std::snprintf(state->Message.data(), state->Message.size(), "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

struct TPngLayout {
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  bool Interlaced = false;
  int Channels = 0;  // after the transformations: grey, grey + alpha, RGB or RGBA
  std::size_t RowBytes = 0;
};

bool ReadHeader(png_structp png, png_infop info, TPngLayout* layout) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_read_info(png, info);
  int bitDepth = 0;
  int colourType = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &layout->Width, &layout->Height, &bitDepth, &colourType, &interlace,
               nullptr, nullptr);
  layout->Interlaced = interlace != PNG_INTERLACE_NONE;
  // Every kind comes out as 8-bit grey or RGB, with alpha where the file has transparency: a
  // browser's canvas turns a fully transparent pixel black, and so does PixelOf.
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_tRNS_to_alpha(png);
  png_set_scale_16(png);
  // Without png_set_interlace_handling, an interlaced file's rows come pass by pass, each pass
  // a small picture of its own, which the caller places; no whole picture is needed to combine
  // them.
  png_read_update_info(png, info);
  layout->Channels = png_get_channels(png, info);
  layout->RowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  png_read_row(png, row, nullptr);
  return true;
}

std::uint8_t PixelOf(const png_byte* pixel, int channels) {
  switch (channels) {
    case 1:
      return pixel[0];
    case 2:
      return pixel[1] == 0 ? 0 : pixel[0];
    case 3:
      return Luminance(pixel[0], pixel[1], pixel[2]);
    default:
      return pixel[3] == 0 ? 0 : Luminance(pixel[0], pixel[1], pixel[2]);
  }
}

class TPngReader {
 public:
  TPngReader(std::string_view bytes, const TImageLimits& limits) : limits_(limits) {
    state_.Data = reinterpret_cast<const unsigned char*>(bytes.data());
    state_.Size = bytes.size();
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state_, OnError, OnWarning);
    if (png_ != nullptr) {
      info_ = png_create_info_struct(png_);
    }
  }
  ~TPngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;

  TImageDecoding Read() {
    TImageDecoding result;
    if (png_ == nullptr || info_ == nullptr) {
      return Refuse(result, TImageFault::TooLarge);
    }
    png_set_read_fn(png_, &state_, ReadBytes);
    const auto most =
        static_cast<png_uint_32>(std::min<std::uint64_t>(limits_.MostPixels, PNG_UINT_31_MAX));
    png_set_user_limits(png_, most, most);
    png_set_chunk_malloc_max(png_, MostChunkBytes);
    png_set_chunk_cache_max(png_, MostCachedChunks);
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, IgnoredChunks.data(),
                                static_cast<int>(IgnoredChunks.size() / 5));

    TPngLayout layout;
    if (!ReadHeader(png_, info_, &layout)) {
      return Refuse(result, Failed());
    }
    result.Width = layout.Width;
    result.Height = layout.Height;
    if (layout.Width == 0 || layout.Height == 0 || layout.Channels < 1 || layout.Channels > 4) {
      return Refuse(result, TImageFault::Corrupt);
    }
    if (static_cast<std::uint64_t>(layout.Width) * layout.Height > limits_.MostPixels) {
      return Refuse(result, TImageFault::TooLarge);
    }
    std::vector<png_byte> row(layout.RowBytes);
    if (!layout.Interlaced) {
      if (!ReadPass(layout, layout.Width, layout.Height, row, result.Picture.Gray)) {
        return Refuse(result, Failed());
      }
    } else if (!ReadInterlaced(layout, row, result.Picture.Gray)) {
      return Refuse(result, Failed());
    }
    result.Picture.Width = static_cast<int>(layout.Width);
    result.Picture.Height = static_cast<int>(layout.Height);
    return result;
  }

 private:
  // Data that stops before the picture is whole: the file itself ends, or its image data ends
  // with rows still to come (libpng's words for that).
  TImageFault Failed() const {
    const bool shortData = std::strcmp(state_.Message.data(), "Not enough image data") == 0;
    return state_.RanOut || shortData ? TImageFault::Truncated : TImageFault::Corrupt;
  }

  TImageDecoding& Refuse(TImageDecoding& result, TImageFault fault) const {
    result.Fault = fault;
    result.Picture = {};
    if (fault == TImageFault::Corrupt) {
      result.Detail = state_.Message.data();
    }
    return result;
  }

  // Rows are kept as they arrive, so that a file claiming a large picture and holding little of
  // it costs only what it holds.
  bool ReadPass(const TPngLayout& layout, png_uint_32 width, png_uint_32 height,
                std::vector<png_byte>& row, std::vector<std::uint8_t>& out) const {
    for (png_uint_32 y = 0; y < height; ++y) {
      if (!ReadRow(png_, row.data())) {
        return false;
      }
      const std::size_t start = out.size();
      out.resize(start + width);
      for (png_uint_32 x = 0; x < width; ++x) {
        out[start + x] =
            PixelOf(&row[static_cast<std::size_t>(x) * layout.Channels], layout.Channels);
      }
    }
    return true;
  }

  bool ReadInterlaced(const TPngLayout& layout, std::vector<png_byte>& row,
                      std::vector<std::uint8_t>& out) const {
    std::array<std::vector<std::uint8_t>, Adam7Passes> passes;
    for (int pass = 0; pass < Adam7Passes; ++pass) {
      const png_uint_32 width = PNG_PASS_COLS(layout.Width, pass);
      const png_uint_32 height = PNG_PASS_ROWS(layout.Height, pass);
      // libpng skips a pass without pixels.
      if (width != 0 && height != 0 && !ReadPass(layout, width, height, row, passes[pass])) {
        return false;
      }
    }
    out.assign(static_cast<std::size_t>(layout.Width) * layout.Height, 0);
    for (int pass = 0; pass < Adam7Passes; ++pass) {
      const png_uint_32 width = PNG_PASS_COLS(layout.Width, pass);
      const png_uint_32 height = PNG_PASS_ROWS(layout.Height, pass);
      if (width == 0 || height == 0) {
        continue;
      }
      for (png_uint_32 y = 0; y < height; ++y) {
        const std::size_t to =
            static_cast<std::size_t>(PNG_ROW_FROM_PASS_ROW(y, pass)) * layout.Width;
        for (png_uint_32 x = 0; x < width; ++x) {
          out[to + PNG_COL_FROM_PASS_COL(x, pass)] =
              passes[pass][static_cast<std::size_t>(y) * width + x];
        }
      }
    }
    return true;
  }

  const TImageLimits& limits_;
  TPngState state_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// A PNG starts with its IHDR chunk: its claimed size can be refused before libpng allocates
// anything for it.
bool ClaimsTooMuch(std::string_view bytes, const TImageLimits& limits, TImageDecoding& result) {
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") {
    return false;
  }
  auto word = [&](std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      value = (value << 8U) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
  };
  const std::uint64_t width = word(16);
  const std::uint64_t height = word(20);
  if (width == 0 || height == 0 || width * height <= limits.MostPixels) {
    return false;
  }
  result.Fault = TImageFault::TooLarge;
  result.Width = width;
  result.Height = height;
  return true;
}

}  // namespace

TImageDecoding DecodePng(std::string_view bytes, const TImageLimits& limits) {
  TImageDecoding result;
  if (ClaimsTooMuch(bytes, limits, result)) {
    return result;
  }
  return TPngReader(bytes, limits).Read();
}

}  // namespace ww::image_detail
