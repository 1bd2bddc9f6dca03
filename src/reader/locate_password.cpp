#include "reader/locate_password.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "reader/locate_ink.h"
#include "reader/locate_rows.h"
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
constexpr double PitchSpread = 0.85;

// The pitch of the screen's tile grid: the period that the ink of all lines together follows
// best, between the sizes a tile of strokes this big can have. A short row alone is ambiguous
// (five letters fit many periods); all rows of the screen share one grid.
double SharedPitch(const std::vector<TStraightLine>& lines, float size) {
  std::vector<double> pitches;
  for (double factor = 0.8; factor <= 2.2; factor += 0.01) {
    pitches.push_back(factor * size);
  }
  std::vector<double> total(pitches.size(), 0.0);
  for (const TStraightLine& line : lines) {
    const std::vector<double> spectrum = PitchSpectrum(line, pitches);
    for (std::size_t i = 0; i < total.size(); ++i) {
      total[i] += spectrum[i];
    }
  }
  const auto best = std::max_element(total.begin(), total.end());
  return pitches[static_cast<std::size_t>(best - total.begin())];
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
  hypothesis.Rows = 1;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    if (std::abs(runs[i]->Line - runs[i - 1]->Line) > 0.5F * runs[i]->Pitch) {
      ++hypothesis.Rows;
    }
  }
  found.push_back(hypothesis);
}

// A run one letter too long, as a speck or a stray mark beside the password makes it: the
// password may be either end's 14.
void CollectTrimmed(const TLetterRun& run, float c, float s, std::vector<TCellHypothesis>& found) {
  for (const bool dropFirst : {true, false}) {
    TLetterRun trimmed = run;
    if (dropFirst) {
      trimmed.Cells.erase(trimmed.Cells.begin());
      trimmed.Columns.erase(trimmed.Columns.begin());
    } else {
      trimmed.Cells.pop_back();
      trimmed.Columns.pop_back();
    }
    const std::vector<const TLetterRun*> one{&trimmed};
    Collect(one, c, s, found);
    found.back().Prior -= 0.1F;
  }
}

}  // namespace

std::vector<TCellHypothesis> LocatePassword(const TPicture& picture, std::size_t limit) {
  std::vector<TCellHypothesis> found;
  const TInk ink = FindInk(picture);
  const TTextLines lines = FindTextLines(ink, picture.Width, picture.Height);
  std::vector<TStraightLine> straight;
  straight.reserve(lines.Lines.size());
  for (const TTextLine& line : lines.Lines) {
    straight.push_back(StraightenLine(ink, lines, line));
  }
  const double pitch = SharedPitch(straight, lines.Size);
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
  std::sort(runs.begin(), runs.end(),
            [](const TRunInRow& a, const TRunInRow& b) { return a.Run.Line < b.Run.Line; });
  int row = 0;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    if (runs[i].Run.Line - runs[i - 1].Run.Line > 0.5F * runs[i].Run.Pitch) {
      ++row;
    }
    runs[i].Row = row;
  }
  std::stable_sort(runs.begin(), runs.end(), [](const TRunInRow& a, const TRunInRow& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Run.Start < b.Run.Start;
  });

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
  if (found.empty()) {
    for (const TRunInRow& run : runs) {
      if (run.Run.Cells.size() == PasswordLength + 1) {
        CollectTrimmed(run.Run, lines.Cos, lines.Sin, found);
      }
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const TCellHypothesis& a, const TCellHypothesis& b) {
    return a.Prior > b.Prior;
  });
  if (found.size() > limit) {
    found.resize(limit);
  }
  return found;
}

}  // namespace ww
