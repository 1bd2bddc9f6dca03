#include "reader/locate_frames.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace ww {
namespace {

// A line runs unbroken for at least this many stroke sizes; the longest stroke of a letter is
// about one. Along the text, two letters' bars may touch in a blurred photo; across it, nothing
// of a letter reaches the next row.
constexpr float LineLength = 3.0F;
constexpr float CrossLineLength = 1.5F;
// Blobs beyond this many pixels are glare or a lit surround, not a frame around letters.
constexpr int LargestFrame = 400000;
// A frame's share of pixels on its lines, at least.
constexpr float LeastLineShare = 0.4F;
// A frame's share of its bounding box, at most.
constexpr float FullestFrame = 0.4F;
// A frame's short side, left over: at most this wide and at least this tall, in stroke sizes.
constexpr float SideWidth = 0.3F;
constexpr float SideHeight = 0.7F;

struct TFramePixel {
  int X = 0;
  int Y = 0;
  float U = 0;
  float V = 0;
  bool Line = false;
};

// Marks the pixels that lie on long unbroken stretches along one axis, and their fringe (the
// blur beside a line, `fringe` pixels either side across it): pixels are binned by their
// position across the axis (one pixel a bin) and, within a bin, cut where they break.
void MarkLines(std::vector<TFramePixel>& pixels, bool alongU, float length, int fringe) {
  const auto across = [alongU](const TFramePixel& p) { return alongU ? p.V : p.U; };
  const auto along = [alongU](const TFramePixel& p) { return alongU ? p.U : p.V; };
  if (pixels.empty()) {
    return;
  }
  // The pixels' positions along the axis, bin by bin (bins in order), each bin's sorted: all a
  // stretch needs. Sorted as (position, 0) pairs, the sort the locator's other orders use.
  std::vector<long> bins(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    bins[i] = static_cast<long>(std::floor(across(pixels[i])));
  }
  const long lowest = *std::min_element(bins.begin(), bins.end());
  const long highest = *std::max_element(bins.begin(), bins.end());
  std::vector<std::size_t> binStart(static_cast<std::size_t>(highest - lowest) + 2, 0);
  for (const long bin : bins) {
    ++binStart[static_cast<std::size_t>(bin - lowest) + 1];
  }
  for (std::size_t b = 1; b < binStart.size(); ++b) {
    binStart[b] += binStart[b - 1];
  }
  std::vector<std::pair<float, int>> byBin(pixels.size());
  {
    std::vector<std::size_t> fill(binStart.begin(), binStart.end() - 1);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      byBin[fill[static_cast<std::size_t>(bins[i] - lowest)]++] = {along(pixels[i]), 0};
    }
  }
  struct TStretch {
    long Bin = 0;
    float From = 0;
    float To = 0;
  };
  std::vector<TStretch> stretches;  // by bin
  for (std::size_t b = 0; b + 1 < binStart.size(); ++b) {
    const auto first = byBin.begin() + static_cast<std::ptrdiff_t>(binStart[b]);
    const auto last = byBin.begin() + static_cast<std::ptrdiff_t>(binStart[b + 1]);
    std::sort(first, last);
    for (auto start = first; start != last;) {
      auto end = start + 1;
      while (end != last && end->first - (end - 1)->first <= 2.0F) {
        ++end;
      }
      if ((end - 1)->first - start->first >= length) {
        stretches.push_back({lowest + static_cast<long>(b), start->first, (end - 1)->first});
      }
      start = end;
    }
  }
  if (stretches.empty()) {
    return;
  }
  // For each bin, the first stretch that may mark its pixels (a bin `fringe` below or more).
  std::vector<std::size_t> firstStretch(binStart.size() - 1);
  std::size_t next = 0;
  for (std::size_t b = 0; b < firstStretch.size(); ++b) {
    while (next < stretches.size() &&
           stretches[next].Bin < lowest + static_cast<long>(b) - fringe) {
      ++next;
    }
    firstStretch[b] = next;
  }
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    TFramePixel& pixel = pixels[i];
    const long bin = bins[i];
    const float at = along(pixel);
    for (std::size_t k = firstStretch[static_cast<std::size_t>(bin - lowest)];
         k < stretches.size() && stretches[k].Bin <= bin + fringe; ++k) {
      if (at >= stretches[k].From - 1 && at <= stretches[k].To + 1) {
        pixel.Line = true;
        break;
      }
    }
  }
}

}  // namespace

