#include "reader/straighten_row.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <utility>

namespace ww {
namespace {

// A run ends where the grid is empty for more tiles than this: wider than any gap between the
// groups of a password, narrower than the space between unrelated words.
constexpr int LongestGap = 2;

// Weighted least squares of the given degree (0..2); false when the points cannot say.
bool FitQuadratic(const std::vector<std::array<double, 3>>& points, int degree, TQuadratic& fit) {
  // points: x, y, weight
  const int n = degree + 1;
  double a[3][4] = {};
  for (const auto& [x, y, w] : points) {
    const double powers[3] = {1, x, x * x};
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        a[i][j] += w * powers[i] * powers[j];
      }
      a[i][3] += w * powers[i] * y;
    }
  }
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row) {
      if (std::abs(a[row][col]) > std::abs(a[pivot][col])) {
        pivot = row;
      }
    }
    if (std::abs(a[pivot][col]) < 1e-12) {
      return false;
    }
    for (int j = 0; j < 4; ++j) {
      std::swap(a[col][j], a[pivot][j]);
    }
    for (int row = 0; row < n; ++row) {
      if (row != col) {
        const double factor = a[row][col] / a[col][col];
        for (int j = col; j < 4; ++j) {
          a[row][j] -= factor * a[col][j];
        }
      }
    }
  }
  fit = TQuadratic{};
  for (int i = 0; i < n; ++i) {
    fit.C[static_cast<std::size_t>(i)] = a[i][3] / a[i][i];
  }
  return std::isfinite(fit.C[0]) && std::isfinite(fit.C[1]) && std::isfinite(fit.C[2]);
}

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
  int degree = points.size() >= 7 && last - first > 6 * lines.Size ? 2 : (points.size() >= 3 ? 1 : 0);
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

// The tile grid along the row: the centre of tile k at Centre.At(k).
struct TGrid {
  TQuadratic Centre;
  int First = 0;
  int Last = -1;
};

std::complex<double> Turned(const TStraightLine& line, double pitch) {
  const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / pitch);
  std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * (line.ProfileStart + 0.5) / pitch);
  std::complex<double> sum = 0;
  for (const float f : line.Profile) {
    sum += static_cast<double>(f) * turn;
    turn *= step;
  }
  return sum;
}

struct TTileInk {
  double Mass = 0;
  double Centre = 0;  // the middle of its ink along S
  float Top = 0;      // its ink's extent in T
  float Bottom = 0;
};

// The ink of each tile of the grid; points sorted by S.
std::vector<TTileInk> TileInk(const std::vector<TInkPoint>& points, const TGrid& grid) {
  std::vector<TTileInk> tiles(static_cast<std::size_t>(grid.Last - grid.First + 1));
  std::size_t p = 0;
  for (int k = grid.First; k <= grid.Last; ++k) {
    const double left = grid.Centre.At(k - 0.5);
    const double right = grid.Centre.At(k + 0.5);
    TTileInk& tile = tiles[static_cast<std::size_t>(k - grid.First)];
    tile.Top = 1e30F;
    tile.Bottom = -1e30F;
    while (p < points.size() && points[p].S < left) {
      ++p;
    }
    const std::size_t first = p;
    for (; p < points.size() && points[p].S < right; ++p) {
      tile.Mass += 1;
      tile.Top = std::min(tile.Top, points[p].T);
      tile.Bottom = std::max(tile.Bottom, points[p].T);
    }
    // The ink's box, not its mass: a console font sets each letter's box in the tile, while the
    // mass leans to whichever side has the strokes.
    tile.Centre = p > first ? 0.5 * (points[first].S + points[p - 1].S) : 0.5 * (left + right);
  }
  return tiles;
}

// Tiles holding a letter: ink like the others', not a speck the grid happened to catch.
std::vector<bool> Occupied(const std::vector<TTileInk>& tiles) {
  double most = 0;
  for (const TTileInk& tile : tiles) {
    most = std::max(most, tile.Mass);
  }
  std::vector<double> masses;
  for (const TTileInk& tile : tiles) {
    if (tile.Mass > 0.15 * most) {
      masses.push_back(tile.Mass);
    }
  }
  std::vector<bool> occupied(tiles.size(), false);
  if (masses.empty()) {
    return occupied;
  }
  std::nth_element(masses.begin(), masses.begin() + static_cast<std::ptrdiff_t>(masses.size() / 2),
                   masses.end());
  const double typical = masses[masses.size() / 2];
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    occupied[i] = tiles[i].Mass >= 0.3 * typical;
  }
  return occupied;
}

