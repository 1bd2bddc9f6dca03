#include "reader/locate_angle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace ww {
namespace {

// A blob's outline as far as turning it goes: the convex hull of its runs' end points (pixel
// centres), which is all that its top and bottom under any angle depend on.
std::vector<std::pair<float, float>> HullOf(const TInk& ink, const TInkBlob& blob) {
  // Sorted by x, then by y: each point's y is its run's line and a half, so that (x, line)
  // sorts alike, with the sort the locator's other orders use.
  std::vector<std::pair<float, int>> ends;
  for (int r = blob.FirstRun; r < blob.FirstRun + blob.RunCount; ++r) {
    const TInkRun& run = ink.Runs[static_cast<std::size_t>(r)];
    ends.emplace_back(run.X0 + 0.5F, run.Y);
    ends.emplace_back(run.X1 - 0.5F, run.Y);
  }
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  std::vector<std::pair<float, float>> points;
  points.reserve(ends.size());
  for (const auto& [x, y] : ends) {
    points.emplace_back(x, y + 0.5F);
  }
  if (points.size() < 3) {
    return points;
  }
  const auto cross = [](const std::pair<float, float>& o, const std::pair<float, float>& a,
                        const std::pair<float, float>& b) {
    return (a.first - o.first) * (b.second - o.second) -
           (a.second - o.second) * (b.first - o.first);
  };
  std::vector<std::pair<float, float>> hull(2 * points.size());
  std::size_t k = 0;
  for (const auto& point : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], point) <= 0) {
      --k;
    }
    hull[k++] = point;
  }
  const std::size_t lower = k + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) {
      --k;
    }
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

// How sharply the tops and the bottoms of the blobs fall into lines across the direction at
// `angle`: a row's letters start and end on the same tile lines, whatever their shapes.
double LineSharpness(const std::vector<std::vector<std::pair<float, float>>>& hulls, double angle,
                     float size, std::vector<double>& bins) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double bin = std::max(1.0F, size / 6);
  std::vector<double> edges;
  edges.reserve(2 * hulls.size());
  double lowest = 1e300;
  double highest = -1e300;
  for (const auto& hull : hulls) {
    double top = 1e300;
    double bottom = -1e300;
    for (const auto& [x, y] : hull) {
      const double v = -x * s + y * c;
      top = std::min(top, v);
      bottom = std::max(bottom, v);
    }
    edges.push_back(top / bin);
    edges.push_back(bottom / bin);
    lowest = std::min(lowest, top / bin);
    highest = std::max(highest, bottom / bin);
  }
  if (edges.empty()) {
    return 0;
  }
  const double base = std::floor(lowest);
  bins.assign(static_cast<std::size_t>(highest - base) + 2, 0.0);
  for (const double edge : edges) {
    const double at = edge - base;
    const double low = std::floor(at);
    bins[static_cast<std::size_t>(low)] += 1 - (at - low);
    bins[static_cast<std::size_t>(low) + 1] += at - low;
  }
  double sharpness = 0;
  for (const double count : bins) {
    sharpness += count * count;
  }
  return sharpness;
}

}  // namespace

double DominantAngle(const TInk& ink, const std::vector<int>& blobs, float size) {
  constexpr double degree = std::numbers::pi / 180;
  std::vector<std::vector<std::pair<float, float>>> hulls;
  hulls.reserve(blobs.size());
  for (const int b : blobs) {
    hulls.push_back(HullOf(ink, ink.Blobs[static_cast<std::size_t>(b)]));
  }
  std::vector<double> bins;
  double best = 0;
  double bestScore = -1;
  for (double a = -25; a <= 25; a += 0.5) {
    const double score = LineSharpness(hulls, a * degree, size, bins);
    // Ties (a single blob, an empty picture) keep the level reading.
    if (score > bestScore + 1e-9 ||
        (std::abs(score - bestScore) <= 1e-9 && std::abs(a) < std::abs(best))) {
      bestScore = score;
      best = a;
    }
  }
  const double coarse = best;
  for (double a = coarse - 0.5; a <= coarse + 0.5; a += 0.1) {
    const double score = LineSharpness(hulls, a * degree, size, bins);
    if (score > bestScore + 1e-9) {
      bestScore = score;
      best = a;
    }
  }
  return best * degree;
}

}  // namespace ww
