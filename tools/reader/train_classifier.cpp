// ww_train_classifier: learns the reader's cell classifier from the glyphs of free fonts and
// writes its weights as src/reader/classifier_weights.cpp. tools/reader/TRAINING.md says how
// to run it and what it gave.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "glyph_set.h"
#include "lab_random.h"
#include "reader/cell_patch.h"
#include "reader/letter_classes.h"
#include "train_calibration.h"
#include "train_network.h"
#include "train_samples.h"

namespace ww {
namespace {

struct TOptions {
  std::string Glyphs;
  std::string HeldOut;
  std::string Output;
  std::uint64_t Seed = 1;
  long Samples = 2'000'000;
  std::vector<int> Hidden = {40, 64};  // units of each hidden layer
  std::vector<std::string> CalibrationFamilies = {"mplus-bitmap", "sawarabi"};
  int CalibrationScreens = 40;  // pairs of screens per level
  int EvaluationScreens = 20;   // screens per held-out font and level
};

constexpr const char* Usage =
    "usage: ww_train_classifier --glyphs TRAIN.txt [--held-out HELDOUT.txt] [--seed N]\n"
    "           [--samples N] [--hidden N,...] [--calibrate-on FAMILY,...]\n"
    "           [--calibration-screens N] [--evaluation-screens N] [--output FILE.cpp]\n";

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, ',')) {
    if (!part.empty())
      parts.push_back(part);
  }
  return parts;
}

[[noreturn]] void Refuse(const std::string& what) {
  std::fprintf(stderr, "ww_train_classifier: %s\n%s", what.c_str(), Usage);
  std::exit(2);
}

// A whole number of at least `least`, or the refusal naming the option.
long long WholeNumber(const std::string& option, const std::string& text, long long least) {
  std::size_t used = 0;
  long long number = 0;
  try {
    number = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || number < least) {
    Refuse(option + " needs a whole number of at least " + std::to_string(least) + ", not \"" +
           text + "\"");
  }
  return number;
}

TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        Refuse(arg + " needs a value");
      }
      return argv[++i];
    };
    if (arg == "--glyphs") {
      options.Glyphs = value();
    } else if (arg == "--held-out") {
      options.HeldOut = value();
    } else if (arg == "--output") {
      options.Output = value();
    } else if (arg == "--seed") {
      options.Seed = static_cast<std::uint64_t>(WholeNumber(arg, value(), 0));
    } else if (arg == "--samples") {
      options.Samples = static_cast<long>(WholeNumber(arg, value(), 64));
    } else if (arg == "--hidden") {
      options.Hidden.clear();
      for (const std::string& units : SplitCommas(value())) {
        options.Hidden.push_back(static_cast<int>(WholeNumber(arg, units, 1)));
        if (options.Hidden.back() > 1024) {
          Refuse("--hidden: at most 1024 units a layer, which is all the reader takes");
        }
      }
    } else if (arg == "--calibrate-on") {
      options.CalibrationFamilies = SplitCommas(value());
    } else if (arg == "--calibration-screens") {
      options.CalibrationScreens = static_cast<int>(WholeNumber(arg, value(), 1));
    } else if (arg == "--evaluation-screens") {
      options.EvaluationScreens = static_cast<int>(WholeNumber(arg, value(), 1));
    } else {
      Refuse("unknown argument " + arg);
    }
  }
  if (options.Glyphs.empty()) {
    Refuse("--glyphs is needed");
  }
  if (options.Hidden.empty() || options.CalibrationFamilies.empty()) {
    Refuse("--hidden and --calibrate-on need at least one value");
  }
  return options;
}

// ---- training -------------------------------------------------------------------------------

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

const std::vector<TPoint> ReadingShifts = {{0, 0}, {-0.4F, 0}, {0.4F, 0}, {0, -0.4F}, {0, 0.4F}};

constexpr int BatchSize = 64;
constexpr int ScreenPatchesPerBatch = 24;  // the rest from single rendered cells
constexpr int BatchesPerScreen = 3;
constexpr int PatchesPerRendering = 4;

