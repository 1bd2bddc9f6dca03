#include "reader/letter_classifier.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "reader/screen_templates.h"

namespace ww {

namespace {

// The widest layer a network may have; the trained one stays far below.
constexpr int MaxLayerWidth = 1024;
constexpr std::size_t Block = 16;

// The most a template may move a letter's log odds either way.
constexpr float TemplateOddsLimit = 2.0F;

void LogSoftmax(TClassScores& values) {
  const float top = *std::max_element(values.begin(), values.end());
  double sum = 0;
  for (const float value : values) {
    sum += std::exp(static_cast<double>(value - top));
  }
  const float logSum = top + static_cast<float>(std::log(sum));
  for (float& value : values) {
    value -= logSum;
  }
}

bool IsFlat(const TCellPatch& patch) {
  return std::all_of(patch.Values.begin(), patch.Values.end(),
                     [](float value) { return value == 0.0F; });
}

}  // namespace

TClassScores NetworkLogits(const TLetterNetwork& network, const TCellPatch& patch) {
  TClassScores logits{};
  std::array<float, MaxLayerWidth> first{};
  std::array<float, MaxLayerWidth> second{};
  float* input = first.data();
  float* output = second.data();
  std::copy(patch.Values.begin(), patch.Values.end(), input);
  int width = CellPatchSize;
  for (std::size_t index = 0; index < network.Layers.size(); ++index) {
    const TDenseLayer& layer = network.Layers[index];
    const auto outputs = static_cast<std::size_t>(layer.Outputs);
    if (layer.Inputs != width || layer.Outputs <= 0 || layer.Outputs > MaxLayerWidth ||
        layer.Weights.size() != outputs * static_cast<std::size_t>(width) ||
        layer.Scales.size() != outputs || layer.Biases.size() != outputs) {
      return logits;  // a network that does not fit the patch reads as knowing nothing
    }
    const bool last = index + 1 == network.Layers.size();
    // A local sum that nothing else can point at, so that the compiler vectorises the loop.
    std::array<float, MaxLayerWidth> sums{};
    for (int col = 0; col < width; ++col) {
      const float x = input[col];
      if (x == 0.0F) {
        continue;  // a unit the ReLU silenced, or a flat stretch of the patch
      }
      const std::int8_t* weights = layer.Weights.data() + static_cast<std::size_t>(col) * outputs;
      // In blocks of a fixed size, which compilers vectorise even at their cheapest settings.
      std::size_t row = 0;
      for (; row + Block <= outputs; row += Block) {
        for (std::size_t k = 0; k < Block; ++k) {
          sums[row + k] += static_cast<float>(weights[row + k]) * x;
        }
      }
      for (; row < outputs; ++row) {
        sums[row] += static_cast<float>(weights[row]) * x;
      }
    }
    for (std::size_t row = 0; row < outputs; ++row) {
      const float value = sums[row] * layer.Scales[row] + layer.Biases[row];
      output[row] = last ? value : std::max(value, 0.0F);
    }
    width = layer.Outputs;
    std::swap(input, output);
  }
  if (width == LetterClassCount) {
    std::copy_n(input, LetterClassCount, logits.begin());
  }
  return logits;
}

TClassScores CellLogits(const TLetterNetwork& network, const TPicture& picture, const TQuad& cell) {
  TClassScores mean{};
  const std::size_t shiftCount = std::max<std::size_t>(network.Shifts.size(), 1);
  int seen = 0;
  for (std::size_t index = 0; index < shiftCount; ++index) {
    const TPoint shift = network.Shifts.empty() ? TPoint{} : network.Shifts[index];
    const TCellPatch patch = SampleCellPatch(picture, MoveCellQuad(cell, shift.X, shift.Y));
    if (IsFlat(patch)) {
      continue;  // nothing to see there: it adds no evidence for any letter
    }
    const TClassScores logits = NetworkLogits(network, patch);
    for (std::size_t c = 0; c < mean.size(); ++c) {
      mean[c] += logits[c];
    }
    ++seen;
  }
  if (seen == 0) {
    return mean;
  }
  const float divisor = static_cast<float>(seen) * network.Temperature;
  for (float& value : mean) {
    value /= divisor;
  }
  return mean;
}

float TemplateLogOdds(const TLetterNetwork& network, float likeness) {
  return std::clamp(network.TemplateWeight * (likeness - network.TemplateLikeness),
                    -TemplateOddsLimit, TemplateOddsLimit);
}

TClassScores CellScores(const TLetterNetwork& network, const TClassScores& logits,
                        const TCellPatch& patch, const TScreenTemplates* templates) {
  TClassScores scores = logits;
  if (templates != nullptr && !templates->Empty() && !IsFlat(patch)) {
    // A class with a template of the player's screen gains or loses the log odds its likeness
    // gives; a class without one is left as the network sees it.
    for (int c = 0; c < LetterClassCount; ++c) {
      const std::optional<float> likeness = templates->Likeness(patch, c);
      if (likeness) {
        scores[static_cast<std::size_t>(c)] += TemplateLogOdds(network, *likeness);
      }
    }
  }
  LogSoftmax(scores);
  return scores;
}

TClassScores ClassifyCell(const TPicture& picture, const TQuad& cell,
                          const TScreenTemplates* templates) {
  const TLetterNetwork& network = TrainedLetterNetwork();
  const TClassScores logits = CellLogits(network, picture, cell);
  const TCellPatch patch =
      templates != nullptr && !templates->Empty() ? SampleCellPatch(picture, cell) : TCellPatch{};
  return CellScores(network, logits, patch, templates);
}

std::array<float, 32> PositionScoresOf(const TClassScores& scores, int position) {
  std::array<float, 32> values{};
  float top = -INFINITY;
  for (std::size_t value = 0; value < values.size(); ++value) {
    const int c = LetterClassOf(position, static_cast<TLetterValue>(value));
    values[value] = c < 0 ? -INFINITY : scores[static_cast<std::size_t>(c)];
    top = std::max(top, values[value]);
  }
  if (!std::isfinite(top)) {
    values.fill(-std::log(32.0F));  // no such position: nothing known
    return values;
  }
  double sum = 0;
  for (const float value : values) {
    sum += std::exp(static_cast<double>(value - top));
  }
  const float logSum = top + static_cast<float>(std::log(sum));
  for (float& value : values) {
    value -= logSum;
  }
  return values;
}

TPositionScores ScoreCells(const TPicture& picture, const std::array<TQuad, PasswordLength>& cells,
                           const TScreenTemplates* templates) {
  TPositionScores scores{};
  for (std::size_t index = 0; index < cells.size(); ++index) {
    scores[index] = PositionScoresOf(ClassifyCell(picture, cells[index], templates),
                                     static_cast<int>(index) + 1);
  }
  return scores;
}

}  // namespace ww
