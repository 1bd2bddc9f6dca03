// JPEG files with libjpeg-turbo. Its default error handler ends the process; ours jumps back
// instead, and, as with libpng, every call into the library happens in a small stage function
// with its own setjmp and no C++ object of its own, so the jump never skips a destructor.
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

// jpeglib.h needs FILE and size_t declared before it, and jerror.h its types.
#include <jpeglib.h>
// clang-format off
#include <jerror.h>
// clang-format on

#include "image/exif_orientation.h"
#include "image/image_file.h"

namespace ww::image_detail {
namespace {

constexpr int ExifMarker = JPEG_APP0 + 1;
constexpr unsigned MostMarkerBytes = 0xFFFF;
constexpr std::uint64_t LargestScaleDown = 8;
constexpr int TooManyScans = -1;  // a code of ours beside libjpeg's message codes

struct TJpegErrors {
  jpeg_error_mgr Base{};  // first, so that libjpeg's pointer to it is a pointer to this
  std::jmp_buf Jump{};
  int Code = 0;  // the message code of the error, or JWRN_JPEG_EOF for a file cut short
  std::array<char, JMSG_LENGTH_MAX> Message{};
  int MostScans = 0;
};

TJpegErrors& ErrorsOf(j_common_ptr info) {
  return *reinterpret_cast<TJpegErrors*>(info->err);
}

[[noreturn]] void Stop(j_common_ptr info, int code) {
  TJpegErrors& errors = ErrorsOf(info);
  errors.Code = code;
  if (code == TooManyScans) {
    std::snprintf(errors.Message.data(), errors.Message.size(), "more than %d scans",
                  errors.MostScans);
  } else {
    (*info->err->format_message)(info, errors.Message.data());
  }
  std::longjmp(errors.Jump, 1);
}

void OnError(j_common_ptr info) {
  Stop(info, info->err->msg_code);
}

// A warning that the data ended early stops the decoding: libjpeg would pad the rest of the
// picture with grey and call it read. Other warnings (stray bytes some cameras write) pass.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
    Stop(info, JWRN_JPEG_EOF);
  }
}

void Silent(j_common_ptr /*info*/) {}

void OnProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > ErrorsOf(info).MostScans) {
    Stop(info, TooManyScans);
  }
}

bool ReadHeader(j_decompress_ptr info, TJpegErrors* errors, const unsigned char* data,
                std::size_t size) {
  if (setjmp(errors->Jump) != 0) {
    return false;
  }
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  jpeg_save_markers(info, ExifMarker, MostMarkerBytes);
  return jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
}

bool Start(j_decompress_ptr info, TJpegErrors* errors) {
  if (setjmp(errors->Jump) != 0) {
    return false;
  }
  return jpeg_start_decompress(info) == TRUE;
}

bool ReadLine(j_decompress_ptr info, TJpegErrors* errors, JSAMPROW row) {
  if (setjmp(errors->Jump) != 0) {
    return false;
  }
  return jpeg_read_scanlines(info, &row, 1) == 1;
}

int OrientationOf(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker == ExifMarker) {
      return ExifOrientation(
          std::string_view(reinterpret_cast<const char*>(marker->data), marker->data_length));
    }
  }
  return 1;
}

class TJpegReader {
 public:
  TJpegReader(std::string_view bytes, const TImageLimits& limits) : bytes_(bytes), limits_(limits) {
    info_.err = jpeg_std_error(&errors_.Base);
    errors_.Base.error_exit = OnError;
    errors_.Base.emit_message = OnMessage;
    errors_.Base.output_message = Silent;
    errors_.MostScans = limits.MostJpegScans;
    progress_.progress_monitor = OnProgress;
  }
  ~TJpegReader() {
    if (created_) {
      jpeg_destroy_decompress(&info_);
    }
  }
  TJpegReader(const TJpegReader&) = delete;
  TJpegReader& operator=(const TJpegReader&) = delete;

