/*
 * Trains a fully connected ReLU network with Adam and turns it into int8 weights written out as
 * C++ source. The constructor draws the starting weights, and each TrainBatch call runs its
 * samples forward and back, sums their gradients in the layers and then takes one optimiser step.
 * Logits repeats the forward pass alone. TQuantisedNetwork rounds the finished weights when it is
 * built, so later training doesn't reach it. Its shifts, temperature and template values are set
 * afterwards and must be in place before View or Source is called.
 */
#include "train_network.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace ww {

namespace {

constexpr float Beta1 = 0.9F;
constexpr float Beta2 = 0.999F;
// Keeps the division in AdamStep defined for a value whose gradients have all been zero: its step
// is 0 / 1e-8 = 0, not 0 / 0.
constexpr float Epsilon = 1e-8F;

// One Adam update. Both averages start at zero, so dividing by the corrections undoes their early
// bias. A first gradient of 0.5 gives mean 0.05 / 0.1 = 0.5 and square 0.00025 / 0.001 = 0.25,
// hence a step of 0.5 / 0.5 = 1: the first move is about `rate` whatever the gradient's size.
void AdamStep(std::vector<float>& values, std::vector<float>& mean, std::vector<float>& square,
              std::vector<float>& gradient, float rate, float decay, float correction1,
              float correction2) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const float g = gradient[i];
    mean[i] = Beta1 * mean[i] + (1 - Beta1) * g;
    square[i] = Beta2 * square[i] + (1 - Beta2) * g * g;
    const float step = (mean[i] / correction1) / (std::sqrt(square[i] / correction2) + Epsilon);
    // Decay is added after the adaptive division, so it shrinks a value in proportion to the value
    // itself, not to its gradient history.
    values[i] -= rate * (step + decay * values[i]);
    // TrainBatch only adds to the gradients, so without this reset the next batch would start from
    // this one's.
    gradient[i] = 0;
  }
}

// A float printed so that reading it back gives the same float.
std::string FloatText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9gF", static_cast<double>(value));
  std::string text = buffer;
  // %g prints 1 as "1F", which is no valid C++ literal; it becomes "1.0F". Text with a point or an
  // exponent, such as "1e-05F", is valid already.
  if (text.find_first_of(".e") == std::string::npos) {
    text.insert(text.size() - 1, ".0");
  }
  return text;
}

}  // namespace

// Each neighbouring pair of widths makes a layer, so four widths give three layers. Weights lie
// row by row, one row per output.
TTrainNetwork::TTrainNetwork(const std::vector<int>& widths, TLabRandom& random) {
  for (std::size_t i = 0; i + 1 < widths.size(); ++i) {
    TLayer layer;
    layer.Inputs = widths[i];
    layer.Outputs = widths[i + 1];
    const std::size_t count =
        static_cast<std::size_t>(layer.Inputs) * static_cast<std::size_t>(layer.Outputs);
    // He initialisation, for the ReLU that follows.
    const double deviation = std::sqrt(2.0 / layer.Inputs);
    layer.Weights.resize(count);
    // Units that started alike would get alike gradients and stay alike, so the weights are
    // random. With 32 inputs the deviation is sqrt(2 / 32) = 0.25.
    for (float& weight : layer.Weights) {
      weight = static_cast<float>(random.Normal() * deviation);
    }
    layer.Biases.assign(static_cast<std::size_t>(layer.Outputs), 0.0F);
    layer.WeightMean.assign(count, 0.0F);
    layer.WeightSquare.assign(count, 0.0F);
    layer.WeightGradient.assign(count, 0.0F);
    layer.BiasMean.assign(layer.Biases.size(), 0.0F);
    layer.BiasSquare.assign(layer.Biases.size(), 0.0F);
    layer.BiasGradient.assign(layer.Biases.size(), 0.0F);
    layers_.push_back(std::move(layer));
  }
}

