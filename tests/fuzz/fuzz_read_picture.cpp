// The reader over any picture: sizes from 0 x 0 to 8000 x 8000, one row, one column, pixels from
// the input (repeated to fill the picture), and at times corners dragged anywhere, NaN and
// infinity included. A reading is found whole or not at all, and every password it offers fits.
// Input: a shape byte, width and height (16 bits each, little-endian), a flags byte, then the
// dragged corners (8 floats) when flags bit 0 is set, then the pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "codec/analysis.h"
#include "fuzz_require.h"
#include "reader/picture.h"
#include "reader/read_password.h"

namespace {

using ww::fuzz::Require;

constexpr int LargestSide = 8000;
constexpr int LargeSide = 1600;  // above the reader's working size, which it scales down to
constexpr int UsualSide = 640;

// Most inputs make small pictures, which keep the run fast under the sanitizers; one shape in
// eight goes up to 1600 a side, and one shape byte value in 256 up to 8000 x 8000.
void SizeOf(std::uint8_t shape, unsigned a, unsigned b, int& width, int& height) {
  switch (shape % 8) {
    case 3:
      width = static_cast<int>(a % (LargeSide + 1));
      height = static_cast<int>(b % (LargeSide + 1));
      break;
    case 4:
      width = static_cast<int>(a % (LargestSide + 1));
      height = 1;
      break;
    case 5:
      width = 1;
      height = static_cast<int>(b % (LargestSide + 1));
      break;
    case 6:
      width = static_cast<int>(a % 33);
      height = static_cast<int>(b % 33);
      break;
    case 7:
      if (shape == 7) {
        width = static_cast<int>(a % (LargestSide + 1));
        height = static_cast<int>(b % (LargestSide + 1));
        break;
      }
      [[fallthrough]];
    default:
      width = static_cast<int>(a % (UsualSide + 1));
      height = static_cast<int>(b % (UsualSide + 1));
      break;
  }
}

void CheckReading(const ww::TPasswordReading& reading, const ww::TReadOptions& options) {
  if (!reading.Found) {
    Require(reading.Candidates.empty(), "nothing is offered when no letters were found");
    return;
  }
  Require(!reading.Candidates.empty(), "found letters always fit some password");
  Require(reading.Candidates.size() <= options.CandidateLimit, "no more candidates than asked");
  for (std::size_t i = 0; i < reading.Candidates.size(); ++i) {
    const ww::TReadCandidate& candidate = reading.Candidates[i];
    const ww::TAnalysisResult fit = ww::ChooseVariant(candidate.Code);
    Require(fit.Score == ww::ScoreFits && fit.Encryption == candidate.Encryption,
            "every candidate fits under its encryption number");
    Require(candidate.Confidence >= 0 && candidate.Confidence <= 1, "a confidence is a share");
    Require(i == 0 || !candidate.Sure, "only the first candidate can be sure");
  }
  for (const auto& position : reading.Scores) {
    for (float score : position) {
      Require(!std::isnan(score) && score <= 1e-3F, "scores are log-probabilities");
    }
  }
  Require(reading.Strip.Gray.size() == static_cast<std::size_t>(reading.Strip.Width) *
                                           static_cast<std::size_t>(reading.Strip.Height),
          "the strip holds as many pixels as its size says");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) {
    return 0;
  }
  int width = 0;
  int height = 0;
  SizeOf(data[0], data[1] | (unsigned{data[2]} << 8U), data[3] | (unsigned{data[4]} << 8U), width,
         height);
  const std::uint8_t flags = data[5];
  std::size_t at = 6;
  ww::TReadOptions options;
  if ((flags & 1U) != 0 && size >= at + 32) {
    std::array<float, 8> corners{};
    std::memcpy(corners.data(), data + at, sizeof corners);
    at += sizeof corners;
    options.Frame = ww::TQuad{{{corners[0], corners[1]},
                               {corners[2], corners[3]},
                               {corners[4], corners[5]},
                               {corners[6], corners[7]}}};
  }
  options.CandidateLimit = 1 + (flags >> 4U);

  ww::TPicture picture;
  picture.Width = width;
  picture.Height = height;
  picture.Gray.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const std::size_t given = size - at;
  for (std::size_t i = 0; given > 0 && i < picture.Gray.size(); i += given) {
    std::memcpy(picture.Gray.data() + i, data + at, std::min(given, picture.Gray.size() - i));
  }
  CheckReading(ww::ReadPassword(picture, options), options);
  return 0;
}