// Fits the tile centres to where the letters' ink sits, the pitch free to change along the row
// (a screen seen at an angle), and keeps the old grid when the letters cannot say.
void RefineGrid(const std::vector<TTileInk>& tiles, const std::vector<bool>& occupied,
                double pitch, TGrid& grid) {
  std::vector<std::array<double, 3>> points;
  int first = grid.Last;
  int last = grid.First;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (occupied[i]) {
      const int k = grid.First + static_cast<int>(i);
      points.push_back({static_cast<double>(k), tiles[i].Centre, std::sqrt(tiles[i].Mass)});
      first = std::min(first, k);
      last = std::max(last, k);
    }
  }
  if (points.size() < 2) {
    return;
  }
  const int degree = points.size() >= 6 && last - first >= 6 ? 2 : 1;
  TQuadratic fit;
  if (!FitQuadratic(points, degree, fit)) {
    return;
  }
  const double middle = 0.5 * (first + last);
  const double slope = fit.Slope(middle);
  const double slopeFirst = fit.Slope(first);
  const double slopeLast = fit.Slope(last);
  if (slope < 0.8 * pitch || slope > 1.25 * pitch || slopeFirst < 0.6 * pitch ||
      slopeLast < 0.6 * pitch) {
    return;
  }
  grid.Centre = fit;
}

TPoint PictureAt(const TTextLines& lines, const TQuadratic& course, float origin, double s,
                 double t) {
  const double u = s;
  const double v = course.At(s - origin) + t;
  return {static_cast<float>(u * lines.Cos - v * lines.Sin),
          static_cast<float>(u * lines.Sin + v * lines.Cos)};
}

}  // namespace

TStraightLine StraightenLine(const TInk& ink, const TTextLines& lines, const TTextLine& line) {
  TStraightLine straight;
  if (line.Tall.empty() || lines.Size <= 0) {
    return straight;
  }
  straight.Origin = lines.Spans[static_cast<std::size_t>(line.Tall.front())].UMid();
  straight.Course = FitCourse(lines, line, straight.Origin);
  for (const int b : line.Blobs) {
    const TInkBlob& blob = ink.Blobs[static_cast<std::size_t>(b)];
    for (int r = blob.FirstRun; r < blob.FirstRun + blob.RunCount; ++r) {
      const TInkRun& run = ink.Runs[static_cast<std::size_t>(r)];
      const float y = run.Y + 0.5F;
      for (int x = run.X0; x < run.X1; ++x) {
        const float px = x + 0.5F;
        const float u = px * lines.Cos + y * lines.Sin;
        const float v = -px * lines.Sin + y * lines.Cos;
        straight.Points.push_back(
            {u, v - static_cast<float>(straight.Course.At(u - straight.Origin))});
      }
    }
  }
  if (straight.Points.empty()) {
    return straight;
  }
  std::sort(straight.Points.begin(), straight.Points.end(),
            [](const TInkPoint& a, const TInkPoint& b) { return a.S < b.S; });
  straight.ProfileStart = std::floor(straight.Points.front().S);
  straight.Profile.assign(
      static_cast<std::size_t>(straight.Points.back().S - straight.ProfileStart) + 1, 0.0F);
  for (const TInkPoint& point : straight.Points) {
    straight.Profile[static_cast<std::size_t>(point.S - straight.ProfileStart)] += 1;
  }
  return straight;
}

std::vector<double> PitchSpectrum(const TStraightLine& line, const std::vector<double>& pitches) {
  std::vector<double> spectrum;
  spectrum.reserve(pitches.size());
  for (const double pitch : pitches) {
    spectrum.push_back(line.Profile.empty() ? 0.0 : std::abs(Turned(line, pitch)));
  }
  return spectrum;
}