  TImageDecoding Read() {
    TImageDecoding result;
    if (!Create()) {
      return Refuse(result);
    }
    info_.progress = &progress_;
    info_.mem->max_memory_to_use = static_cast<long>(limits_.MostDecoderBytes);
    if (!ReadHeader(&info_, &errors_, reinterpret_cast<const unsigned char*>(bytes_.data()),
                    bytes_.size())) {
      return Refuse(result);
    }
    const int orientation = OrientationOf(info_);
    result.Width = SwapsSides(orientation) ? info_.image_height : info_.image_width;
    result.Height = SwapsSides(orientation) ? info_.image_width : info_.image_height;
    if (result.Width * result.Height > limits_.MostPixels) {
      result.Fault = TImageFault::TooLarge;
      return result;
    }
    if (info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK) {
      result.Fault = TImageFault::Unsupported;
      result.Detail = "CMYK JPEG";
      return result;
    }
    // The luma of a YCbCr file is the BT.601 luminance of its colours, which libjpeg hands
    // over without converting anything.
    info_.out_color_space = JCS_GRAYSCALE;
    const auto longSide = static_cast<std::uint64_t>(std::max(result.Width, result.Height));
    std::uint64_t scale = 1;
    while (scale < LargestScaleDown && (longSide + 2 * scale - 1) / (2 * scale) >=
                                           static_cast<std::uint64_t>(limits_.WantedLongSide)) {
      scale *= 2;
    }
    info_.scale_num = 1;
    info_.scale_denom = static_cast<unsigned>(scale);
    result.Scale = static_cast<int>(scale);
    if (!Start(&info_, &errors_)) {
      return Refuse(result);
    }
    TPicture& picture = result.Picture;
    picture.Width = static_cast<int>(info_.output_width);
    picture.Height = static_cast<int>(info_.output_height);
    if (info_.output_components != 1 || picture.Width <= 0 || picture.Height <= 0) {
      errors_.Code = JERR_CONVERSION_NOTIMPL;
      return Refuse(result);
    }
    // Rows are kept as they arrive, so that a file claiming a large picture and holding little
    // of it costs only what it holds.
    const auto width = static_cast<std::size_t>(picture.Width);
    for (int y = 0; y < picture.Height; ++y) {
      picture.Gray.resize(picture.Gray.size() + width);
      if (!ReadLine(&info_, &errors_, &picture.Gray[picture.Gray.size() - width])) {
        return Refuse(result);
      }
    }
    picture = Oriented(std::move(picture), orientation);
    return result;
  }

 private:
  bool Create() {
    if (setjmp(errors_.Jump) != 0) {
      return false;
    }
    jpeg_create_decompress(&info_);
    created_ = true;
    return true;
  }

  TImageDecoding& Refuse(TImageDecoding& result) const {
    result.Picture = {};
    switch (errors_.Code) {
      case JWRN_JPEG_EOF:
        result.Fault = TImageFault::Truncated;
        break;
      case JERR_IMAGE_TOO_BIG:  // wider or taller than libjpeg goes, said once the size is read
        result.Fault = TImageFault::TooLarge;
        result.Width = info_.image_width;
        result.Height = info_.image_height;
        break;
      case JERR_NO_BACKING_STORE:
      case JERR_OUT_OF_MEMORY:
        result.Fault = TImageFault::TooLarge;
        break;
      case JERR_CONVERSION_NOTIMPL:
        result.Fault = TImageFault::Unsupported;
        result.Detail = errors_.Message.data();
        break;
      default:
        result.Fault = TImageFault::Corrupt;
        result.Detail = errors_.Message.data();
        break;
    }
    return result;
  }

  std::string_view bytes_;
  const TImageLimits& limits_;
  TJpegErrors errors_;
  jpeg_progress_mgr progress_{};
  jpeg_decompress_struct info_{};
  bool created_ = false;
};

}  // namespace

TImageDecoding DecodeJpeg(std::string_view bytes, const TImageLimits& limits) {
  return TJpegReader(bytes, limits).Read();
}

}  // namespace ww::image_detail