void Train(TTrainNetwork& network, const TLetterSet& cells, TScreenPool& screens, long samples,
           TLabRandom& random, std::chrono::steady_clock::time_point start) {
  const long batches = samples / BatchSize;
  std::vector<TCellPatch> patches(BatchSize);
  std::vector<const TCellPatch*> pointers(BatchSize);
  std::vector<int> classes(BatchSize);
  const int fromScreens = screens.Usable() ? ScreenPatchesPerBatch : 0;
  while (screens.Usable() && screens.Size() < 1024) {
    screens.AddScreen(random);
  }
  double runningLoss = 0;
  for (long batch = 0; batch < batches; ++batch) {
    if (screens.Usable() && batch % BatchesPerScreen == 0) {
      screens.AddScreen(random);
    }
    for (int i = 0; i < fromScreens; ++i) {
      const auto [patch, letterClass] = screens.Draw(random);
      pointers[static_cast<std::size_t>(i)] = patch;
      classes[static_cast<std::size_t>(i)] = letterClass;
    }
    for (int i = fromScreens; i < BatchSize; i += PatchesPerRendering) {
      const TLetter& letter = cells.Letters[static_cast<std::size_t>(
          random.Below(static_cast<int>(cells.Letters.size())))];
      const TCellSample cell = DrawCell(cells, letter, DrawLevel(random), true, random);
      for (int j = i; j < std::min(i + PatchesPerRendering, BatchSize); ++j) {
        const TQuad quad =
            random.Chance(0.15) ? cell.Rendered.Cell : JitterQuad(cell.Rendered.Cell, random, 1.0);
        patches[static_cast<std::size_t>(j)] = SampleCellPatch(cell.Rendered.Picture, quad);
        pointers[static_cast<std::size_t>(j)] = &patches[static_cast<std::size_t>(j)];
        classes[static_cast<std::size_t>(j)] = cell.Class;
      }
    }
    // Cosine decay of the learning rate.
    const double progress = static_cast<double>(batch) / static_cast<double>(batches);
    const float rate =
        static_cast<float>(2e-3 * 0.5 * (1 + std::cos(3.141592653589793 * progress)) + 2e-5);
    const double loss = network.TrainBatch(pointers, classes, rate, 2e-4F);
    runningLoss = batch == 0 ? loss : 0.995 * runningLoss + 0.005 * loss;
    if ((batch + 1) % 5000 == 0 || batch + 1 == batches) {
      std::printf("  %ld/%ld batches, %ld screens, loss %.3f, %.0f s\n", batch + 1, batches,
                  screens.Screens(), runningLoss, Seconds(start));
      std::fflush(stdout);
    }
  }
}

int Run(const TOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  const TGlyphSet glyphs = TGlyphSet::Load(options.Glyphs);
  const std::vector<std::size_t> trainFonts =
      FontsOutside(glyphs, options.CalibrationFamilies, false);
  const std::vector<std::size_t> calibrationFonts =
      ScreenFonts(glyphs, FontsOutside(glyphs, options.CalibrationFamilies, true));
  const TLetterSet train = LettersOf(glyphs, trainFonts);
  if (train.Letters.empty() || calibrationFonts.empty()) {
    std::fprintf(stderr, "ww_train_classifier: %s: no fonts to %s\n", options.Glyphs.c_str(),
                 train.Letters.empty() ? "train on" : "calibrate on (see --calibrate-on)");
    return 1;
  }
  TScreenPool screens(glyphs, ScreenFonts(glyphs, trainFonts));
  std::printf("training on %zu letters of %zu fonts (%zu draw screens); calibrating on %zu fonts\n",
              train.Letters.size(), trainFonts.size(), ScreenFonts(glyphs, trainFonts).size(),
              calibrationFonts.size());

  TLabRandom root(options.Seed);
  TLabRandom initRandom = root.Split();
  TLabRandom dataRandom = root.Split();
  TLabRandom calibrationRandom = root.Split();
  TLabRandom evaluationRandom = root.Split();

  std::vector<int> widths = {CellPatchSize};
  widths.insert(widths.end(), options.Hidden.begin(), options.Hidden.end());
  widths.push_back(LetterClassCount);
  TTrainNetwork network(widths, initRandom);
  Train(network, train, screens, options.Samples, dataRandom, start);

  TQuantisedNetwork quantised(network);
  quantised.Shifts = ReadingShifts;
  const TCalibrationData calibration = CollectCalibration(
      quantised.View(), glyphs, calibrationFonts, options.CalibrationScreens, calibrationRandom);
  quantised.Temperature = static_cast<float>(FitTemperature(calibration.Logits));
  const auto [weight, likeness] = FitTemplateWeight(calibration.Logits, quantised.Temperature);
  quantised.TemplateWeight = weight;
  quantised.TemplateLikeness = likeness;
  std::printf(
      "calibration on %zu cells: temperature %.3f (log loss %.3f at 1, %.3f fitted, "
      "%.3f with templates); templates add %.2f * (likeness - %.3f)\n",
      calibration.Logits.size(), static_cast<double>(quantised.Temperature),
      MeanLogLoss(calibration.Logits, 1.0), MeanLogLoss(calibration.Logits, quantised.Temperature),
      MeanLogLoss(calibration.Logits, quantised.Temperature, quantised.View()),
      static_cast<double>(quantised.TemplateWeight),
      static_cast<double>(quantised.TemplateLikeness));

  if (!options.HeldOut.empty()) {
    const TGlyphSet held = TGlyphSet::Load(options.HeldOut);
    Evaluate(quantised.View(), held, options.EvaluationScreens, evaluationRandom);
    EvaluateTemplates(quantised.View(), held, options.EvaluationScreens, evaluationRandom);
  }

  std::printf("weights: %zu bytes; %.0f s in all\n", quantised.WeightBytes(), Seconds(start));
  if (!options.Output.empty()) {
    std::ostringstream provenance;
    provenance << "// The reader's cell classifier, written by ww_train_classifier (see\n"
                  "// tools/reader/TRAINING.md); do not edit. Seed "
               << options.Seed << ", " << options.Samples << " samples.\n";
    std::ofstream out(options.Output, std::ios::binary);
    out << quantised.Source(provenance.str());
    if (!out) {
      std::fprintf(stderr, "ww_train_classifier: cannot write %s\n", options.Output.c_str());
      return 1;
    }
    std::printf("wrote %s\n", options.Output.c_str());
  }
  return 0;
}

}  // namespace
}  // namespace ww

int main(int argc, char** argv) {
  try {
    return ww::Run(ww::ParseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ww_train_classifier: %s\n", error.what());
    return 1;
  }
}
