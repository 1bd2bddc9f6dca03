#include "reader/locate_rows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace ww {
namespace {

// Lines chained from more blobs than this are texture, not text.
constexpr std::size_t BlobLimit = 6000;

float Extent(const TInkBlob& blob) { return static_cast<float>(std::max(blob.Width(), blob.Height())); }

// The size of a stroke as the ink's area tells it: each blob's extent, weighted by its area, so
// that dust and a few big blots move it little.
float TypicalSize(const TInk& ink, const std::vector<int>& candidates) {
  std::vector<std::pair<float, int>> sized;
  long total = 0;
  for (const int b : candidates) {
    const TInkBlob& blob = ink.Blobs[static_cast<std::size_t>(b)];
    sized.emplace_back(Extent(blob), blob.Area);
    total += blob.Area;
  }
  if (sized.empty()) {
    return 0;
  }
  std::sort(sized.begin(), sized.end());
  long seen = 0;
  for (const auto& [extent, area] : sized) {
    seen += area;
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

// How sharply the tops and the bottoms of the blobs fall into lines across the direction at
// `angle`: a row's letters start and end on the same tile lines, whatever their shapes.
double LineSharpness(const TInk& ink, const std::vector<int>& tall, double angle, float size) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double bin = std::max(1.0F, size / 6);
  std::vector<std::pair<long, double>> votes;
  votes.reserve(4 * tall.size());
  for (const int b : tall) {
    const TInkBlob& blob = ink.Blobs[static_cast<std::size_t>(b)];
    double top = 1e30;
    double bottom = -1e30;
    for (int r = blob.FirstRun; r < blob.FirstRun + blob.RunCount; ++r) {
      const TInkRun& run = ink.Runs[static_cast<std::size_t>(r)];
      const double y = run.Y + 0.5;
      for (const double x : {run.X0 + 0.5, run.X1 - 0.5}) {
        const double v = -x * s + y * c;
        top = std::min(top, v);
        bottom = std::max(bottom, v);
      }
    }
    for (const double edge : {top, bottom}) {
      const double v = edge / bin;
      const double low = std::floor(v);
      votes.emplace_back(static_cast<long>(low), 1 - (v - low));
      votes.emplace_back(static_cast<long>(low) + 1, v - low);
    }
  }
  std::sort(votes.begin(), votes.end());
  double sharpness = 0;
  for (std::size_t i = 0; i < votes.size();) {
    double sum = 0;
    std::size_t j = i;
    for (; j < votes.size() && votes[j].first == votes[i].first; ++j) {
      sum += votes[j].second;
    }
    sharpness += sum * sum;
    i = j;
  }
  return sharpness;
}

double DominantAngle(const TInk& ink, const std::vector<int>& tall, float size) {
  constexpr double degree = std::numbers::pi / 180;
  double best = 0;
  double bestScore = -1;
  for (double a = -25; a <= 25; a += 0.5) {
    const double score = LineSharpness(ink, tall, a * degree, size);
    // Ties (a single blob, an empty picture) keep the level reading.
    if (score > bestScore + 1e-9 ||
        (std::abs(score - bestScore) <= 1e-9 && std::abs(a) < std::abs(best))) {
      bestScore = score;
      best = a;
    }
  }
  const double coarse = best;
  for (double a = coarse - 0.5; a <= coarse + 0.5; a += 0.1) {
    const double score = LineSharpness(ink, tall, a * degree, size);
    if (score > bestScore + 1e-9) {
      bestScore = score;
      best = a;
    }
  }
  return best * degree;
}

struct TOpenLine {
  TTextLine Line;
  float End = 0;            // the furthest U reached
  float RecentV[4] = {};    // the centres of its last tall blobs, for a bending course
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

TTextLines FindTextLines(const TInk& ink, int pictureWidth, int pictureHeight) {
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
  float size = TypicalSize(ink, candidates);
  if (size <= 0) {
    return lines;
  }
  std::vector<int> strokes;
  for (int pass = 0; pass < 2; ++pass) {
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
  std::vector<int> byU = tall;
  std::sort(byU.begin(), byU.end(), [&lines](int a, int b) {
    return lines.Spans[static_cast<std::size_t>(a)].U0 < lines.Spans[static_cast<std::size_t>(b)].U0;
  });
  std::vector<TOpenLine> open;
  for (const int b : byU) {
    const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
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
    lines.Lines.push_back(std::move(line.Line));
  }

  // Small strokes (the dots of シ, the bars of ニ) join the line whose band holds them.
  for (const int b : strokes) {
    if (isTall(b)) {
      continue;
    }
    const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
    int chosen = -1;
    float chosenDistance = 0.65F * size;
    for (std::size_t l = 0; l < lines.Lines.size(); ++l) {
      const TTextLine& line = lines.Lines[l];
      const TBlobSpan& first = lines.Spans[static_cast<std::size_t>(line.Tall.front())];
      float end = first.U1;
      for (const int t : line.Tall) {
        end = std::max(end, lines.Spans[static_cast<std::size_t>(t)].U1);
      }
      if (span.UMid() < first.U0 - 1.6F * size || span.UMid() > end + 1.6F * size) {
        continue;
      }
      const float distance = std::abs(span.VMid() - CourseAt(lines, line, span.UMid()));
      if (distance < chosenDistance) {
        chosenDistance = distance;
        chosen = static_cast<int>(l);
      }
    }
    if (chosen >= 0) {
      lines.Lines[static_cast<std::size_t>(chosen)].Blobs.push_back(b);
    }
  }
  return lines;
}

}  // namespace ww
