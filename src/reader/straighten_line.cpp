#include "reader/straighten_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace ww {
namespace {

// A blob at most this many stroke sizes long goes to one tile whole.
constexpr float WholeBlob = 1.0F;
// The letters' growth is measured on rows of at least this many tall blobs and stroke sizes,
// and makes the scale change by at most this share between a row's middle and its ends, when it
// stands out of the letters' own differences in height by this many standard errors.
constexpr std::size_t GrowthBlobs = 6;
constexpr double GrowthSpan = 5;
constexpr double MostGrowth = 0.3;
constexpr double GrowthSignificance = 2;

// The course of the row: V of its letters' middles along U, a bend allowed on a long row. Its
// x is U relative to `origin` so that the fit stays well conditioned.
TQuadratic FitCourse(const TTextLines& lines, const TTextLine& line, float origin) {
  std::vector<std::array<double, 3>> points;
  float first = 1e30F;
  float last = -1e30F;
  for (const int b : line.Tall) {
    const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
    points.push_back({span.UMid() - origin, span.VMid(), 1.0});
    first = std::min(first, span.UMid());
    last = std::max(last, span.UMid());
  }
  TQuadratic course;
  course.C[0] = points.empty() ? 0 : points.front()[1];
  int degree =
      points.size() >= 7 && last - first > 6 * lines.Size ? 2 : (points.size() >= 3 ? 1 : 0);
  for (int round = 0; round < 2; ++round) {
    TQuadratic fit;
    while (degree >= 0 && !FitQuadratic(points, degree, fit)) {
      --degree;
    }
    if (degree < 0) {
      break;
    }
    course = fit;
    // A blob far off the course (a stray stroke of the row above) does not bend it.
    std::vector<std::array<double, 3>> kept;
    for (const auto& point : points) {
      if (std::abs(point[1] - course.At(point[0])) < 0.3 * lines.Size) {
        kept.push_back(point);
      }
    }
    if (kept.size() == points.size() || kept.size() < 2) {
      break;
    }
    points = std::move(kept);
  }
  return course;
}

// The letters' growth along the row from the heights of its tall blobs: a straight fit, a blob
// far off it (a bar, a letter of its own shape) left out once. None on a short row, where the
// letters' own shapes say more than the perspective.
void FitGrowth(const TTextLines& lines, const TTextLine& line, TStraightLine& straight) {
  std::vector<std::array<double, 3>> points;
  double first = 1e30;
  double last = -1e30;
  for (const int b : line.Tall) {
    const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
    points.push_back({span.UMid(), span.V1 - span.V0, 1.0});
    first = std::min(first, static_cast<double>(span.UMid()));
    last = std::max(last, static_cast<double>(span.UMid()));
  }
  if (points.size() < GrowthBlobs || last - first < GrowthSpan * lines.Size) {
    return;
  }
  const double middle = 0.5 * (first + last);
  for (auto& point : points) {
    point[0] -= middle;
  }
  // Most letters span the tile's height, a few are shorter (ニ, ー's kin, a stroke of ハ); none
  // is taller: the fit keeps to the tall ones, narrowing in on them.
  TQuadratic fit;
  for (const double below : {0.25, 0.12, 0.08}) {
    if (!FitQuadratic(points, 1, fit) || fit.C[0] <= 0) {
      return;
    }
    std::vector<std::array<double, 3>> kept;
    for (const auto& point : points) {
      const double residual = point[1] - fit.At(point[0]);
      if (residual >= -below * fit.C[0] && residual <= 0.25 * fit.C[0]) {
        kept.push_back(point);
      }
    }
    if (kept.size() < GrowthBlobs) {
      return;
    }
    points = std::move(kept);
  }
  if (!FitQuadratic(points, 1, fit) || fit.C[0] <= 0) {
    return;
  }
  // Only growth that stands out of the letters' own differences in height counts.
  double mean = 0;
  for (const auto& point : points) {
    mean += point[0];
  }
  mean /= static_cast<double>(points.size());
  double residuals = 0;
  double spread = 0;
  for (const auto& point : points) {
    const double residual = point[1] - fit.At(point[0]);
    residuals += residual * residual;
    spread += (point[0] - mean) * (point[0] - mean);
  }
  const double error =
      std::sqrt(residuals / static_cast<double>(points.size() - 2) / std::max(spread, 1e-9));
  if (std::abs(fit.C[1]) < GrowthSignificance * error) {
    return;
  }
  const double half = 0.5 * (last - first);
  const double growth = fit.C[1] / fit.C[0];
  straight.Middle = middle;
  straight.Growth = std::clamp(growth, -MostGrowth / half, MostGrowth / half);
}

}  // namespace

