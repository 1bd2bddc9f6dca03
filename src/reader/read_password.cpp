#include "reader/read_password.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "reader/letter_classifier.h"
#include "reader/locate_layouts.h"
#include "reader/locate_password.h"
#include "reader/locate_scale.h"
#include "reader/straighten_warp.h"
#include "reader/strip.h"

namespace ww {
namespace {

// The reader works at this size at most: enough for letters of 1.5 picture pixels a game pixel
// across a whole screen, and fast enough for a phone.
constexpr int WorkingSide = 1400;
// Ways of lying that are read to the end: each costs 14 cells and a search of the checksum.
constexpr std::size_t MostHypotheses = 8;
// Dragged corners are taken this much wider on each side (at least), as a finger covers the
// password's edge as often as not.
constexpr float FrameMargin = 0.04F;
// Around dragged corners the reader also takes in this much of the frame's height on every side:
// the screen between and beyond the letters, which the threshold measures the letters against.
constexpr float FrameContext = 0.5F;

// Where the reader looks, and how its points go back to the caller's picture.
struct TView {
  TPicture Picture;
  // Its points go back through the dragged corners' map (over the picture's size) when it was
  // warped from them, else by the scale it was brought down by.
  bool Warped = false;
  THomography Map;
  int Width = 1;
  int Height = 1;
  float ScaleX = 1;
  float ScaleY = 1;
  // Where the dragged corners lie in the picture (an upright rectangle), when they were given.
  float InnerLeft = 0;
  float InnerTop = 0;
  float InnerRight = 0;
  float InnerBottom = 0;
};

bool Finite(const TQuad& quad) {
  return std::all_of(quad.begin(), quad.end(), [](const TPoint& p) {
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::abs(p.X) < 1e7F && std::abs(p.Y) < 1e7F;
  });
}

float Distance(TPoint a, TPoint b) {
  return std::hypot(a.X - b.X, a.Y - b.Y);
}

// The dragged quad, widened a little and warped to an upright rectangle of its own size.
bool FrameView(const TPicture& picture, const TQuad& frame, TView& view) {
  if (!Finite(frame)) {
    return false;
  }
  const float frameWidth = 0.5F * (Distance(frame[0], frame[1]) + Distance(frame[3], frame[2]));
  const float frameHeight = 0.5F * (Distance(frame[0], frame[3]) + Distance(frame[1], frame[2]));
  if (!(frameWidth >= 8 && frameHeight >= 4)) {
    return false;
  }
  const float acrossMargin = std::max(FrameMargin, FrameContext * frameHeight / frameWidth);
  const float downMargin = std::max(FrameMargin, FrameContext);
  const THomography inside = SquareToQuad(frame);
  const TQuad wide{
      inside.Apply(-acrossMargin, -downMargin), inside.Apply(1 + acrossMargin, -downMargin),
      inside.Apply(1 + acrossMargin, 1 + downMargin), inside.Apply(-acrossMargin, 1 + downMargin)};
  if (!Finite(wide)) {
    return false;
  }
  const float width = 0.5F * (Distance(wide[0], wide[1]) + Distance(wide[3], wide[2]));
  const float height = 0.5F * (Distance(wide[0], wide[3]) + Distance(wide[1], wide[2]));
  const float shrink = std::min(1.0F, static_cast<float>(WorkingSide) / std::max(width, height));
  const int w = std::max(8, static_cast<int>(std::lround(width * shrink)));
  const int h = std::max(4, static_cast<int>(std::lround(height * shrink)));
  view.Picture = WarpQuad(picture, wide, w, h);
  view.Warped = true;
  view.Map = SquareToQuad(wide);
  view.Width = w;
  view.Height = h;
  const float acrossShare = acrossMargin / (1 + 2 * acrossMargin);
  const float downShare = downMargin / (1 + 2 * downMargin);
  view.InnerLeft = acrossShare * static_cast<float>(w);
  view.InnerRight = (1 - acrossShare) * static_cast<float>(w);
  view.InnerTop = downShare * static_cast<float>(h);
  view.InnerBottom = (1 - downShare) * static_cast<float>(h);
  return true;
}

TQuad ToCaller(const TView& view, const TQuad& quad) {
  TQuad out;
  for (std::size_t i = 0; i < quad.size(); ++i) {
    const TPoint p = quad[i];
    out[i] = view.Warped ? view.Map.Apply(static_cast<double>(p.X) / view.Width,
                                          static_cast<double>(p.Y) / view.Height)
                         : TPoint{p.X * view.ScaleX, p.Y * view.ScaleY};
  }
  return out;
}

}  // namespace

TPasswordReading ReadPassword(const TPicture& picture, const TReadOptions& options) {
  TPasswordReading reading;
  if (picture.Width <= 0 || picture.Height <= 0 ||
      picture.Gray.size() !=
          static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height)) {
    return reading;
  }
  TView view;
  if (options.Frame.has_value()) {
    if (!FrameView(picture, *options.Frame, view)) {
      return reading;
    }
  } else {
    TScaledPicture scaled = ScaledDown(picture, WorkingSide);
    view.Picture = std::move(scaled.Picture);
    view.ScaleX = scaled.ScaleX;
    view.ScaleY = scaled.ScaleY;
  }

  // Each way the letters may lie is read, and the one whose likeliest fitting password is the
  // likeliest wins: the checksum tells a true row of 14 from a near miss.
  std::vector<TCellHypothesis> hypotheses = LocatePassword(view.Picture, MostHypotheses);
  // Where the player's corners hold letters the locator cannot make out, the corners are taken
  // to hold just the 14 letters in one of the screen's layouts. Cells laid so are never sure:
  // the corners are the player's, and the player confirms.
  const bool laid = hypotheses.empty() && options.Frame.has_value();
  if (laid) {
    hypotheses =
        LayoutsIn(view.Picture, view.InnerLeft, view.InnerTop, view.InnerRight, view.InnerBottom);
  }
  double best = -std::numeric_limits<double>::infinity();
  for (const TCellHypothesis& hypothesis : hypotheses) {
    const TPositionScores scores = ScoreCells(view.Picture, hypothesis.Cells, options.Templates);
    std::vector<TReadCandidate> candidates = ReadingCandidates(scores, options.CandidateLimit);
    double likelihood = 0;
    if (!candidates.empty()) {
      likelihood = candidates.front().LogLikelihood;
    } else {
      // Without a fitting password, the reader's own first choices say how letter-like it is,
      // well below any hypothesis that fits.
      for (const auto& position : scores) {
        likelihood += *std::max_element(position.begin(), position.end());
      }
      likelihood -= 1e6;
    }
    likelihood -= hypothesis.Penalty;
    if (!reading.Found || likelihood > best) {
      best = likelihood;
      reading.Found = true;
      for (std::size_t i = 0; i < hypothesis.Cells.size(); ++i) {
        reading.Cells[i] = ToCaller(view, hypothesis.Cells[i]);
      }
      reading.Frame = ToCaller(view, hypothesis.Frame);
      reading.Scores = scores;
      reading.Candidates = std::move(candidates);
      if (laid) {
        for (TReadCandidate& candidate : reading.Candidates) {
          candidate.Sure = false;
        }
      }
    }
  }
  if (reading.Found) {
    reading.Strip = StripOfCells(picture, reading.Cells);
  }
  return reading;
}

}  // namespace ww