// The patch must supply at least as many values as the first layer has inputs, and the last layer
// must have at least LetterClassCount outputs, because neither is checked here.
std::array<float, LetterClassCount> TTrainNetwork::Logits(const TCellPatch& patch) const {
  std::vector<float> input(patch.Values.begin(), patch.Values.end());
  std::vector<float> output;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const TLayer& layer = layers_[l];
    output.assign(static_cast<std::size_t>(layer.Outputs), 0.0F);
    for (int row = 0; row < layer.Outputs; ++row) {
      const float* weights = layer.Weights.data() + static_cast<std::size_t>(row) * layer.Inputs;
      float sum = layer.Biases[static_cast<std::size_t>(row)];
      for (int col = 0; col < layer.Inputs; ++col) {
        sum += weights[col] * input[static_cast<std::size_t>(col)];
      }
      // The last layer skips the ReLU, since logits may be negative.
      output[static_cast<std::size_t>(row)] = l + 1 == layers_.size() ? sum : std::max(sum, 0.0F);
    }
    // After the swap `input` holds this layer's result, which is why the logits are read from it
    // after the loop.
    input.swap(output);
  }
  std::array<float, LetterClassCount> logits{};
  std::copy_n(input.begin(), LetterClassCount, logits.begin());
  return logits;
}

// Returns the mean loss under the weights as they were before this step. The batch must not be
// empty, and each class must be a valid index into the last layer's outputs.
double TTrainNetwork::TrainBatch(const std::vector<const TCellPatch*>& patches,
                                 const std::vector<int>& classes, float learningRate,
                                 float weightDecay) {
  const std::size_t layerCount = layers_.size();
  // activations[l] is the input of layer l and activations[l + 1] its output; all are kept because
  // the backward pass needs each layer's input.
  std::vector<std::vector<float>> activations(layerCount + 1);
  std::vector<float> delta;
  std::vector<float> previousDelta;
  double loss = 0;
  for (std::size_t s = 0; s < patches.size(); ++s) {
    activations[0].assign(patches[s]->Values.begin(), patches[s]->Values.end());
    for (std::size_t l = 0; l < layerCount; ++l) {
      const TLayer& layer = layers_[l];
      const std::vector<float>& input = activations[l];
      std::vector<float>& output = activations[l + 1];
      output.assign(static_cast<std::size_t>(layer.Outputs), 0.0F);
      for (int row = 0; row < layer.Outputs; ++row) {
        const float* weights = layer.Weights.data() + static_cast<std::size_t>(row) * layer.Inputs;
        float sum = layer.Biases[static_cast<std::size_t>(row)];
        for (int col = 0; col < layer.Inputs; ++col) {
          sum += weights[col] * input[static_cast<std::size_t>(col)];
        }
        output[static_cast<std::size_t>(row)] = l + 1 == layerCount ? sum : std::max(sum, 0.0F);
      }
    }
    // Softmax cross-entropy: the gradient at the logits is p - onehot.
    std::vector<float>& logits = activations[layerCount];
    // Subtracting the largest logit keeps every exponent at or below 0, so exp can't overflow, and
    // leaves the ratios unchanged. Logits 2 and 1 give 1 and 0.368, so probabilities 0.731 and
    // 0.269.
    const float top = *std::max_element(logits.begin(), logits.end());
    double sum = 0;
    for (const float value : logits) {
      sum += std::exp(static_cast<double>(value - top));
    }
    delta.resize(logits.size());
    for (std::size_t c = 0; c < logits.size(); ++c) {
      delta[c] = static_cast<float>(std::exp(static_cast<double>(logits[c] - top)) / sum);
    }
    const auto truth = static_cast<std::size_t>(classes[s]);
    // The floor keeps the logarithm finite and limits one sample's loss to about 69.
    loss -= std::log(std::max(static_cast<double>(delta[truth]), 1e-30));
    delta[truth] -= 1.0F;
    // The test comes before the decrement, so the unsigned index reaches layer 0 without wrapping.
    for (std::size_t l = layerCount; l-- > 0;) {
      TLayer& layer = layers_[l];
      const std::vector<float>& input = activations[l];
      for (int row = 0; row < layer.Outputs; ++row) {
        const float d = delta[static_cast<std::size_t>(row)];
        layer.BiasGradient[static_cast<std::size_t>(row)] += d;
        // Units switched off by the ReLU arrive here with a zero delta and add nothing to the
        // gradients.
        if (d == 0.0F) {
          continue;
        }
        float* gradient =
            layer.WeightGradient.data() + static_cast<std::size_t>(row) * layer.Inputs;
        for (int col = 0; col < layer.Inputs; ++col) {
          gradient[col] += d * input[static_cast<std::size_t>(col)];
        }
      }
      // Below the first layer lies only the patch, which has nothing to train.
      if (l == 0) {
        break;
      }
      // Carries the error back through the same weights the forward pass used; they change only
      // after the last sample.
      previousDelta.assign(static_cast<std::size_t>(layer.Inputs), 0.0F);
      for (int row = 0; row < layer.Outputs; ++row) {
        const float d = delta[static_cast<std::size_t>(row)];
        if (d == 0.0F) {
          continue;
        }
        const float* weights = layer.Weights.data() + static_cast<std::size_t>(row) * layer.Inputs;
        for (int col = 0; col < layer.Inputs; ++col) {
          previousDelta[static_cast<std::size_t>(col)] += d * weights[col];
        }
      }
      for (std::size_t col = 0; col < previousDelta.size(); ++col) {
        // This input is the ReLU output of the layer below, so 0 means the sum was cut off and
        // passes no gradient.
        if (input[col] <= 0.0F) {
          previousDelta[col] = 0.0F;  // ReLU
        }
      }
      delta.swap(previousDelta);
    }
  }
  // Counted before the corrections are computed: at step 0 both would be 0 and AdamStep would
  // divide by them. Step 1 gives 0.1 and 0.001.
  ++step_;
  const float scale = 1.0F / static_cast<float>(patches.size());
  const float correction1 = 1.0F - static_cast<float>(std::pow(Beta1, step_));
  const float correction2 = 1.0F - static_cast<float>(std::pow(Beta2, step_));
  for (TLayer& layer : layers_) {
    for (float& g : layer.WeightGradient) {
      g *= scale;
    }
    for (float& g : layer.BiasGradient) {
      g *= scale;
    }
    AdamStep(layer.Weights, layer.WeightMean, layer.WeightSquare, layer.WeightGradient,
             learningRate, weightDecay, correction1, correction2);
    // Biases get no weight decay.
    AdamStep(layer.Biases, layer.BiasMean, layer.BiasSquare, layer.BiasGradient, learningRate, 0.0F,
             correction1, correction2);
  }
  return loss / static_cast<double>(patches.size());
}