std::vector<TLetterRun> LetterRuns(const TStraightLine& line, const TTextLines& lines,
                                   double lowestPitch, double highestPitch) {
  std::vector<TLetterRun> runs;
  const std::vector<TInkPoint>& points = line.Points;
  if (points.empty() || !(lowestPitch > 0) || !(highestPitch >= lowestPitch)) {
    return runs;
  }
  const TQuadratic& course = line.Course;
  const float origin = line.Origin;
  double total = 0;
  for (const float f : line.Profile) {
    total += f;
  }
  double pitch = lowestPitch;
  double best = -1;
  const double step = std::max((highestPitch - lowestPitch) / 40, 0.02);
  for (double trial = lowestPitch; trial <= highestPitch + 1e-9; trial += step) {
    const double value = std::abs(Turned(line, trial));
    if (value > best) {
      best = value;
      pitch = trial;
    }
  }
  const double around = pitch;
  for (double trial = around - step; trial <= around + step; trial += step / 8) {
    const double value = std::abs(Turned(line, trial));
    if (value > best) {
      best = value;
      pitch = trial;
    }
  }
  const std::complex<double> sum = Turned(line, pitch);
  const double strength = std::abs(sum) / total;
  // Ink gathers where the phase turns to zero: the tiles' centres.
  const double phase = -std::arg(sum) * pitch / (2 * std::numbers::pi);

  TGrid grid;
  grid.Centre.C = {phase, pitch, 0};
  grid.First = static_cast<int>(std::floor((points.front().S - phase) / pitch + 0.5)) - 1;
  grid.Last = static_cast<int>(std::floor((points.back().S - phase) / pitch + 0.5)) + 1;
  std::vector<TTileInk> tiles;
  std::vector<bool> occupied;
  for (int round = 0; round < 3; ++round) {
    tiles = TileInk(points, grid);
    occupied = Occupied(tiles);
    RefineGrid(tiles, occupied, pitch, grid);
  }
  tiles = TileInk(points, grid);
  occupied = Occupied(tiles);

  // Where the letters stand across the row: the middle of the tall letters' ink.
  std::vector<float> heights;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (occupied[i]) {
      heights.push_back(tiles[i].Bottom - tiles[i].Top);
    }
  }
  if (heights.empty()) {
    return runs;
  }
  const float tallest = *std::max_element(heights.begin(), heights.end());
  std::vector<float> middles;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (occupied[i] && tiles[i].Bottom - tiles[i].Top >= 0.7F * tallest) {
      middles.push_back(0.5F * (tiles[i].Top + tiles[i].Bottom));
    }
  }
  std::nth_element(middles.begin(), middles.begin() + static_cast<std::ptrdiff_t>(middles.size() / 2),
                   middles.end());
  // A console font draws its letters in the tile's top left 7 x 7, its last column and row
  // blank: the tile's middle lies half a game pixel right of and below the ink's.
  const double inkToTile = grid.Centre.Slope(0.5 * (grid.First + grid.Last)) / 16;
  const double middle = middles[middles.size() / 2] + inkToTile;

  TLetterRun current;
  double scatter = 0;
  int lastColumn = 0;
  const auto close = [&]() {
    if (!current.Cells.empty()) {
      const int count = static_cast<int>(current.Cells.size());
      current.Scatter = static_cast<float>(std::sqrt(scatter / count));
      current.Strength = static_cast<float>(strength);
      const double centre = 0.5 * (current.Columns.front() + current.Columns.back());
      current.Pitch = static_cast<float>(grid.Centre.Slope(centre));
      current.Start = static_cast<float>(grid.Centre.At(current.Columns.front() - 0.5));
      current.End = static_cast<float>(grid.Centre.At(current.Columns.back() + 0.5));
      current.Line = static_cast<float>(course.At(grid.Centre.At(centre) - origin) + middle);
      runs.push_back(std::move(current));
    }
    current = TLetterRun{};
    scatter = 0;
  };
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!occupied[i]) {
      continue;
    }
    const int k = grid.First + static_cast<int>(i);
    if (!current.Cells.empty() && k - lastColumn - 1 > LongestGap) {
      close();
    }
    lastColumn = k;
    const double left = grid.Centre.At(k - 0.5) + inkToTile;
    const double right = grid.Centre.At(k + 0.5) + inkToTile;
    const double half = 0.5 * (right - left);
    const double off = (tiles[i].Centre + inkToTile - 0.5 * (left + right)) / (right - left);
    scatter += off * off;
    current.Columns.push_back(k);
    current.Cells.push_back({PictureAt(lines, course, origin, left, middle - half),
                             PictureAt(lines, course, origin, right, middle - half),
                             PictureAt(lines, course, origin, right, middle + half),
                             PictureAt(lines, course, origin, left, middle + half)});
  }
  close();
  return runs;
}

}  // namespace ww
