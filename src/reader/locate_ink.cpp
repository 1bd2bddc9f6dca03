/*
 * Turns a grey picture into blobs of ink: a small blur, a threshold for each block of pixels, runs
 * of pixels above the blended thresholds, then runs that touch joined into blobs. FindInk drives
 * these steps in that order and gives an empty result when the picture's sizes disagree or the
 * runs become too many. AddBlobs needs no picture, so runs cut elsewhere can join an ink that
 * already holds blobs. A blob stores no pixels, just a range of indices into the shared run list,
 * so the two lists have to grow together.
 */
#include "reader/locate_ink.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>

namespace ww {
namespace {

// Beyond this many runs the picture is noise or texture, not a few lines of letters.
constexpr std::size_t RunLimit = 400000;
// Blocks of the light map: the picture's long side in about this many.
constexpr int BlocksAcross = 96;
// The surroundings of a block, in blocks each way: wide enough to reach the screen between
// letters at any size the reader takes.
constexpr int Reach = 2;

// Index of (x, y) in an array stored row by row, for pixels and for blocks alike. Both factors are
// widened before they are multiplied, so a large picture does not overflow int.
std::size_t At(int x, int y, int width) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x);
}

// A light blur, so that the sensor's grain does not cut strokes into dust.
std::vector<std::uint8_t> Smoothed(const TPicture& picture) {
  const int width = picture.Width;
  const int height = picture.Height;
  // Weights 1, 2, 1 are applied along the lines first and down the columns second. The first pass
  // is left undivided and reaches 4 * 255 = 1020, hence 16 bits.
  std::vector<std::uint16_t> across(picture.Gray.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // At the border the edge pixel stands in for its missing neighbour, so the weights still add
      // up to 4.
      const int left = std::max(x - 1, 0);
      const int right = std::min(x + 1, width - 1);
      across[At(x, y, width)] = static_cast<std::uint16_t>(picture.Gray[At(left, y, width)] +
                                                           2 * picture.Gray[At(x, y, width)] +
                                                           picture.Gray[At(right, y, width)]);
    }
  }
  std::vector<std::uint8_t> smooth(picture.Gray.size());
  for (int y = 0; y < height; ++y) {
    const int up = std::max(y - 1, 0);
    const int down = std::min(y + 1, height - 1);
    for (int x = 0; x < width; ++x) {
      const int sum =
          across[At(x, up, width)] + 2 * across[At(x, y, width)] + across[At(x, down, width)];
      // The two passes weigh 16 together and the 8 rounds to nearest; full white gives (4080 + 8)
      // / 16 = 255, which still fits a byte.
      smooth[At(x, y, width)] = static_cast<std::uint8_t>((sum + 8) / 16);
    }
  }
  return smooth;
}

// The threshold of each block: the dark of its surroundings plus a share of their contrast, and
// never less than a floor set by the picture's strongest contrasts, so that flat screen and
// grain stay dark.
std::vector<float> BlockThresholds(const std::vector<std::uint8_t>& smooth, int width, int height,
                                   int block, int across, int down) {
  // Each block's darkest and lightest value, started at the opposite extremes so that the first
  // pixel replaces both.
  std::vector<std::uint8_t> low(static_cast<std::size_t>(across) * down, 255);
  std::vector<std::uint8_t> high(low.size(), 0);
  for (int y = 0; y < height; ++y) {
    const int by = y / block;
    for (int bx = 0; bx < across; ++bx) {
      const std::size_t b = At(bx, by, across);
      std::uint8_t lowest = low[b];
      std::uint8_t highest = high[b];
      // The last block of a row may be narrower than the others, so it is cut at the picture's
      // edge.
      for (int x = bx * block; x < std::min(width, (bx + 1) * block); ++x) {
        const std::uint8_t value = smooth[At(x, y, width)];
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
      }
      low[b] = lowest;
      high[b] = highest;
    }
  }
  std::vector<float> dark(low.size());
  std::vector<float> contrast(low.size());
  for (int by = 0; by < down; ++by) {
    for (int bx = 0; bx < across; ++bx) {
      int lowest = 255;
      int highest = 0;
      // Darkest and lightest over up to 5 by 5 blocks, fewer at the borders. A block lying wholly
      // inside a bright stroke thus still sees the dark around it.
      for (int ny = std::max(by - Reach, 0); ny <= std::min(by + Reach, down - 1); ++ny) {
        for (int nx = std::max(bx - Reach, 0); nx <= std::min(bx + Reach, across - 1); ++nx) {
          lowest = std::min<int>(lowest, low[At(nx, ny, across)]);
          highest = std::max<int>(highest, high[At(nx, ny, across)]);
        }
      }
      dark[At(bx, by, across)] = static_cast<float>(lowest);
      contrast[At(bx, by, across)] = static_cast<float>(highest - lowest);
    }
  }
  // nth_element reorders what it works on, so it gets a copy; `contrast` has to stay in block
  // order for the loop below.
  std::vector<float> sorted = contrast;
  const std::size_t rank = sorted.size() * 98 / 100;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank),
                   sorted.end());
  // The contrast that about 98 in 100 blocks do not exceed sets the floor, so a few extreme blocks
  // do not decide it. If it is 200, the floor is 70: a flat block with dark 20 and contrast 10
  // gets 20 + 35 = 55, while one with contrast 200 gets 20 + 90 = 110.
  const float floor = std::max(40.0F, 0.35F * sorted[rank]);
  std::vector<float> threshold(low.size());
  for (std::size_t b = 0; b < threshold.size(); ++b) {
    threshold[b] = dark[b] + std::max(0.45F * contrast[b], 0.5F * floor);
  }
  return threshold;
}

