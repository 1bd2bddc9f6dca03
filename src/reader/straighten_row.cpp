#include "reader/straighten_row.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <utility>

#include "reader/straighten_fit.h"

namespace ww {
namespace {

// A run ends where the grid is empty for more tiles than this: wider than any gap between the
// groups of a password, narrower than the space between unrelated words.
constexpr int LongestGap = 2;
// A letter's ink box sits within this many pitches of its tile's middle, whatever its shape.
constexpr double StrayCentre = 0.2;
// A row shorter than this many tiles keeps its pitch within this share of the screen's.
constexpr double ShortRow = 8;
constexpr double ShortRowSpread = 0.06;

// The tile grid along the row: the centre of tile k at Centre.At(k).
struct TGrid {
  TQuadratic Centre;
  int First = 0;
  int Last = -1;
};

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
    while (p < points.size() && points[p].Anchor < left) {
      ++p;
    }
    float from = 1e30F;
    float to = -1e30F;
    for (; p < points.size() && points[p].Anchor < right; ++p) {
      tile.Mass += 1;
      tile.Top = std::min(tile.Top, points[p].T);
      tile.Bottom = std::max(tile.Bottom, points[p].T);
      from = std::min(from, points[p].S);
      to = std::max(to, points[p].S);
    }
    // The ink's box, not its mass: a console font sets each letter's box in the tile, while the
    // mass leans to whichever side has the strokes.
    tile.Centre = tile.Mass > 0 ? 0.5 * (from + to) : 0.5 * (left + right);
  }
  return tiles;
}

// Tiles holding a letter (1, else 0): ink like the others', not a speck the grid happened to
// catch. Bytes rather than bits, which cost the module their own code.
std::vector<char> Occupied(const std::vector<TTileInk>& tiles) {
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
  std::vector<char> occupied(tiles.size(), 0);
  if (masses.empty()) {
    return occupied;
  }
  std::nth_element(masses.begin(), masses.begin() + static_cast<std::ptrdiff_t>(masses.size() / 2),
                   masses.end());
  const double typical = masses[masses.size() / 2];
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    occupied[i] = tiles[i].Mass >= 0.3 * typical ? 1 : 0;
  }
  return occupied;
}

// Fits the tile centres to where the letters' ink sits, the pitch free to change along the row
// (a screen seen at an angle), and keeps the old grid when the letters cannot say.
// Only tiles within `reach` of tile `middleTile` take part: a grid grown from the row's middle
// outwards follows a pitch that changes along the row, where one laid over the whole row at
// once would slip a tile at the ends.
// Tiles whose ink sits further than `stray` pitches from the grid take no part (a frame's side
// beside the row, a mark between letters), when `stray` is given.
void RefineGrid(const std::vector<TTileInk>& tiles, const std::vector<char>& occupied, double pitch,
                int middleTile, int reach, double stray, TGrid& grid) {
  std::vector<std::array<double, 3>> points;
  int first = grid.Last;
  int last = grid.First;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const int k = grid.First + static_cast<int>(i);
    const bool strays = stray > 0 && std::abs(tiles[i].Centre - grid.Centre.At(k)) > stray * pitch;
    if (occupied[i] && std::abs(k - middleTile) <= reach && !strays) {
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

// The tiles whose centres cover the ink from `start` to `end`, and one more at each end.
void CoverInk(double start, double end, TGrid& grid) {
  int first = grid.First;
  int last = grid.Last;
  for (int guard = 0; guard < 512 && grid.Centre.At(first) > start; ++guard) {
    --first;
  }
  for (int guard = 0; guard < 512 && grid.Centre.At(first + 1) < start; ++guard) {
    ++first;
  }
  for (int guard = 0; guard < 512 && grid.Centre.At(last) < end; ++guard) {
    ++last;
  }
  for (int guard = 0; guard < 512 && last > first && grid.Centre.At(last - 1) > end; ++guard) {
    --last;
  }
  grid.First = first - 1;
  grid.Last = last + 1;
}

TPoint PictureAt(const TTextLines& lines, const TQuadratic& course, float origin, double s,
                 double t) {
  const double u = s;
  const double v = course.At(s - origin) + t;
  return {static_cast<float>(u * lines.Cos - v * lines.Sin),
          static_cast<float>(u * lines.Sin + v * lines.Cos)};
}

}  // namespace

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
  // A short row says little of its own pitch (five letters fit a range of periods): it keeps
  // close to the screen's.
  const double screenPitch = std::sqrt(lowestPitch * highestPitch);
  if (static_cast<double>(line.Profile.size()) < ShortRow * screenPitch) {
    lowestPitch = std::max(lowestPitch, screenPitch * (1 - ShortRowSpread));
    highestPitch = std::min(highestPitch, screenPitch * (1 + ShortRowSpread));
  }
  double pitch = lowestPitch;
  double best = -1;
  const double step = std::max((highestPitch - lowestPitch) / 40, 0.02);
  for (double trial = lowestPitch; trial <= highestPitch + 1e-9; trial += step) {
    const double value = std::abs(PitchComponent(line, trial));
    if (value > best) {
      best = value;
      pitch = trial;
    }
  }
  const double around = pitch;
  for (double trial = around - step; trial <= around + step; trial += step / 8) {
    const double value = std::abs(PitchComponent(line, trial));
    if (value > best) {
      best = value;
      pitch = trial;
    }
  }
  const std::complex<double> sum = PitchComponent(line, pitch);
  const double strength = std::abs(sum) / total;
  // Ink gathers where the phase turns to zero: the tiles' centres.
  const double phase = -std::arg(sum) * pitch / (2 * std::numbers::pi);

  // The tiles at an even pitch in even positions, taken back to the row as a quadratic.
  TGrid grid;
  grid.First =
      static_cast<int>(std::floor((line.Even(points.front().Anchor) - phase) / pitch + 0.5)) - 1;
  grid.Last =
      static_cast<int>(std::floor((line.Even(points.back().Anchor) - phase) / pitch + 0.5)) + 1;
  const double middleInk = points[points.size() / 2].Anchor;
  const int middleTile = static_cast<int>(std::floor((line.Even(middleInk) - phase) / pitch + 0.5));
  grid.Centre.C = {phase, pitch, 0};
  if (line.Growth != 0) {
    std::vector<std::array<double, 3>> centres;
    for (int k = grid.First; k <= grid.Last; ++k) {
      centres.push_back({static_cast<double>(k), line.Uneven(phase + pitch * k), 1.0});
    }
    TQuadratic fit;
    if (FitQuadratic(centres, 2, fit)) {
      grid.Centre = fit;
    }
  }
  std::vector<TTileInk> tiles;
  std::vector<char> occupied;
  for (const int reach : {2, 4, 7, 11, 1000, 1000}) {
    tiles = TileInk(points, grid);
    occupied = Occupied(tiles);
    RefineGrid(tiles, occupied, pitch, middleTile, reach, reach > 2 ? 2 * StrayCentre : 0, grid);
    CoverInk(points.front().Anchor, points.back().Anchor, grid);
  }
  tiles = TileInk(points, grid);
  occupied = Occupied(tiles);
  RefineGrid(tiles, occupied, pitch, middleTile, 1000, StrayCentre, grid);
  CoverInk(points.front().Anchor, points.back().Anchor, grid);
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
  std::nth_element(middles.begin(),
                   middles.begin() + static_cast<std::ptrdiff_t>(middles.size() / 2),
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