// Rounds each output's weights to int8 in units of its own scale, so an output with small weights
// keeps its precision beside one with large weights. If the largest magnitude is 1.27, the scale
// is 0.01 and a weight of 0.5 is stored as 50.
TQuantisedNetwork::TQuantisedNetwork(const TTrainNetwork& network) {
  for (const TTrainNetwork::TLayer& layer : network.Layers()) {
    TStored stored;
    stored.Inputs = layer.Inputs;
    stored.Outputs = layer.Outputs;
    stored.Biases = layer.Biases;
    // Per output its scale; stored by input (see TDenseLayer).
    stored.Weights.assign(
        static_cast<std::size_t>(layer.Inputs) * static_cast<std::size_t>(layer.Outputs), 0);
    for (int row = 0; row < layer.Outputs; ++row) {
      const float* weights = layer.Weights.data() + static_cast<std::size_t>(row) * layer.Inputs;
      float largest = 0;
      for (int col = 0; col < layer.Inputs; ++col) {
        largest = std::max(largest, std::abs(weights[col]));
      }
      // An output whose weights are all zero takes scale 1, avoiding 0 / 0 below.
      const float scale = largest > 0 ? largest / 127.0F : 1.0F;
      stored.Scales.push_back(scale);
      for (int col = 0; col < layer.Inputs; ++col) {
        const long q = std::lround(weights[col] / scale);
        // Turns the order from by output to by input: with 3 outputs, the weight from input 2 to
        // output 1 goes to 2 * 3 + 1 = 7.
        stored.Weights[static_cast<std::size_t>(col) * static_cast<std::size_t>(layer.Outputs) +
                       static_cast<std::size_t>(row)] =
            static_cast<std::int8_t>(std::clamp(q, -127L, 127L));
      }
    }
    stored_.push_back(std::move(stored));
  }
}

