#include "reader/locate_password.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "reader/locate_frames.h"
#include "reader/locate_ink.h"
#include "reader/locate_rows.h"
#include "reader/locate_scale.h"
#include "reader/straighten_row.h"

namespace ww {
namespace {

// Below these a run of blobs is not letters at a pitch: its ink does not follow one period, or
// its letters stray from their tiles.
constexpr float WeakestStrength = 0.12F;
constexpr float WidestScatter = 0.3F;
// Rows of one password: at most this many, each at most this many tiles under the one above.
constexpr std::size_t MostRuns = 4;
constexpr float FurthestRow = 4.5F;
// Runs in one row of a password: at most this many empty tiles between them.
constexpr float WidestGroupGap = 6.5F;

// A row's pitch may differ from the screen's by this factor either way: a screen seen at an
// angle, a curved one.
constexpr double PitchSpread = 0.92;
// A tile's pitch, in stroke sizes: a letter's strokes span most of its tile (blur adds to
// them), and twice the pitch must stay out, lest pairs of letters pass for one.
constexpr double LeastPitch = 0.8;
constexpr double MostPitch = 1.7;
// A second pitch is tried where the lines' ink repeats nearly as strongly (this share) at a
// period this far (a share) from the strongest.
constexpr double SecondPeak = 0.8;
constexpr double PitchesApart = 0.08;
// Pictures this large (long side) are read at half their size too.
constexpr int HalvedFrom = 700;
// What a hypothesis whose gaps do not fall between the groups of 5, 5 and 4 costs, in natural
// log-likelihood: enough that such a reading wins only where no other comes near.
constexpr float UngroupedPenalty = 12.0F;
// What reading an empty tile as a letter costs, in natural log-likelihood.
constexpr float FilledPenalty = 8.0F;
// What each letter left out of a run too long costs a hypothesis's prior.
constexpr float TrimCost = 0.1F;

// The pitch of the screen's tile grid (or two, where it is in doubt): the period that the ink of
// all lines together follows best, between the sizes a tile of strokes this big can have. A
// short row alone is ambiguous (five letters fit many periods); all rows of the screen share
// one grid.
std::vector<double> SharedPitches(const std::vector<TStraightLine>& lines, float size) {
  std::vector<double> pitches;
  for (double factor = LeastPitch; factor <= MostPitch; factor += 0.01) {
    pitches.push_back(factor * size);
  }
  std::vector<double> total(pitches.size(), 0.0);
  for (const TStraightLine& line : lines) {
    // A blob or two says nothing of a period, and many such (dust, a rule cut into pieces)
    // would drown the rows that do.
    if (static_cast<float>(line.Profile.size()) < 3 * size) {
      continue;
    }
    const std::vector<double> spectrum = PitchSpectrum(line, pitches);
    for (std::size_t i = 0; i < total.size(); ++i) {
      total[i] += spectrum[i];
    }
  }
  // The strongest peak, and a second one of nearly its strength elsewhere: a few short rows
  // may beat at a period not theirs as strongly as at their own.
  const auto best =
      static_cast<std::size_t>(std::max_element(total.begin(), total.end()) - total.begin());
  std::vector<double> chosen{pitches[best]};
  std::size_t second = total.size();
  for (std::size_t i = 1; i + 1 < total.size(); ++i) {
    const bool peak = total[i] >= total[i - 1] && total[i] >= total[i + 1];
    const bool apart = std::abs(pitches[i] - pitches[best]) > PitchesApart * pitches[best];
    if (peak && apart && total[i] >= SecondPeak * total[best] &&
        (second == total.size() || total[i] > total[second])) {
      second = i;
    }
  }
  if (second < total.size()) {
    chosen.push_back(pitches[second]);
  }
  return chosen;
}

struct TRunInRow {
  TLetterRun Run;
  int Row = 0;
};

bool SamePitch(const TLetterRun& a, const TLetterRun& b) {
  const float ratio = a.Pitch / b.Pitch;
  return ratio > 0.8F && ratio < 1.25F;
}

// Whether `next` can follow `previous` in the password's reading order: further along the same
// row, or at the start of the row below.
bool Follows(const TRunInRow& previous, const TRunInRow& next, const TRunInRow& rowStart) {
  if (!SamePitch(previous.Run, next.Run)) {
    return false;
  }
  const float pitch = 0.5F * (previous.Run.Pitch + next.Run.Pitch);
  if (next.Row == previous.Row) {
    const float gap = (next.Run.Start - previous.Run.End) / pitch;
    return gap > -0.5F && gap < WidestGroupGap;
  }
  if (next.Row != previous.Row + 1) {
    return false;
  }
  const float down = (next.Run.Line - previous.Run.Line) / pitch;
  const float shift = std::abs(next.Run.Start - rowStart.Run.Start) / pitch;
  return down > 0.9F && down < FurthestRow && shift < 6.5F;
}

TQuad FrameOf(const std::array<TQuad, PasswordLength>& cells, float c, float s) {
  float u0 = 1e30F;
  float u1 = -1e30F;
  float v0 = 1e30F;
  float v1 = -1e30F;
  for (const TQuad& cell : cells) {
    for (const TPoint& p : cell) {
      const float u = p.X * c + p.Y * s;
      const float v = -p.X * s + p.Y * c;
      u0 = std::min(u0, u);
      u1 = std::max(u1, u);
      v0 = std::min(v0, v);
      v1 = std::max(v1, v);
    }
  }
  const auto at = [c, s](float u, float v) { return TPoint{u * c - v * s, u * s + v * c}; };
  return {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
}

float PriorOf(const std::vector<const TLetterRun*>& runs) {
  float strength = 0;
  float scatter = 0;
  int letters = 0;
  for (const TLetterRun* run : runs) {
    const auto count = static_cast<float>(run->Cells.size());
    strength += run->Strength * count;
    scatter += run->Scatter * count;
    letters += static_cast<int>(run->Cells.size());
  }
  return (strength - scatter) / static_cast<float>(std::max(letters, 1)) -
         0.02F * static_cast<float>(runs.size());
}

void Collect(const std::vector<const TLetterRun*>& runs, float c, float s,
             std::vector<TCellHypothesis>& found) {
  TCellHypothesis hypothesis;
  std::size_t at = 0;
  for (const TLetterRun* run : runs) {
    for (const TQuad& cell : run->Cells) {
      hypothesis.Cells[at++] = cell;
    }
  }
  hypothesis.Frame = FrameOf(hypothesis.Cells, c, s);
  hypothesis.Prior = PriorOf(runs);
  // A gap within a row falls between the password's groups of 5, 5 and 4, as the game writes
  // it, or the letters are not those 14 (a frame's side taken for a letter shifts them).
  bool grouped = true;
  std::size_t before = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const bool sameRow =
        i > 0 && std::abs(runs[i]->Line - runs[i - 1]->Line) <= 0.5F * runs[i]->Pitch;
    if (sameRow && before != 5 && before != 10) {
      grouped = false;
    }
    const std::vector<int>& columns = runs[i]->Columns;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (k > 0 && columns[k] - columns[k - 1] > 1 && before != 5 && before != 10) {
        grouped = false;
      }
      ++before;
    }
  }
  hypothesis.Penalty = grouped ? 0.0F : UngroupedPenalty;
  found.push_back(hypothesis);
}

// A run a letter or two too long, as a frame's side or a stray mark beside the password makes
// it: the password may be any 14 of it in a row, each letter left out costing likelihood.
void CollectTrimmed(const TLetterRun& run, float c, float s, std::vector<TCellHypothesis>& found) {
  const std::size_t extra = run.Cells.size() - PasswordLength;
  for (std::size_t first = 0; first <= extra; ++first) {
    TLetterRun trimmed = run;
    trimmed.Cells.assign(run.Cells.begin() + static_cast<std::ptrdiff_t>(first),
                         run.Cells.begin() + static_cast<std::ptrdiff_t>(first + PasswordLength));
    trimmed.Columns.assign(
        run.Columns.begin() + static_cast<std::ptrdiff_t>(first),
        run.Columns.begin() + static_cast<std::ptrdiff_t>(first + PasswordLength));
    const std::vector<const TLetterRun*> one{&trimmed};
    Collect(one, c, s, found);
    found.back().Prior -= TrimCost * static_cast<float>(extra);
  }
}

// A run a letter short with a single empty tile inside it where the password has no gap: the
// tile may hold a letter too faint to count (a thin ノ in a soft photo), and is read as one.
void CollectFilled(const TLetterRun& run, float c, float s, std::vector<TCellHypothesis>& found) {
  for (std::size_t i = 1; i < run.Cells.size(); ++i) {
    if (run.Columns[i] - run.Columns[i - 1] != 2 || i == 5 || i == 10) {
      continue;
    }
    TLetterRun filled = run;
    const TQuad& before = run.Cells[i - 1];
    const TQuad& after = run.Cells[i];
    filled.Cells.insert(filled.Cells.begin() + static_cast<std::ptrdiff_t>(i),
                        TQuad{before[1], after[0], after[3], before[2]});
    filled.Columns.insert(filled.Columns.begin() + static_cast<std::ptrdiff_t>(i),
                          run.Columns[i] - 1);
    const std::vector<const TLetterRun*> one{&filled};
    Collect(one, c, s, found);
    found.back().Prior -= TrimCost;
    found.back().Penalty += FilledPenalty;
  }
}

// The items at the indices `keys` name, in the keys' order. The sorts of the locator order
// (key, index) pairs, so that equal keys keep their order and the module carries one sort.
template <class T>
std::vector<T> InOrder(std::vector<T> items, const std::vector<std::pair<float, int>>& keys) {
  std::vector<T> out;
  out.reserve(keys.size());
  for (const auto& key : keys) {
    out.push_back(std::move(items[static_cast<std::size_t>(key.second)]));
  }
  return out;
}

// The hypotheses at one pitch of the screen, likeliest first.
std::vector<TCellHypothesis> HypothesesAtPitch(const std::vector<TStraightLine>& straight,
                                               const TTextLines& lines, double pitch,
                                               std::size_t limit) {
  std::vector<TCellHypothesis> found;
  std::vector<TRunInRow> runs;
  for (const TStraightLine& line : straight) {
    for (TLetterRun& run : LetterRuns(line, lines, PitchSpread * pitch, pitch / PitchSpread)) {
      if (run.Strength >= WeakestStrength && run.Scatter <= WidestScatter) {
        runs.push_back({std::move(run), 0});
      }
    }
  }
  // Reading order: rows top to bottom (a row being runs whose middles lie within half a tile
  // of each other), each row left to right.
  std::vector<std::pair<float, int>> keys;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    keys.emplace_back(runs[i].Run.Line, static_cast<int>(i));
  }
  std::sort(keys.begin(), keys.end());
  runs = InOrder(std::move(runs), keys);
  int row = 0;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    if (runs[i].Run.Line - runs[i - 1].Run.Line > 0.5F * runs[i].Run.Pitch) {
      ++row;
    }
    runs[i].Row = row;
  }
  // Rows are in order already; within each, the runs go left to right.
  keys.clear();
  for (std::size_t start = 0; start < runs.size();) {
    std::size_t end = start;
    for (; end < runs.size() && runs[end].Row == runs[start].Row; ++end) {
      keys.emplace_back(runs[end].Run.Start, static_cast<int>(end));
    }
    std::sort(keys.begin() + static_cast<std::ptrdiff_t>(start), keys.end());
    start = end;
  }
  runs = InOrder(std::move(runs), keys);

  for (std::size_t first = 0; first < runs.size(); ++first) {
    std::vector<const TLetterRun*> chosen;
    std::size_t count = 0;
    std::size_t rowStart = first;
    for (std::size_t next = first; next < runs.size() && chosen.size() < MostRuns; ++next) {
      if (!chosen.empty()) {
        if (!Follows(runs[next - 1], runs[next], runs[rowStart])) {
          break;
        }
        if (runs[next].Row != runs[next - 1].Row) {
          rowStart = next;
        }
      }
      chosen.push_back(&runs[next].Run);
      count += runs[next].Run.Cells.size();
      if (count == PasswordLength) {
        Collect(chosen, lines.Cos, lines.Sin, found);
      }
      if (count >= PasswordLength) {
        break;
      }
    }
  }
  for (const TRunInRow& run : runs) {
    if (run.Run.Cells.size() > PasswordLength && run.Run.Cells.size() <= PasswordLength + 2) {
      CollectTrimmed(run.Run, lines.Cos, lines.Sin, found);
    }
    if (run.Run.Cells.size() + 1 == PasswordLength) {
      CollectFilled(run.Run, lines.Cos, lines.Sin, found);
    }
  }
  // Likeliest first, equals in the order found.
  keys.clear();
  for (std::size_t i = 0; i < found.size(); ++i) {
    keys.emplace_back(-found[i].Prior, static_cast<int>(i));
  }
  std::sort(keys.begin(), keys.end());
  if (keys.size() > limit) {
    keys.resize(limit);
  }
  return InOrder(std::move(found), keys);
}