// Disjoint sets of run indices. A root is its own parent, so Parent must start as 0, 1, 2 and so
// on before Find or Join is called.
struct TRunSets {
  std::vector<int> Parent;
  int Find(int i) {
    while (Parent[static_cast<std::size_t>(i)] != i) {
      const auto at = static_cast<std::size_t>(i);
      // Each step hangs the run on its grandparent, which shortens the path for later searches
      // without changing the root.
      Parent[at] = Parent[static_cast<std::size_t>(Parent[at])];
      i = Parent[at];
    }
    return i;
  }
  void Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a != b) {
      // The lower index becomes the root, so a set's root is its first run in reading order.
      Parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }
  }
};

// The runs of ink, line by line; false beyond RunLimit.
bool CollectRuns(const std::vector<std::uint8_t>& smooth, const std::vector<float>& threshold,
                 int width, int height, int block, int across, int down,
                 std::vector<TInkRun>& runs) {
  std::vector<float> line(static_cast<std::size_t>(width));
  // The blocks each column blends between, and how far it lies from the first: the same on
  // every line.
  std::vector<int> left(static_cast<std::size_t>(width));
  std::vector<int> right(left.size());
  std::vector<float> share(left.size());
  for (int x = 0; x < width; ++x) {
    // Position in units of blocks, with whole numbers at block centres. With blocks of 20, column
    // 29 gives 29.5 / 20 - 0.5 = 0.975, nearly all block 1. Columns before the first centre or
    // past the last are clamped and take that block's value unblended.
    const float fx = std::clamp((x + 0.5F) / static_cast<float>(block) - 0.5F, 0.0F,
                                static_cast<float>(across - 1));
    const auto at = static_cast<std::size_t>(x);
    left[at] = static_cast<int>(fx);
    right[at] = std::min(left[at] + 1, across - 1);
    share[at] = fx - static_cast<float>(left[at]);
  }
  for (int y = 0; y < height; ++y) {
    // The block thresholds are taken as the values at the blocks' centres and blended between.
    const float fy = std::clamp((y + 0.5F) / static_cast<float>(block) - 0.5F, 0.0F,
                                static_cast<float>(down - 1));
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, down - 1);
    const float ay = fy - static_cast<float>(y0);
    for (int x = 0; x < width; ++x) {
      const int x0 = left[static_cast<std::size_t>(x)];
      const int x1 = right[static_cast<std::size_t>(x)];
      const float ax = share[static_cast<std::size_t>(x)];
      const float top = threshold[At(x0, y0, across)] +
                        ax * (threshold[At(x1, y0, across)] - threshold[At(x0, y0, across)]);
      const float bottom = threshold[At(x0, y1, across)] +
                           ax * (threshold[At(x1, y1, across)] - threshold[At(x0, y1, across)]);
      line[static_cast<std::size_t>(x)] = top + ay * (bottom - top);
    }
    int x = 0;
    while (x < width) {
      // A pixel equal to its threshold is not ink. The inner loop's test agrees with this one, so
      // a run has at least one pixel and a peak above 0.
      if (static_cast<float>(smooth[At(x, y, width)]) <= line[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      const int start = x;
      float peak = 0;
      while (x < width) {
        const float lift =
            static_cast<float>(smooth[At(x, y, width)]) - line[static_cast<std::size_t>(x)];
        if (lift <= 0) {
          break;
        }
        peak = std::max(peak, lift);
        ++x;
      }
      runs.push_back({y, start, x, peak});
      // Stopping here bounds memory and time on a noisy picture. `runs` is left partly filled and
      // is not to be used after false.
      if (runs.size() > RunLimit) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Joins runs through disjoint sets, numbers the sets as blobs, then copies the runs blob by blob.
// `runs` must not be ink.Runs itself, which is resized before they are copied. An empty list
// changes nothing.
void AddBlobs(const std::vector<TInkRun>& runs, TInk& ink) {
  TRunSets sets;
  sets.Parent.resize(runs.size());
  std::iota(sets.Parent.begin(), sets.Parent.end(), 0);
  // Runs come line by line; each line's runs are matched against the line above's.
  std::size_t lineBegin = 0;
  std::size_t aboveBegin = 0;
  std::size_t aboveEnd = 0;
  while (lineBegin < runs.size()) {
    std::size_t lineEnd = lineBegin;
    while (lineEnd < runs.size() && runs[lineEnd].Y == runs[lineBegin].Y) {
      ++lineEnd;
    }
    // A line without ink between two lines of runs separates them, so the line numbers must be
    // consecutive.
    const bool touching = aboveEnd > aboveBegin && runs[aboveBegin].Y + 1 == runs[lineBegin].Y;
    std::size_t above = aboveBegin;
    for (std::size_t r = lineBegin; touching && r < lineEnd; ++r) {
      const TInkRun& run = runs[r];
      // Runs on a line go from left to right, so one above that ends before this run cannot touch
      // a later one either, and `above` never steps back.
      while (above < aboveEnd && runs[above].X1 < run.X0) {
        ++above;
      }
      // Runs touch when they overlap or meet at a corner.
      for (std::size_t a = above; a < aboveEnd && runs[a].X0 <= run.X1; ++a) {
        // With exclusive ends, [2, 5) above and [5, 8) below meet at a corner and are joined.
        // `above` stays put here, because one run above may also touch the next run below.
        sets.Join(static_cast<int>(r), static_cast<int>(a));
      }
    }
    aboveBegin = lineBegin;
    aboveEnd = lineEnd;
    lineBegin = lineEnd;
  }

  std::vector<int> blobOf(runs.size(), -1);
  std::vector<int> roots;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const int root = sets.Find(static_cast<int>(r));
    // Blobs are numbered in the order their first runs appear.
    if (blobOf[static_cast<std::size_t>(root)] < 0) {
      blobOf[static_cast<std::size_t>(root)] = static_cast<int>(roots.size());
      roots.push_back(root);
    }
    blobOf[r] = blobOf[static_cast<std::size_t>(root)];
  }
  const std::size_t firstBlob = ink.Blobs.size();
  const int firstRun = static_cast<int>(ink.Runs.size());
  ink.Blobs.resize(firstBlob + roots.size());
  std::vector<double> sumX(roots.size(), 0.0);
  std::vector<double> sumY(roots.size(), 0.0);
  // Left and Top start at the maximum so that the first run sets them; Right and Bottom can start
  // at 0.
  for (std::size_t b = firstBlob; b < ink.Blobs.size(); ++b) {
    ink.Blobs[b].Left = std::numeric_limits<int>::max();
    ink.Blobs[b].Top = std::numeric_limits<int>::max();
  }
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TInkRun& run = runs[r];
    const auto b = static_cast<std::size_t>(blobOf[r]);
    TInkBlob& blob = ink.Blobs[firstBlob + b];
    const int length = run.X1 - run.X0;
    blob.Area += length;
    blob.RunCount += 1;
    blob.Left = std::min(blob.Left, run.X0);
    blob.Right = std::max(blob.Right, run.X1);
    blob.Top = std::min(blob.Top, run.Y);
    blob.Bottom = std::max(blob.Bottom, run.Y + 1);
    blob.Peak = std::max(blob.Peak, run.Peak);
    // Midpoint times length equals the sum of the pixel centres: for [2, 5), 3.5 * 3 = 2.5 + 3.5 +
    // 4.5.
    sumX[b] += 0.5 * (static_cast<double>(run.X0) + run.X1) * length;
    sumY[b] += (run.Y + 0.5) * length;
  }
  int first = firstRun;
  for (std::size_t b = 0; b < roots.size(); ++b) {
    TInkBlob& blob = ink.Blobs[firstBlob + b];
    blob.CenterX = static_cast<float>(sumX[b] / blob.Area);
    blob.CenterY = static_cast<float>(sumY[b] / blob.Area);
    // The counts are final by now, so each blob's range starts where the one before it ends.
    blob.FirstRun = first;
    first += blob.RunCount;
  }
  std::vector<int> fill(roots.size(), 0);
  ink.Runs.resize(static_cast<std::size_t>(firstRun) + runs.size());
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const auto b = static_cast<std::size_t>(blobOf[r]);
    // Runs are placed in the order they came, so within a blob they stay line by line and left to
    // right, which SplitFrames relies on.
    const int at = ink.Blobs[firstBlob + b].FirstRun + fill[b]++;
    ink.Runs[static_cast<std::size_t>(at)] = runs[r];
  }
}

TInk FindInk(const TPicture& picture) {
  TInk ink;
  const int width = picture.Width;
  const int height = picture.Height;
  if (width <= 0 || height <= 0 ||
      picture.Gray.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return ink;
  }
  const std::vector<std::uint8_t> smooth = Smoothed(picture);
  // A long side of 1920 gives blocks of 20 pixels; small pictures stop at 4, so that a block still
  // covers several pixels.
  const int block = std::max(4, std::max(width, height) / BlocksAcross);
  // Rounded up, so the pixels left over at the right and bottom edges get a block too.
  const int across = (width + block - 1) / block;
  const int down = (height + block - 1) / block;
  const std::vector<float> threshold = BlockThresholds(smooth, width, height, block, across, down);
  std::vector<TInkRun> runs;
  if (!CollectRuns(smooth, threshold, width, height, block, across, down, runs)) {
    return ink;
  }

  AddBlobs(runs, ink);
  return ink;
}

}  // namespace ww
