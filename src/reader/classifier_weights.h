#pragma once

#include <cstdint>
#include <span>

#include "reader/picture.h"

namespace ww {

// One fully connected layer in int8: output o's weight from input i is
// Weights[i * Outputs + o] * Scales[o]; Biases stay float. Layers after the first read the ReLU
// of the one before. The weights go by input so that the reader adds one input to all outputs
// at a time, which vectorises without reordering any sum.
struct TDenseLayer {
  int Inputs = 0;
  int Outputs = 0;
  std::span<const std::int8_t> Weights;  // Inputs rows of Outputs
  std::span<const float> Scales;         // Outputs
  std::span<const float> Biases;         // Outputs
};

// The cell classifier as its trainer left it (tools/reader/train_classifier.cpp): the network,
// the small shifts of the cell (in game pixels) whose logits it averages, the temperature that
// calibrates the average on fonts the network was not trained on, and how the likeness to a
// player's templates weighs in (log odds TemplateWeight * (likeness - TemplateLikeness)).
struct TLetterNetwork {
  std::span<const TDenseLayer> Layers;
  std::span<const TPoint> Shifts;
  float Temperature = 1.0F;
  float TemplateWeight = 0.0F;
  float TemplateLikeness = 1.0F;
};

// The weights committed in classifier_weights.cpp, which the trainer writes.
const TLetterNetwork& TrainedLetterNetwork();

}  // namespace ww