// The hypotheses of one reading of the ink into lines, likeliest first, a reading for each
// pitch the lines may have.
void HypothesesOf(const TInk& ink, const TTextLines& lines, std::size_t limit,
                  std::vector<std::vector<TCellHypothesis>>& readings) {
  std::vector<TStraightLine> straight;
  straight.reserve(lines.Lines.size());
  for (const TTextLine& line : lines.Lines) {
    straight.push_back(StraightenLine(ink, lines, line));
  }
  for (const double pitch : SharedPitches(straight, lines.Size)) {
    readings.push_back(HypothesesAtPitch(straight, lines, pitch, limit));
  }
}

bool SameCells(const TCellHypothesis& a, const TCellHypothesis& b) {
  for (std::size_t i = 0; i < a.Cells.size(); ++i) {
    const TQuad& p = a.Cells[i];
    const TQuad& q = b.Cells[i];
    const float side = std::hypot(p[1].X - p[0].X, p[1].Y - p[0].Y);
    for (std::size_t c = 0; c < p.size(); ++c) {
      if (std::hypot(p[c].X - q[c].X, p[c].Y - q[c].Y) > 0.25F * side) {
        return false;
      }
    }
  }
  return true;
}

// The readings of one picture: the ink as it is, and with frames' lines taken out (letters
// that touch a frame are lost with it; taken apart, they come back, though what else was taken
// apart, texture or a lit edge, may bring false rows with it).
void ReadingsOf(const TPicture& picture, float scaleX, float scaleY, std::size_t limit,
                std::vector<std::vector<TCellHypothesis>>& readings) {
  const std::size_t first = readings.size();
  TInk ink = FindInk(picture);
  const TTextLines lines = FindTextLines(ink, picture.Width, picture.Height);
  HypothesesOf(ink, lines, limit, readings);
  const float runTogether = RunTogetherSize(ink, lines);
  if (runTogether > 0 && std::abs(runTogether - lines.Size) > 0.15F * lines.Size) {
    HypothesesOf(ink, FindTextLines(ink, picture.Width, picture.Height, runTogether), limit,
                 readings);
  }
  if (SplitFrames(ink, lines.Cos, lines.Sin, lines.Size)) {
    HypothesesOf(ink, FindTextLines(ink, picture.Width, picture.Height), limit, readings);
  }
  for (std::size_t r = first; r < readings.size(); ++r) {
    for (TCellHypothesis& hypothesis : readings[r]) {
      for (TQuad& cell : hypothesis.Cells) {
        for (TPoint& corner : cell) {
          corner = {corner.X * scaleX, corner.Y * scaleY};
        }
      }
      for (TPoint& corner : hypothesis.Frame) {
        corner = {corner.X * scaleX, corner.Y * scaleY};
      }
    }
  }
}

}  // namespace