// Takes the settings as they stand at the call, so a caller that fits a temperature or template
// weight needs a new view afterwards. Each call clears and refills views_, although the method is
// const.
TLetterNetwork TQuantisedNetwork::View() const {
  views_.clear();
  for (const TStored& stored : stored_) {
    views_.push_back({stored.Inputs, stored.Outputs, stored.Weights, stored.Scales, stored.Biases});
  }
  TLetterNetwork network;
  network.Layers = views_;
  network.Shifts = Shifts;
  network.Temperature = Temperature;
  network.TemplateWeight = TemplateWeight;
  network.TemplateLikeness = TemplateLikeness;
  return network;
}

// One byte per weight and four per scale or bias: 4 inputs and 2 outputs take 8 + 4 * (2 + 2) =
// 24.
std::size_t TQuantisedNetwork::WeightBytes() const {
  std::size_t bytes = 0;
  for (const TStored& stored : stored_) {
    bytes += stored.Weights.size() + 4 * (stored.Scales.size() + stored.Biases.size());
  }
  return bytes;
}

// Writes the numbered arrays first, because the layer table and the accessor at the end refer to
// them by name.
std::string TQuantisedNetwork::Source(const std::string& provenance) const {
  std::ostringstream out;
  out << provenance;
  out << "#include \"reader/classifier_weights.h\"\n\n#include <array>\n#include <cstdint>\n\n"
         "namespace ww {\n\nnamespace {\n\n// clang-format off\n";
  for (std::size_t l = 0; l < stored_.size(); ++l) {
    const TStored& stored = stored_[l];
    out << "constexpr std::array<std::int8_t, " << stored.Weights.size() << "> Weights" << l
        << " = {\n";
    for (std::size_t i = 0; i < stored.Weights.size(); ++i) {
      // A line per input, broken every 32 values.
      const std::size_t along = (i + 1) % static_cast<std::size_t>(stored.Outputs);
      // The cast makes the stream print a number instead of a character. With 40 outputs, lines
      // break after values 32 and 40 of each input.
      out << static_cast<int>(stored.Weights[i]) << (along == 0 || along % 32 == 0 ? ",\n" : ",");
    }
    out << "};\n";
    const auto floats = [&](const char* name, const std::vector<float>& values) {
      out << "constexpr std::array<float, " << values.size() << "> " << name << l << " = {\n";
      for (std::size_t i = 0; i < values.size(); ++i) {
        out << FloatText(values[i]) << ((i + 1) % 6 == 0 ? ",\n" : ", ");
      }
      out << "};\n";
    };
    floats("Scales", stored.Scales);
    floats("Biases", stored.Biases);
  }
  out << "constexpr std::array<TPoint, " << Shifts.size() << "> Shifts = {{\n";
  for (const TPoint& shift : Shifts) {
    out << "{" << FloatText(shift.X) << ", " << FloatText(shift.Y) << "},\n";
  }
  out << "}};\n// clang-format on\n\n";
  out << "const std::array<TDenseLayer, " << stored_.size() << "> Layers = {{\n";
  for (std::size_t l = 0; l < stored_.size(); ++l) {
    // The fields are positional and must keep the order View uses for the same layer type.
    out << "    {" << stored_[l].Inputs << ", " << stored_[l].Outputs << ", Weights" << l
        << ", Scales" << l << ", Biases" << l << "},\n";
  }
  out << "}};\n\n}  // namespace\n\n";
  out << "const TLetterNetwork& TrainedLetterNetwork() {\n"
         "  static const TLetterNetwork network{Layers, Shifts, "
      << FloatText(Temperature) << ", " << FloatText(TemplateWeight) << ", "
      << FloatText(TemplateLikeness) << "};\n  return network;\n}\n\n}  // namespace ww\n";
  return out.str();
}

}  // namespace ww
