#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "glyph_set.h"
#include "lab_random.h"
#include "reader/classifier_weights.h"
#include "reader/letter_classifier.h"

namespace ww {

// How honest the trained network is, and how it reads fonts it never learnt: the calibration
// that makes its probabilities mean what they say, and the figures of the held-out family.

// Letters right first and in the first three of their position's 32, and their log loss.
struct TTally {
  long Cells = 0, First = 0, FirstThree = 0;
  double LogLoss = 0;
  void Add(const TClassScores& scores, int letterClass, int position) {
    const std::array<float, 32> values = PositionScoresOf(scores, position);
    const int truth = LetterValueOfClass(position, letterClass);
    int above = 0;
    for (const float value : values) {
      if (value > values[static_cast<std::size_t>(truth)])
        ++above;
    }
    ++Cells;
    First += above == 0 ? 1 : 0;
    FirstThree += above < 3 ? 1 : 0;
    LogLoss -= values[static_cast<std::size_t>(truth)];
  }
  double FirstShare() const { return Cells == 0 ? 0 : static_cast<double>(First) / Cells; }
  double ThreeShare() const { return Cells == 0 ? 0 : static_cast<double>(FirstThree) / Cells; }
};

struct TLogitSample {
  TClassScores Logits{};  // at temperature 1
  int Class = 0;
  int Position = 1;
  // The likeness of the cell to the templates of each letter learnt from another picture of
  // the same screen; NaN for a letter without one.
  std::array<float, LetterClassCount> Likeness{};
};

// The mean log loss of the positions' letters at a temperature, with the templates weighed in
// as `network` weighs them (none when it gives them no weight).
double MeanLogLoss(const std::vector<TLogitSample>& samples, double temperature,
                   const TLetterNetwork& network = TLetterNetwork{});
// The temperature that makes the probabilities honest on fonts the network has not seen: the
// minimum of the log loss, by golden section over its logarithm.
double FitTemperature(const std::vector<TLogitSample>& samples);
// How much a template's likeness weighs: the weight and the likeness of no change that make
// cells read with the templates of another picture of the same screen the most honest (the
// least log loss), on a grid.
std::pair<float, float> FitTemplateWeight(const std::vector<TLogitSample>& samples,
                                          double temperature);

// The network's logits on cells of fonts it did not learn, and how alike those cells are to
// templates learnt from another screen of the same font and TV.
struct TCalibrationData {
  std::vector<TLogitSample> Logits;
};

// Pairs of screens of each level in the fonts given, the first learnt as templates, the
// second read at cells off their place as a locator leaves them.
TCalibrationData CollectCalibration(const TLetterNetwork& network, const TGlyphSet& glyphs,
                                    const std::vector<std::size_t>& fonts, int screensPerLevel,
                                    TLabRandom& random);

// Prints, per level, the held-out fonts read at their true cells and at cells off by 1/3 to 1
// game pixel.
void Evaluate(const TLetterNetwork& network, const TGlyphSet& glyphs, int screensPerFont,
              TLabRandom& random);
// What the player's templates do: learnt from two pictures of the same screen and TV, on a
// third picture of it; and, as a guard, learnt from another font's screen (the player changed
// games or emulators), on this one. Cells off their place as the locator leaves them.
void EvaluateTemplates(const TLetterNetwork& network, const TGlyphSet& glyphs, int screensPerFont,
                       TLabRandom& random);

}  // namespace ww