std::vector<TCellHypothesis> LocatePassword(const TPicture& picture, std::size_t limit) {
  std::vector<std::vector<TCellHypothesis>> readings;
  ReadingsOf(picture, 1.0F, 1.0F, limit, readings);
  // Half the size too: averaging halves a photo's grain, which at full size breaks faint
  // letters into dust, while letters of three or more pixels a game pixel still stand.
  const int longSide = std::max(picture.Width, picture.Height);
  if (longSide >= HalvedFrom) {
    const TScaledPicture half = ScaledDown(picture, longSide / 2);
    ReadingsOf(half.Picture, half.ScaleX, half.ScaleY, limit, readings);
  }
  // Turn about, likeliest first in each, so that every reading has its say; the checksum
  // chooses among them.
  std::vector<TCellHypothesis> found;
  for (std::size_t i = 0; found.size() < limit; ++i) {
    bool any = false;
    for (const std::vector<TCellHypothesis>& reading : readings) {
      if (i >= reading.size() || found.size() >= limit) {
        continue;
      }
      any = true;
      if (std::none_of(found.begin(), found.end(),
                       [&](const TCellHypothesis& h) { return SameCells(h, reading[i]); })) {
        found.push_back(reading[i]);
      }
    }
    if (!any) {
      break;
    }
  }
  return found;
}

}  // namespace ww
