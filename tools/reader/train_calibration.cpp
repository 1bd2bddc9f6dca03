/*
 * Measures and tunes how far a letter network's probabilities can be believed, on synthetic
 * screens. CollectCalibration turns pairs of screens into samples of raw logits and template
 * likenesses; FitTemperature and then FitTemplateWeight search for the least MeanLogLoss over such
 * samples, the second at a temperature already chosen. Evaluate and EvaluateTemplates draw their
 * own screens and tally the network with the calibration it carries. Randomness comes from the
 * caller's TLabRandom, so an added or moved draw changes the screens and jitters that follow.
 */
#include "train_calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "reader/cell_patch.h"
#include "reader/letter_classes.h"
#include "reader/screen_templates.h"
#include "synthetic_screen.h"
#include "train_samples.h"

namespace ww {

double MeanLogLoss(const std::vector<TLogitSample>& samples, double temperature,
                   const TLetterNetwork& network) {
  double loss = 0;
  for (const TLogitSample& sample : samples) {
    TClassScores scores = sample.Logits;
    for (std::size_t c = 0; c < scores.size(); ++c) {
      // Dividing narrows the gaps between classes when the temperature is above 1: logits 6 and 2
      // at temperature 2 become 3 and 1.
      scores[c] = static_cast<float>(scores[c] / temperature);
      // A letter without a template carries NaN and keeps its network score alone; adding the NaN
      // would spoil the whole position's sum. The template odds come in after the division, so the
      // temperature does not scale them.
      if (network.TemplateWeight != 0 && !std::isnan(sample.Likeness[c])) {
        scores[c] += TemplateLogOdds(network, sample.Likeness[c]);
      }
    }
    // Temperature and templates are already in the scores, so CellScores gets a default network
    // and no templates instead of the caller's network.
    const std::array<float, 32> values = PositionScoresOf(
        CellScores(TLetterNetwork{}, scores, TCellPatch{}, nullptr), sample.Position);
    loss -= values[LetterValueOfClass(sample.Position, sample.Class)];
  }
  return loss / static_cast<double>(samples.size());
}

// Searches temperatures from 0.3 to 8. Each of the 40 steps keeps 0.618 of the interval, which
// shrinks from 3.28 to about 1e-8 in the logarithm. The method counts on a loss with a single
// minimum; one outside the range ends at the nearer limit.
double FitTemperature(const std::vector<TLogitSample>& samples) {
  double low = std::log(0.3), high = std::log(8.0);
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  for (int step = 0; step < 40; ++step) {
    const double a = high - ratio * (high - low);
    const double b = low + ratio * (high - low);
    // With a single minimum, a lower loss at a means that it cannot lie above b, and otherwise it
    // cannot lie below a.
    if (MeanLogLoss(samples, std::exp(a)) < MeanLogLoss(samples, std::exp(b))) {
      high = b;
    } else {
      low = a;
    }
  }
  return std::exp((low + high) / 2);
}

// Tries 24 weights by 25 likenesses, each a full pass over the samples. The temperature stays
// fixed, so it has to be fitted first.
std::pair<float, float> FitTemplateWeight(const std::vector<TLogitSample>& samples,
                                          double temperature) {
  std::pair<float, float> best{0.0F, 1.0F};
  // Reading without the grid's weights is the loss to beat: if no grid point does, the result
  // stays at weight 0 and templates have no say.
  double bestLoss = MeanLogLoss(samples, temperature);
  for (int w = 2; w <= 48; w += 2) {
    for (int l = 50; l <= 98; l += 2) {
      TLetterNetwork network;
      network.TemplateWeight = static_cast<float>(w);
      network.TemplateLikeness = static_cast<float>(l) / 100.0F;
      const double loss = MeanLogLoss(samples, temperature, network);
      // The strict comparison keeps the first of equal losses, hence the smaller weight, then the
      // smaller likeness.
      if (loss < bestLoss) {
        bestLoss = loss;
        best = {network.TemplateWeight, network.TemplateLikeness};
      }
    }
  }
  return best;
}

// Gives one sample per letter of the second screen of each pair, so 10 screens per level over 6
// levels of 14 letters make 840. The list of fonts must not be empty.
TCalibrationData CollectCalibration(const TLetterNetwork& network, const TGlyphSet& glyphs,
                                    const std::vector<std::size_t>& fonts, int screensPerLevel,
                                    TLabRandom& random) {
  TCalibrationData data;
  for (const TScreenLevel level : ScreenLevels) {
    for (int round = 0; round < screensPerLevel; ++round) {
      // Rounds take the fonts in turn: with 3 fonts, round 7 uses the second. Fewer rounds than
      // fonts leave the last ones out.
      const std::size_t font = fonts[static_cast<std::size_t>(round) % fonts.size()];
      TScreenPlan plan;
      plan.Level = level;
      const TSyntheticScreen seen = MakeScreen(glyphs, font, plan, random.Next());
      TScreenTemplates templates;
      for (std::size_t i = 0; i < seen.Cells.size(); ++i) {
        // The templates are cut with half the jitter of the cells read below, so they are slightly
        // off their place too, but less.
        templates.Add(LetterClassOf(static_cast<int>(i) + 1, seen.Code[i]),
                      SampleCellPatch(seen.Picture, JitterQuad(seen.Cells[i], random, 0.5)));
      }
      // The second screen must share the TV and layout of the first to count as the same screen;
      // its seed is new, and its frame and other text stay open.
      plan.Display = seen.Display;
      plan.Layout = seen.Layout;
      const TSyntheticScreen screen = MakeScreen(glyphs, font, plan, random.Next());
      for (int position = 1; position <= PasswordLength; ++position) {
        const auto index = static_cast<std::size_t>(position - 1);
        // One quad serves both the logits and the patch, so the network and the templates judge
        // the same misplaced cell.
        const TQuad quad = JitterQuad(screen.Cells[index], random, 1.0);
        TLogitSample sample;
        sample.Logits = CellLogits(network, screen.Picture, quad);
        sample.Class = LetterClassOf(position, screen.Code[index]);
        sample.Position = position;
        const TCellPatch patch = SampleCellPatch(screen.Picture, quad);
        for (int c = 0; c < LetterClassCount; ++c) {
          sample.Likeness[static_cast<std::size_t>(c)] =
              templates.Likeness(patch, c).value_or(std::numeric_limits<float>::quiet_NaN());
        }
        data.Logits.push_back(sample);
      }
    }
  }
  return data;
}

// Reads each letter twice without templates, at its true quad and at a shifted one, so the two
// tallies differ only by the error in place. The share of confident mistakes is counted at the
// true cells alone.
void Evaluate(const TLetterNetwork& network, const TGlyphSet& glyphs, int screensPerFont,
              TLabRandom& random) {
  const std::vector<std::size_t> fonts = [&] {
    std::vector<std::size_t> all(glyphs.FontCount());
    for (std::size_t i = 0; i < all.size(); ++i)
      all[i] = i;
    return ScreenFonts(glyphs, all);
  }();
  std::printf(
      "held out: %zu fonts, %d screens each per level; letter right first / in the first "
      "three (log loss; share wrong of those read at p >= .95)\n",
      fonts.size(), screensPerFont);
  for (const TScreenLevel level : ScreenLevels) {
    TTally exact, moved;
    long sure = 0, sureWrong = 0;
    for (const std::size_t font : fonts) {
      for (int round = 0; round < screensPerFont; ++round) {
        TScreenPlan plan;
        plan.Level = level;
        const TSyntheticScreen screen = MakeScreen(glyphs, font, plan, random.Next());
        for (int position = 1; position <= PasswordLength; ++position) {
          const auto index = static_cast<std::size_t>(position - 1);
          const int letterClass = LetterClassOf(position, screen.Code[index]);
          const TClassScores scores =
              CellScores(network, CellLogits(network, screen.Picture, screen.Cells[index]),
                         TCellPatch{}, nullptr);
          exact.Add(scores, letterClass, position);
          const std::array<float, 32> values = PositionScoresOf(scores, position);
          const auto best = std::max_element(values.begin(), values.end());
          // Scores are natural logarithms, so the bar of 0.95 becomes about -0.051.
          if (*best >= std::log(0.95F)) {
            ++sure;
            sureWrong += best - values.begin() != screen.Code[index] ? 1 : 0;
          }
          const TQuad off = EvaluationJitter(screen.Cells[index], random);
          moved.Add(
              CellScores(network, CellLogits(network, screen.Picture, off), TCellPatch{}, nullptr),
              letterClass, position);
        }
      }
    }
    std::printf(
        "  %-12s true cells %.3f / %.3f (%.3f; %.3f)   off by 1/3..1 px %.3f / %.3f (%.3f)\n",
        std::string(ScreenLevelName(level)).c_str(), exact.FirstShare(), exact.ThreeShare(),
        exact.LogLoss / static_cast<double>(exact.Cells),
        sure == 0 ? 0.0 : static_cast<double>(sureWrong) / static_cast<double>(sure),
        moved.FirstShare(), moved.ThreeShare(), moved.LogLoss / static_cast<double>(moved.Cells));
  }
}

// Compares three readings of the same cells: without templates, with those of the same font and
// with those of another font.
void EvaluateTemplates(const TLetterNetwork& network, const TGlyphSet& glyphs, int screensPerFont,
                       TLabRandom& random) {
  std::vector<std::size_t> fonts(glyphs.FontCount());
  for (std::size_t i = 0; i < fonts.size(); ++i)
    fonts[i] = i;
  fonts = ScreenFonts(glyphs, fonts);
  if (fonts.empty())
    return;
  std::printf(
      "templates, letter right first / in the first three (log loss), cells off by "
      "1/3..1 px:\n");
  for (const TScreenLevel level : ScreenLevels) {
    TTally without, same, other;
    for (std::size_t f = 0; f < fonts.size(); ++f) {
      // A round draws four screens, hence the division; the added 1 keeps at least one round. For
      // example, 10 screens per font give 3 rounds.
      for (int round = 0; round < screensPerFont / 4 + 1; ++round) {
        TScreenPlan plan;
        plan.Level = level;
        const TSyntheticScreen first = MakeScreen(glyphs, fonts[f], plan, random.Next());
        // Fixing display and layout here makes the remaining three screens share them, the foreign
        // one included.
        plan.Display = first.Display;
        plan.Layout = first.Layout;
        TScreenTemplates sameTemplates;
        sameTemplates.Learn(first.Picture, first.Cells, first.Code);
        const TSyntheticScreen second = MakeScreen(glyphs, fonts[f], plan, random.Next());
        sameTemplates.Learn(second.Picture, second.Cells, second.Code);
        // The next font in the list is the foreign one, and the last font wraps round to the
        // first; it takes two fonts or more for them to differ.
        const TSyntheticScreen foreign =
            MakeScreen(glyphs, fonts[(f + 1) % fonts.size()], plan, random.Next());
        TScreenTemplates otherTemplates;
        otherTemplates.Learn(foreign.Picture, foreign.Cells, foreign.Code);
        const TSyntheticScreen screen = MakeScreen(glyphs, fonts[f], plan, random.Next());
        for (int position = 1; position <= PasswordLength; ++position) {
          const auto index = static_cast<std::size_t>(position - 1);
          const int letterClass = LetterClassOf(position, screen.Code[index]);
          const TQuad off = EvaluationJitter(screen.Cells[index], random);
          // Logits and patch are computed once, so only the templates can make the three tallies
          // differ.
          const TClassScores logits = CellLogits(network, screen.Picture, off);
          const TCellPatch patch = SampleCellPatch(screen.Picture, off);
          without.Add(CellScores(network, logits, patch, nullptr), letterClass, position);
          same.Add(CellScores(network, logits, patch, &sameTemplates), letterClass, position);
          other.Add(CellScores(network, logits, patch, &otherTemplates), letterClass, position);
        }
      }
    }
    // Returns a string and not the local buffer; the temporaries below live until printf has
    // returned.
    const auto show = [](const TTally& t) {
      char text[64];
      std::snprintf(text, sizeof text, "%.3f / %.3f (%.3f)", t.FirstShare(), t.ThreeShare(),
                    t.LogLoss / static_cast<double>(t.Cells));
      return std::string(text);
    };
    std::printf("  %-12s none %s   same TV %s   another font's %s\n",
                std::string(ScreenLevelName(level)).c_str(), show(without).c_str(),
                show(same).c_str(), show(other).c_str());
  }
}

}  // namespace ww
