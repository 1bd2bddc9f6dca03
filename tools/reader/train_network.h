#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lab_random.h"
#include "reader/cell_patch.h"
#include "reader/classifier_weights.h"
#include "reader/letter_classes.h"

namespace ww {

// The classifier's network in float while it learns: fully connected layers with ReLU between
// them, softmax cross-entropy at the end, Adam with decoupled weight decay.
class TTrainNetwork {
 public:
  TTrainNetwork(const std::vector<int>& widths, TLabRandom& random);

  // One step of Adam on a batch: patches and their classes.
  // Returns the batch's mean cross-entropy.
  double TrainBatch(const std::vector<const TCellPatch*>& patches, const std::vector<int>& classes,
                    float learningRate, float weightDecay);
  std::array<float, LetterClassCount> Logits(const TCellPatch& patch) const;

  struct TLayer {
    int Inputs = 0;
    int Outputs = 0;
    std::vector<float> Weights;  // Outputs rows of Inputs
    std::vector<float> Biases;
    // Adam's moments and the batch's gradient
    std::vector<float> WeightMean, WeightSquare, WeightGradient;
    std::vector<float> BiasMean, BiasSquare, BiasGradient;
  };
  const std::vector<TLayer>& Layers() const { return layers_; }

 private:
  std::vector<TLayer> layers_;
  long step_ = 0;
};

// The network in int8 with per-row scales, owning what a TLetterNetwork views.
class TQuantisedNetwork {
 public:
  explicit TQuantisedNetwork(const TTrainNetwork& network);
  TQuantisedNetwork(const TQuantisedNetwork&) = delete;
  TQuantisedNetwork& operator=(const TQuantisedNetwork&) = delete;

  std::vector<TPoint> Shifts;
  float Temperature = 1.0F;
  float TemplateWeight = 0.0F;
  float TemplateLikeness = 1.0F;

  // A view of the storage, valid while this object lives and its fields stay.
  TLetterNetwork View() const;
  std::size_t WeightBytes() const;

  // The source of src/reader/classifier_weights.cpp; `provenance` becomes its heading comment.
  std::string Source(const std::string& provenance) const;

 private:
  struct TStored {
    int Inputs = 0;
    int Outputs = 0;
    std::vector<std::int8_t> Weights;
    std::vector<float> Scales;
    std::vector<float> Biases;
  };
  std::vector<TStored> stored_;
  mutable std::vector<TDenseLayer> views_;
};

}  // namespace ww
