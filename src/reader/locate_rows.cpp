#include "reader/locate_rows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "reader/locate_angle.h"

namespace ww {
namespace {

// Lines chained from more blobs than this are texture, not text.
constexpr std::size_t BlobLimit = 6000;
// A stroke's peak above the threshold, as a share of the bright blobs' peaks, below which it is
// grain or a fringe.
constexpr float FaintestPeak = 0.4F;
// Letters run together are taken up to this many stroke sizes long (a whole row of them).
constexpr float MergedLength = 20.0F;
// A blob this many times as long as tall is letters run together (or a bar).
constexpr float RunTogether = 2.5F;
// Small strokes join lines in at most this many passes, each reaching a letter further.
constexpr int SmallPasses = 3;
// Blobs whose typical height across the text is less than this share of their typical extent
// are letters run together in pairs.
constexpr float RunTogetherHeight = 0.7F;

float Extent(const TInkBlob& blob) {
  return static_cast<float>(std::max(blob.Width(), blob.Height()));
}

// The size of a stroke as the ink's area tells it: each blob's extent, weighted by its area up
// to that of the biggest few, so that dust moves it little and one blot of glare not at all.
float TypicalSize(const TInk& ink, const std::vector<int>& candidates) {
  if (candidates.empty()) {
    return 0;
  }
  std::vector<int> areas;
  areas.reserve(candidates.size());
  for (const int b : candidates) {
    areas.push_back(ink.Blobs[static_cast<std::size_t>(b)].Area);
  }
  const std::size_t rank = areas.size() * 95 / 100;
  std::nth_element(areas.begin(), areas.begin() + static_cast<std::ptrdiff_t>(rank), areas.end());
  const int cap = areas[rank];
  std::vector<std::pair<float, int>> sized;
  long total = 0;
  for (const int b : candidates) {
    const TInkBlob& blob = ink.Blobs[static_cast<std::size_t>(b)];
    const int weight = std::min(blob.Area, cap);
    sized.emplace_back(Extent(blob), weight);
    total += weight;
  }
  std::sort(sized.begin(), sized.end());
  long seen = 0;
  for (const auto& [extent, weight] : sized) {
    seen += weight;
    if (2 * seen >= total) {
      return extent;
    }
  }
  return sized.back().first;
}

TBlobSpan SpanOf(const TInk& ink, const TInkBlob& blob, float c, float s) {
  TBlobSpan span{1e30F, -1e30F, 1e30F, -1e30F};
  for (int r = blob.FirstRun; r < blob.FirstRun + blob.RunCount; ++r) {
    const TInkRun& run = ink.Runs[static_cast<std::size_t>(r)];
    for (const float y : {static_cast<float>(run.Y), run.Y + 1.0F}) {
      for (const int xi : {run.X0, run.X1}) {
        const auto x = static_cast<float>(xi);
        const float u = x * c + y * s;
        const float v = -x * s + y * c;
        span.U0 = std::min(span.U0, u);
        span.U1 = std::max(span.U1, u);
        span.V0 = std::min(span.V0, v);
        span.V1 = std::max(span.V1, v);
      }
    }
  }
  return span;
}

struct TOpenLine {
  TTextLine Line;
  float End = 0;          // the furthest U reached
  float RecentV[4] = {};  // the centres of its last tall blobs, for a bending course
  int RecentCount = 0;
  float Course() const {
    const int n = std::min(RecentCount, 4);
    float sum = 0;
    for (int i = 0; i < n; ++i) {
      sum += RecentV[i];
    }
    return sum / static_cast<float>(n);
  }
  void Take(int blob, const TBlobSpan& span) {
    Line.Blobs.push_back(blob);
    Line.Tall.push_back(blob);
    End = std::max(End, span.U1);
    RecentV[RecentCount % 4] = span.VMid();
    ++RecentCount;
  }
};

// The tall blob of the line nearest along U to `u`.
float CourseAt(const TTextLines& lines, const TTextLine& line, float u) {
  float best = 1e30F;
  float v = 0;
  for (const int b : line.Tall) {
    const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
    const float distance = std::abs(span.UMid() - u);
    if (distance < best) {
      best = distance;
      v = span.VMid();
    }
  }
  return v;
}

}  // namespace

TTextLines FindTextLines(const TInk& ink, int pictureWidth, int pictureHeight, float strokeSize) {
  TTextLines lines;
  const float longSide = static_cast<float>(std::max(pictureWidth, pictureHeight));
  // A first size from every blob that could be a stroke at all; then again without what is far
  // too big or too small for strokes of that size.
  std::vector<int> candidates;
  for (std::size_t b = 0; b < ink.Blobs.size(); ++b) {
    const TInkBlob& blob = ink.Blobs[b];
    const float fill = static_cast<float>(blob.Area) /
                       static_cast<float>(std::max(1, blob.Width() * blob.Height()));
    if (blob.Area >= 3 && Extent(blob) <= longSide / 8 && fill >= 0.05F) {
      candidates.push_back(static_cast<int>(b));
    }
  }
  // Letters are the brightest marks on the screen; grain and the fringes of glare or of the
  // screen's edge barely clear the threshold. Blobs far fainter than the bright ones go.
  float bright = 0;
  {
    std::vector<std::pair<float, int>> peaks;
    long total = 0;
    for (const int b : candidates) {
      const TInkBlob& blob = ink.Blobs[static_cast<std::size_t>(b)];
      peaks.emplace_back(blob.Peak, blob.Area);
      total += blob.Area;
    }
    std::sort(peaks.begin(), peaks.end());
    long seen = 0;
    for (const auto& [peak, area] : peaks) {
      seen += area;
      if (10 * seen >= 9 * total) {
        bright = peak;
        break;
      }
    }
    std::erase_if(candidates, [&ink, bright](int b) {
      return ink.Blobs[static_cast<std::size_t>(b)].Peak < FaintestPeak * bright;
    });
  }
  float size = strokeSize > 0 ? strokeSize : TypicalSize(ink, candidates);
  if (size <= 0) {
    return lines;
  }
  std::vector<int> strokes;
  for (int pass = strokeSize > 0 ? 1 : 0; pass < 2; ++pass) {
    strokes.clear();
    const float dust = 0.5F * (size / 6) * (size / 6);
    for (const int b : candidates) {
      const TInkBlob& blob = ink.Blobs[static_cast<std::size_t>(b)];
      const float shortSide = static_cast<float>(std::min(blob.Width(), blob.Height()));
      if (static_cast<float>(blob.Area) >= dust && Extent(blob) <= 3.0F * size &&
          shortSide <= 1.8F * size) {
        strokes.push_back(b);
      }
    }
    if (pass == 0) {
      size = std::max(1.0F, TypicalSize(ink, strokes));
    }
  }
  if (strokes.empty() || strokes.size() > BlobLimit) {
    return lines;
  }
  lines.Size = size;
  std::vector<int> large;
  for (const int b : strokes) {
    if (Extent(ink.Blobs[static_cast<std::size_t>(b)]) >= 0.5F * size) {
      large.push_back(b);
    }
  }
  const double angle = DominantAngle(ink, large, size);
  lines.Cos = static_cast<float>(std::cos(angle));
  lines.Sin = static_cast<float>(std::sin(angle));
  lines.Spans.resize(ink.Blobs.size());
  for (const int b : strokes) {
    lines.Spans[static_cast<std::size_t>(b)] =
        SpanOf(ink, ink.Blobs[static_cast<std::size_t>(b)], lines.Cos, lines.Sin);
  }
  // Neighbours run together (a soft photo, bloom) make blobs two letters long, which the
  // extents take for the size of strokes; their height across the text is still a letter's.
  {
    std::vector<std::pair<float, int>> heights;
    std::vector<int> areas;
    for (const int b : strokes) {
      const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
      if (span.V1 - span.V0 >= 0.35F * size) {
        heights.emplace_back(span.V1 - span.V0, ink.Blobs[static_cast<std::size_t>(b)].Area);
      }
    }
    std::sort(heights.begin(), heights.end());
    long total = 0;
    for (const auto& entry : heights) {
      total += entry.second;
    }
    long seen = 0;
    for (const auto& [height, area] : heights) {
      seen += area;
      if (2 * seen >= total) {
        if (height < RunTogetherHeight * size) {
          size = std::max(1.0F, height);
          lines.Size = size;
        }
        break;
      }
    }
  }
  // Letters that a blurred photo ran together are too long for a stroke, but as tall as a
  // letter across the text and dense like letters, where a frame's side is thin and a frame or
  // a blot is taller.
  std::vector<char> stroke(ink.Blobs.size(), 0);  // bytes: bits cost the module code
  for (const int b : strokes) {
    stroke[static_cast<std::size_t>(b)] = 1;
  }
  for (std::size_t b = 0; b < ink.Blobs.size() && strokes.size() < BlobLimit; ++b) {
    const TInkBlob& blob = ink.Blobs[b];
    if (stroke[b] || blob.Area < 3 || blob.Peak < FaintestPeak * bright ||
        Extent(blob) > MergedLength * size) {
      continue;
    }
    const TBlobSpan span = SpanOf(ink, blob, lines.Cos, lines.Sin);
    const float height = span.V1 - span.V0;
    const float length = span.U1 - span.U0;
    if (height >= 0.6F * size && height <= 1.6F * size && length > height &&
        static_cast<float>(blob.Area) >= 0.12F * height * length) {
      lines.Spans[b] = span;
      strokes.push_back(static_cast<int>(b));
    }
  }
  // Tall across the text, not merely long: a flat bar (the foot of ニ or テ) says little of
  // where its letter's middle is.
  const auto isTall = [&lines, size](int b) {
    const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
    return span.V1 - span.V0 >= 0.5F * size;
  };
  std::vector<int> tall;
  for (const int b : strokes) {
    if (isTall(b)) {
      tall.push_back(b);
    }
  }

  // Tall blobs set each line's course: taken along U, each joins the open line whose recent
  // course it continues, across gaps of a few letters (the groups of a password).
  std::vector<std::pair<float, int>> byU;
  byU.reserve(tall.size());
  for (const int b : tall) {
    byU.emplace_back(lines.Spans[static_cast<std::size_t>(b)].U0, b);
  }
  std::sort(byU.begin(), byU.end());
  std::vector<TOpenLine> open;
  std::vector<TOpenLine> done;
  for (const auto& [u0, b] : byU) {
    const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
    // Lines left too far behind can take no more blobs: they are set aside, so that a picture
    // of many lines costs no more than a few lines' blobs each.
    for (std::size_t l = 0; l < open.size();) {
      if (span.U0 - open[l].End >= 3.2F * size) {
        done.push_back(std::move(open[l]));
        open[l] = std::move(open.back());
        open.pop_back();
      } else {
        ++l;
      }
    }
    int chosen = -1;
    float chosenCost = 1e30F;
    for (std::size_t l = 0; l < open.size(); ++l) {
      const float dv = std::abs(span.VMid() - open[l].Course());
      const float gap = span.U0 - open[l].End;
      if (dv < 0.4F * size && gap < 3.2F * size) {
        const float cost = dv + 0.1F * std::max(gap, 0.0F);
        if (cost < chosenCost) {
          chosenCost = cost;
          chosen = static_cast<int>(l);
        }
      }
    }
    if (chosen < 0) {
      open.emplace_back();
      chosen = static_cast<int>(open.size()) - 1;
    }
    open[static_cast<std::size_t>(chosen)].Take(b, span);
  }
  for (TOpenLine& line : open) {
    done.push_back(std::move(line));
  }
  // In the order the lines began along U, whatever order they were set aside in.
  std::vector<std::pair<float, int>> starts;
  starts.reserve(done.size());
  for (std::size_t l = 0; l < done.size(); ++l) {
    starts.emplace_back(lines.Spans[static_cast<std::size_t>(done[l].Line.Tall.front())].U0,
                        static_cast<int>(l));
  }
  std::sort(starts.begin(), starts.end());
  struct TReach {
    float U0 = 0;
    float U1 = 0;
    float V0 = 0;
    float V1 = 0;
  };
  std::vector<TReach> reaches;
  for (const auto& [u0, l] : starts) {
    TOpenLine& line = done[static_cast<std::size_t>(l)];
    TReach reach{1e30F, -1e30F, 1e30F, -1e30F};
    for (const int t : line.Line.Tall) {
      const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(t)];
      reach.U0 = std::min(reach.U0, span.U0);
      reach.U1 = std::max(reach.U1, span.U1);
      reach.V0 = std::min(reach.V0, span.VMid());
      reach.V1 = std::max(reach.V1, span.VMid());
    }
    reaches.push_back(reach);
    lines.Lines.push_back(std::move(line.Line));
  }