bool SplitFrames(TInk& ink, float cos, float sin, float size) {
  if (size <= 0) {
    return false;
  }
  const float length = LineLength * size;
  bool split = false;
  const std::size_t blobCount = ink.Blobs.size();
  for (std::size_t b = 0; b < blobCount; ++b) {
    TInkBlob& blob = ink.Blobs[b];
    // A frame is hollow: a lit surround or a blot of glare fills its box.
    const float fill = static_cast<float>(blob.Area) /
                       (static_cast<float>(blob.Width()) * static_cast<float>(blob.Height()));
    if (static_cast<float>(std::max(blob.Width(), blob.Height())) < length ||
        blob.Area > LargestFrame || fill > FullestFrame) {
      continue;
    }
    std::vector<TFramePixel> pixels;
    pixels.reserve(static_cast<std::size_t>(blob.Area));
    for (int r = blob.FirstRun; r < blob.FirstRun + blob.RunCount; ++r) {
      const TInkRun& run = ink.Runs[static_cast<std::size_t>(r)];
      const float y = run.Y + 0.5F;
      for (int x = run.X0; x < run.X1; ++x) {
        const float px = x + 0.5F;
        pixels.push_back({x, run.Y, px * cos + y * sin, -px * sin + y * cos, false});
      }
    }
    const int fringe = std::max(1, static_cast<int>(std::lround(size / 12)));
    MarkLines(pixels, true, length, fringe);
    MarkLines(pixels, false, CrossLineLength * size, fringe);
    // The pixels are in reading order, as a blob's runs are (AddBlobs keeps the order it is
    // given, line by line, each line left to right), which the runs below are cut along.
    std::vector<TInkRun> runs;
    const std::size_t kept = static_cast<std::size_t>(
        std::count_if(pixels.begin(), pixels.end(), [](const TFramePixel& p) { return !p.Line; }));
    // A frame is mostly its lines; a blot of glare with a straight edge is not a frame.
    if (static_cast<float>(kept) > (1 - LeastLineShare) * static_cast<float>(pixels.size())) {
      continue;
    }
    for (std::size_t i = 0; i < pixels.size();) {
      if (pixels[i].Line) {
        ++i;
        continue;
      }
      std::size_t j = i + 1;
      while (j < pixels.size() && !pixels[j].Line && pixels[j].Y == pixels[i].Y &&
             pixels[j].X == pixels[j - 1].X + 1) {
        ++j;
      }
      runs.push_back({pixels[i].Y, pixels[i].X, pixels[j - 1].X + 1, blob.Peak});
      i = j;
    }
    float frameStart = 1e30F;
    float frameEnd = -1e30F;
    for (const TFramePixel& pixel : pixels) {
      frameStart = std::min(frameStart, pixel.U);
      frameEnd = std::max(frameEnd, pixel.U);
    }
    blob.Area = 0;
    blob.RunCount = 0;
    split = true;
    const std::size_t first = ink.Blobs.size();
    AddBlobs(runs, ink);
    // What is left of a frame's short sides (too short to be lines on their own): thin upright
    // bars at the frame's ends, which would pass for one more letter at each end of the row.
    for (std::size_t piece = first; piece < ink.Blobs.size(); ++piece) {
      float u0 = 1e30F;
      float u1 = -1e30F;
      float v0 = 1e30F;
      float v1 = -1e30F;
      const TInkBlob& part = ink.Blobs[piece];
      for (int r = part.FirstRun; r < part.FirstRun + part.RunCount; ++r) {
        const TInkRun& run = ink.Runs[static_cast<std::size_t>(r)];
        for (const int x : {run.X0, run.X1 - 1}) {
          const float px = x + 0.5F;
          const float py = run.Y + 0.5F;
          u0 = std::min(u0, px * cos + py * sin);
          u1 = std::max(u1, px * cos + py * sin);
          v0 = std::min(v0, -px * sin + py * cos);
          v1 = std::max(v1, -px * sin + py * cos);
        }
      }
      const bool atEnd = u0 - frameStart <= size || frameEnd - u1 <= size;
      if (atEnd && u1 - u0 <= SideWidth * size && v1 - v0 >= SideHeight * size) {
        ink.Blobs[piece].Area = 0;
        ink.Blobs[piece].RunCount = 0;
      }
    }
  }
  return split;
}

}  // namespace ww