// The mean is taken out, as on a row of a few letters it would leak into every long period and
// outweigh the true one; along a row whose letters grow, the phase is taken at each pixel's
// even position, so that the letters' period stays one period however much the pitch changes.
std::complex<double> PitchComponent(const TStraightLine& line, double pitch) {
  if (line.Profile.empty()) {
    return 0;
  }
  double mean = 0;
  for (const float f : line.Profile) {
    mean += f;
  }
  mean /= static_cast<double>(line.Profile.size());
  std::complex<double> sum = 0;
  if (line.Growth == 0) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / pitch);
    std::complex<double> turn =
        std::polar(1.0, -2 * std::numbers::pi * (line.ProfileStart + 0.5) / pitch);
    for (const float f : line.Profile) {
      sum += (static_cast<double>(f) - mean) * turn;
      turn *= step;
    }
    return sum;
  }
  for (std::size_t i = 0; i < line.Profile.size(); ++i) {
    const double even = line.Even(line.ProfileStart + static_cast<double>(i) + 0.5);
    sum += (static_cast<double>(line.Profile[i]) - mean) *
           std::polar(1.0, -2 * std::numbers::pi * even / pitch);
  }
  return sum;
}

double TStraightLine::Even(double s) const {
  if (Growth == 0) {
    return s;
  }
  return Middle + std::log1p(Growth * (s - Middle)) / Growth;
}

double TStraightLine::Uneven(double even) const {
  if (Growth == 0) {
    return even;
  }
  return Middle + std::expm1(Growth * (even - Middle)) / Growth;
}

TStraightLine StraightenLine(const TInk& ink, const TTextLines& lines, const TTextLine& line) {
  TStraightLine straight;
  if (line.Tall.empty() || lines.Size <= 0) {
    return straight;
  }
  straight.Origin = lines.Spans[static_cast<std::size_t>(line.Tall.front())].UMid();
  straight.Course = FitCourse(lines, line, straight.Origin);
  FitGrowth(lines, line, straight);
  for (const int b : line.Blobs) {
    const TInkBlob& blob = ink.Blobs[static_cast<std::size_t>(b)];
    const TBlobSpan& span = lines.Spans[static_cast<std::size_t>(b)];
    const bool whole = span.U1 - span.U0 <= WholeBlob * lines.Size;
    for (int r = blob.FirstRun; r < blob.FirstRun + blob.RunCount; ++r) {
      const TInkRun& run = ink.Runs[static_cast<std::size_t>(r)];
      const float y = run.Y + 0.5F;
      for (int x = run.X0; x < run.X1; ++x) {
        const float px = x + 0.5F;
        const float u = px * lines.Cos + y * lines.Sin;
        const float v = -px * lines.Sin + y * lines.Cos;
        straight.Points.push_back({u,
                                   v - static_cast<float>(straight.Course.At(u - straight.Origin)),
                                   whole ? span.UMid() : u});
      }
    }
  }
  if (straight.Points.empty()) {
    return straight;
  }
  // By anchor; what reads the points takes those of one anchor together, in any order. Sorted
  // as (anchor, index) pairs, the sort the locator's other orders use.
  {
    std::vector<std::pair<float, int>> order;
    order.reserve(straight.Points.size());
    for (std::size_t i = 0; i < straight.Points.size(); ++i) {
      order.emplace_back(straight.Points[i].Anchor, static_cast<int>(i));
    }
    std::sort(order.begin(), order.end());
    std::vector<TInkPoint> sorted;
    sorted.reserve(order.size());
    for (const auto& [anchor, i] : order) {
      sorted.push_back(straight.Points[static_cast<std::size_t>(i)]);
    }
    straight.Points = std::move(sorted);
  }
  float first = straight.Points.front().S;
  float last = first;
  for (const TInkPoint& point : straight.Points) {
    first = std::min(first, point.S);
    last = std::max(last, point.S);
  }
  straight.ProfileStart = std::floor(first);
  straight.Profile.assign(static_cast<std::size_t>(last - straight.ProfileStart) + 1, 0.0F);
  for (const TInkPoint& point : straight.Points) {
    straight.Profile[static_cast<std::size_t>(point.S - straight.ProfileStart)] += 1;
  }
  return straight;
}

std::vector<double> PitchSpectrum(const TStraightLine& line, const std::vector<double>& pitches) {
  std::vector<double> spectrum;
  spectrum.reserve(pitches.size());
  for (const double pitch : pitches) {
    spectrum.push_back(line.Profile.empty() ? 0.0 : std::abs(PitchComponent(line, pitch)));
  }
  return spectrum;
}

}  // namespace ww