  // Small strokes (the dots of シ, the bars of ニ) join the line whose band holds them. A line's
  // reach grows with what joins it, so that two letters of small strokes at a row's end (ニ ミ)
  // come in one after the other.
  std::vector<int> small;
  for (const int b : strokes) {
    if (!isTall(b)) {
      small.push_back(b);
    }
  }
  for (int pass = 0; pass < SmallPasses && !small.empty(); ++pass) {
    std::vector<int> left;
    for (const int b : small) {
      const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
      int chosen = -1;
      float chosenDistance = 0.65F * size;
      for (std::size_t l = 0; l < lines.Lines.size(); ++l) {
        const TTextLine& line = lines.Lines[l];
        const TReach& reach = reaches[l];
        if (span.UMid() < reach.U0 - 1.6F * size || span.UMid() > reach.U1 + 1.6F * size ||
            span.VMid() < reach.V0 - chosenDistance || span.VMid() > reach.V1 + chosenDistance) {
          continue;
        }
        const float distance = std::abs(span.VMid() - CourseAt(lines, line, span.UMid()));
        if (distance < chosenDistance) {
          chosenDistance = distance;
          chosen = static_cast<int>(l);
        }
      }
      if (chosen < 0) {
        left.push_back(b);
        continue;
      }
      lines.Lines[static_cast<std::size_t>(chosen)].Blobs.push_back(b);
      TReach& reach = reaches[static_cast<std::size_t>(chosen)];
      reach.U0 = std::min(reach.U0, span.U0);
      reach.U1 = std::max(reach.U1, span.U1);
    }
    if (left.size() == small.size()) {
      break;
    }
    small = std::move(left);
  }
  return lines;
}

float RunTogetherSize(const TInk& ink, const TTextLines& lines) {
  std::vector<std::pair<float, int>> heights;
  long wideArea = 0;
  long total = 0;
  for (const TTextLine& line : lines.Lines) {
    for (const int b : line.Blobs) {
      const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
      const int area = ink.Blobs[static_cast<std::size_t>(b)].Area;
      total += area;
      const float height = span.V1 - span.V0;
      if (span.U1 - span.U0 > RunTogether * height && height >= 0.4F * lines.Size) {
        heights.emplace_back(height, area);
        wideArea += area;
      }
    }
  }
  if (heights.empty() || 10 * wideArea < 3 * total) {
    return 0;
  }
  std::sort(heights.begin(), heights.end());
  long seen = 0;
  for (const auto& [height, area] : heights) {
    seen += area;
    if (2 * seen >= wideArea) {
      return height;
    }
  }
  return 0;
}

}  // namespace ww
