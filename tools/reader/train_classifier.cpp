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
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "glyph_set.h"
#include "reader/cell_patch.h"
#include "reader/letter_classes.h"
#include "reader/letter_classifier.h"
#include "reader/screen_templates.h"
#include "synthetic_screen.h"
#include "train_cells.h"
#include "train_network.h"
#include "train_random.h"

namespace ww {
namespace {

struct TOptions {
  std::string Glyphs;
  std::string HeldOut;
  std::string Output;
  std::uint64_t Seed = 1;
  long Samples = 2'000'000;
  int Hidden = 128;  // units of the hidden layer
  std::vector<std::string> CalibrationFamilies = {"mplus-bitmap", "sawarabi"};
  int CalibrationScreens = 40;  // pairs of screens per level
  int EvaluationScreens = 20;   // screens per held-out font and level
};

constexpr const char* Usage =
    "usage: ww_train_classifier --glyphs TRAIN.txt [--held-out HELDOUT.txt] [--seed N]\n"
    "           [--samples N] [--hidden N] [--calibrate-on FAMILY,...]\n"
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

TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "ww_train_classifier: %s needs a value\n%s", arg.c_str(), Usage);
        std::exit(2);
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
      options.Seed = std::stoull(value());
    } else if (arg == "--samples") {
      options.Samples = std::stol(value());
    } else if (arg == "--hidden") {
      options.Hidden = std::stoi(value());
    } else if (arg == "--calibrate-on") {
      options.CalibrationFamilies = SplitCommas(value());
    } else if (arg == "--calibration-screens") {
      options.CalibrationScreens = std::stoi(value());
    } else if (arg == "--evaluation-screens") {
      options.EvaluationScreens = std::stoi(value());
    } else {
      std::fprintf(stderr, "ww_train_classifier: unknown argument %s\n%s", arg.c_str(), Usage);
      std::exit(2);
    }
  }
  if (options.Glyphs.empty()) {
    std::fprintf(stderr, "%s", Usage);
    std::exit(2);
  }
  return options;
}

// ---- the letters ----------------------------------------------------------------------------

struct TLetter {
  int Class = 0;
  std::size_t Font = 0;  // index into the letter set's fonts
};

struct TLetterSet {
  std::vector<std::vector<std::optional<TTile>>> Fonts;  // per font, per class
  std::vector<TLetter> Letters;
};

TTile TileOf(TGlyphBits bits) {
  TTile tile{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      tile[static_cast<std::size_t>(y * 8 + x)] = GlyphPixel(bits, x, y) ? 1 : 0;
    }
  }
  return tile;
}

TLetterSet LettersOf(const TGlyphSet& glyphs, const std::vector<std::size_t>& fonts) {
  TLetterSet set;
  for (const std::size_t index : fonts) {
    const TGlyphFont& font = glyphs.Font(index);
    std::vector<std::optional<TTile>> tiles(LetterClassCount);
    for (int c = 0; c < LetterClassCount; ++c) {
      if (font.Glyphs[static_cast<std::size_t>(c)]) {
        tiles[static_cast<std::size_t>(c)] = TileOf(*font.Glyphs[static_cast<std::size_t>(c)]);
        set.Letters.push_back({c, set.Fonts.size()});
      }
    }
    set.Fonts.push_back(std::move(tiles));
  }
  return set;
}

std::vector<std::size_t> FontsOutside(const TGlyphSet& glyphs,
                                      const std::vector<std::string>& families, bool inside) {
  std::vector<std::size_t> fonts;
  for (std::size_t i = 0; i < glyphs.FontCount(); ++i) {
    const bool listed =
        std::find(families.begin(), families.end(), glyphs.Font(i).Family) != families.end();
    if (listed == inside)
      fonts.push_back(i);
  }
  return fonts;
}

// ---- cells ----------------------------------------------------------------------------------

TTile NeighbourTile(const TLetterSet& set, std::size_t font, TTrainRandom& random, double chance) {
  if (!random.Chance(chance))
    return TTile{};
  for (int attempt = 0; attempt < 8; ++attempt) {
    const auto& tile = set.Fonts[font][static_cast<std::size_t>(random.Below(LetterClassCount))];
    if (tile)
      return *tile;
  }
  return TTile{};
}

TCellNeighbours DrawNeighbours(const TLetterSet& set, std::size_t font, TTrainRandom& random) {
  TCellNeighbours n;
  n.GapX = random.Chance(0.6) ? 0 : 1 + random.Below(8);
  n.Left = NeighbourTile(set, font, random, 0.6);
  n.Right = NeighbourTile(set, font, random, 0.6);
  constexpr int gaps[] = {0, 2, 4, 8, 8};
  n.GapY = gaps[random.Below(5)];
  n.Above = NeighbourTile(set, font, random, 0.35);
  n.Below = NeighbourTile(set, font, random, 0.35);
  if (random.Chance(0.08)) {
    n.FrameSide = random.Below(4);
    n.FrameDistance = 2 + random.Below(3);
  }
  return n;
}

// The locator's errors as training meets them: a shift of up to a game pixel or so, a few
// per cent of scale, corners a little apart.
TQuad JitterQuad(const TQuad& cell, TTrainRandom& random, double spread) {
  const auto clampNormal = [&](double deviation, double limit) {
    return std::clamp(random.Normal() * deviation, -limit, limit);
  };
  const float dx = static_cast<float>(clampNormal(0.4 * spread, 1.3));
  const float dy = static_cast<float>(clampNormal(0.4 * spread, 1.3));
  const float scale = static_cast<float>(1 + clampNormal(0.04 * spread, 0.12));
  TQuad moved = MoveCellQuad(cell, dx, dy, scale);
  const double side = std::hypot(cell[1].X - cell[0].X, cell[1].Y - cell[0].Y) / CellTileSide;
  for (TPoint& corner : moved) {
    corner.X += static_cast<float>(clampNormal(0.12 * spread, 0.4) * side);
    corner.Y += static_cast<float>(clampNormal(0.12 * spread, 0.4) * side);
  }
  return moved;
}

// A shift of a third of a game pixel to one game pixel in any direction and a few per cent of
// scale: how far off a locator's cell is measured to be.
TQuad EvaluationJitter(const TQuad& cell, TTrainRandom& random) {
  const double distance = random.Uniform(1.0 / 3, 1.0);
  const double angle = random.Uniform(0, 6.283185307179586);
  const double scale = random.Uniform(0.95, 1.05);
  return MoveCellQuad(cell, static_cast<float>(distance * std::cos(angle)),
                      static_cast<float>(distance * std::sin(angle)), static_cast<float>(scale));
}

TCellLevel DrawLevel(TTrainRandom& random) {
  // Photos are the harder and commoner case; screenshots are easy to learn.
  constexpr double weights[] = {0.12, 0.13, 0.17, 0.2, 0.2, 0.18};
  double u = random.Unit();
  for (std::size_t i = 0; i < CellLevels.size(); ++i) {
    if (u < weights[i])
      return CellLevels[i];
    u -= weights[i];
  }
  return CellLevels.back();
}

struct TCellSample {
  TRenderedCell Rendered;
  int Class = 0;
};

TCellSample DrawCell(const TLetterSet& set, const TLetter& letter, TCellLevel level, bool vary,
                     TTrainRandom& random) {
  TTile tile = *set.Fonts[letter.Font][static_cast<std::size_t>(letter.Class)];
  if (vary)
    tile = VaryTile(tile, random);
  const TCellNeighbours neighbours = DrawNeighbours(set, letter.Font, random);
  return {RenderCell(tile, neighbours, level, random), letter.Class};
}

// ---- evaluation -----------------------------------------------------------------------------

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
};

double MeanLogLoss(const std::vector<TLogitSample>& samples, double temperature) {
  double loss = 0;
  for (const TLogitSample& sample : samples) {
    TClassScores scaled = sample.Logits;
    for (float& value : scaled)
      value = static_cast<float>(value / temperature);
    const TClassScores scores = CellScores(TLetterNetwork{}, scaled, TCellPatch{}, nullptr);
    const std::array<float, 32> values = PositionScoresOf(scores, sample.Position);
    loss -= values[LetterValueOfClass(sample.Position, sample.Class)];
  }
  return loss / static_cast<double>(samples.size());
}

// The temperature that makes the probabilities honest on fonts the network has not seen: the
// minimum of the log loss, by golden section over its logarithm.
double FitTemperature(const std::vector<TLogitSample>& samples) {
  double low = std::log(0.3), high = std::log(8.0);
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  for (int step = 0; step < 40; ++step) {
    const double a = high - ratio * (high - low);
    const double b = low + ratio * (high - low);
    if (MeanLogLoss(samples, std::exp(a)) < MeanLogLoss(samples, std::exp(b))) {
      high = b;
    } else {
      low = a;
    }
  }
  return std::exp((low + high) / 2);
}

// Logistic regression of "the template is the cell's letter" on the likeness, by Newton's
// method; the log odds it gives less the odds of the sample's mix are what a template adds.
std::pair<double, double> FitTemplateOdds(const std::vector<std::pair<float, bool>>& pairs) {
  double a = 10, b = -8;
  for (int step = 0; step < 50; ++step) {
    double ga = 0, gb = 0, haa = 0, hab = 0, hbb = 0;
    for (const auto& [likeness, match] : pairs) {
      const double p = 1 / (1 + std::exp(-(a * likeness + b)));
      const double e = p - (match ? 1 : 0);
      ga += e * likeness;
      gb += e;
      const double w = p * (1 - p) + 1e-9;
      haa += w * likeness * likeness;
      hab += w * likeness;
      hbb += w;
    }
    const double det = haa * hbb - hab * hab;
    if (std::abs(det) < 1e-12)
      break;
    a -= (hbb * ga - hab * gb) / det;
    b -= (haa * gb - hab * ga) / det;
  }
  return {a, b};
}

// ---- screens --------------------------------------------------------------------------------

TScreenLevel ScreenLevelOf(TCellLevel level) {
  return ScreenLevels[static_cast<std::size_t>(level)];
}

// The fonts of a glyph set that can draw a password screen.
std::vector<std::size_t> ScreenFonts(const TGlyphSet& glyphs,
                                     const std::vector<std::size_t>& fonts) {
  std::vector<std::size_t> usable;
  for (const std::size_t font : fonts) {
    if (glyphs.Font(font).HasAll())
      usable.push_back(font);
  }
  return usable;
}

// Cells cut out of whole synthetic screens where they truly are, then moved as the locator
// would: what the reader sees. Kept in a ring that every new screen partly overwrites.
class TScreenPool {
 public:
  TScreenPool(const TGlyphSet& glyphs, std::vector<std::size_t> fonts)
      : glyphs_(glyphs), fonts_(std::move(fonts)) {}

  bool Usable() const { return !fonts_.empty(); }

  void AddScreen(TTrainRandom& random) {
    TScreenSpec spec;
    spec.Level = ScreenLevelOf(DrawLevel(random));
    const std::size_t font =
        fonts_[static_cast<std::size_t>(random.Below(static_cast<int>(fonts_.size())))];
    const TSyntheticScreen screen = MakeScreen(glyphs_, font, spec, random.Next());
    for (int position = 1; position <= PasswordLength; ++position) {
      const auto index = static_cast<std::size_t>(position - 1);
      const int letterClass = LetterClassOf(position, screen.Code[index]);
      for (int j = 0; j < JittersPerCell; ++j) {
        const TQuad quad = random.Chance(0.15) ? screen.Cells[index]
                                               : JitterQuad(screen.Cells[index], random, 1.0);
        if (patches_.size() < Capacity) {
          patches_.push_back(SampleCellPatch(screen.Picture, quad));
          classes_.push_back(letterClass);
        } else {
          patches_[next_] = SampleCellPatch(screen.Picture, quad);
          classes_[next_] = letterClass;
          next_ = (next_ + 1) % Capacity;
        }
      }
    }
    ++screens_;
  }

  std::size_t Size() const { return patches_.size(); }
  long Screens() const { return screens_; }
  std::pair<const TCellPatch*, int> Draw(TTrainRandom& random) const {
    const auto i = static_cast<std::size_t>(random.Below(static_cast<int>(patches_.size())));
    return {&patches_[i], classes_[i]};
  }

 private:
  static constexpr std::size_t Capacity = 4096;
  static constexpr int JittersPerCell = 4;
  const TGlyphSet& glyphs_;
  std::vector<std::size_t> fonts_;
  std::vector<TCellPatch> patches_;
  std::vector<int> classes_;
  std::size_t next_ = 0;
  long screens_ = 0;
};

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
           TTrainRandom& random, std::chrono::steady_clock::time_point start) {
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

// ---- calibration ----------------------------------------------------------------------------

// The network's logits on cells of fonts it did not learn, and how alike those cells are to
// templates learnt from another screen of the same font and TV.
struct TCalibrationData {
  std::vector<TLogitSample> Logits;
  std::vector<std::pair<float, bool>> TemplatePairs;
};

TCalibrationData CollectCalibration(const TLetterNetwork& network, const TGlyphSet& glyphs,
                                    const std::vector<std::size_t>& fonts, int screensPerLevel,
                                    TTrainRandom& random) {
  TCalibrationData data;
  for (const TScreenLevel level : ScreenLevels) {
    for (int round = 0; round < screensPerLevel; ++round) {
      const std::size_t font = fonts[static_cast<std::size_t>(round) % fonts.size()];
      TScreenSpec spec;
      spec.Level = level;
      const TSyntheticScreen seen = MakeScreen(glyphs, font, spec, random.Next());
      TScreenTemplates templates;
      for (std::size_t i = 0; i < seen.Cells.size(); ++i) {
        templates.Add(LetterClassOf(static_cast<int>(i) + 1, seen.Code[i]),
                      SampleCellPatch(seen.Picture, JitterQuad(seen.Cells[i], random, 0.5)));
      }
      spec.Display = seen.Display;
      spec.Layout = seen.Layout;
      const TSyntheticScreen screen = MakeScreen(glyphs, font, spec, random.Next());
      for (int position = 1; position <= PasswordLength; ++position) {
        const auto index = static_cast<std::size_t>(position - 1);
        const TQuad quad = JitterQuad(screen.Cells[index], random, 1.0);
        TLogitSample sample;
        sample.Logits = CellLogits(network, screen.Picture, quad);
        sample.Class = LetterClassOf(position, screen.Code[index]);
        sample.Position = position;
        data.Logits.push_back(sample);
        const TCellPatch patch = SampleCellPatch(screen.Picture, quad);
        for (int c = 0; c < LetterClassCount; ++c) {
          const std::optional<float> likeness = templates.Likeness(patch, c);
          if (likeness)
            data.TemplatePairs.emplace_back(*likeness, c == sample.Class);
        }
      }
    }
  }
  return data;
}

// ---- the held-out fonts ---------------------------------------------------------------------

void Evaluate(const TLetterNetwork& network, const TGlyphSet& glyphs, int screensPerFont,
              TTrainRandom& random) {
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
        TScreenSpec spec;
        spec.Level = level;
        const TSyntheticScreen screen = MakeScreen(glyphs, font, spec, random.Next());
        for (int position = 1; position <= PasswordLength; ++position) {
          const auto index = static_cast<std::size_t>(position - 1);
          const int letterClass = LetterClassOf(position, screen.Code[index]);
          const TClassScores scores =
              CellScores(network, CellLogits(network, screen.Picture, screen.Cells[index]),
                         TCellPatch{}, nullptr);
          exact.Add(scores, letterClass, position);
          const std::array<float, 32> values = PositionScoresOf(scores, position);
          const auto best = std::max_element(values.begin(), values.end());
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

  TTrainRandom root(options.Seed);
  TTrainRandom initRandom = root.Split();
  TTrainRandom dataRandom = root.Split();
  TTrainRandom calibrationRandom = root.Split();
  TTrainRandom evaluationRandom = root.Split();

  TTrainNetwork network({CellPatchSize, options.Hidden, LetterClassCount}, initRandom);
  Train(network, train, screens, options.Samples, dataRandom, start);

  TQuantisedNetwork quantised(network);
  quantised.Shifts = ReadingShifts;
  const TCalibrationData calibration = CollectCalibration(
      quantised.View(), glyphs, calibrationFonts, options.CalibrationScreens, calibrationRandom);
  quantised.Temperature = static_cast<float>(FitTemperature(calibration.Logits));
  const auto [slope, intercept] = FitTemplateOdds(calibration.TemplatePairs);
  const double matches = static_cast<double>(
      std::count_if(calibration.TemplatePairs.begin(), calibration.TemplatePairs.end(),
                    [](const auto& pair) { return pair.second; }));
  const double matchShare = matches / static_cast<double>(calibration.TemplatePairs.size());
  const double priorOdds = std::log(matchShare / (1 - matchShare));
  quantised.TemplateWeight = static_cast<float>(slope);
  quantised.TemplateLikeness = static_cast<float>(-(intercept - priorOdds) / slope);
  std::printf(
      "calibration on %zu cells: temperature %.3f (log loss %.3f at 1, %.3f fitted); "
      "templates add %.2f * (likeness - %.3f)\n",
      calibration.Logits.size(), static_cast<double>(quantised.Temperature),
      MeanLogLoss(calibration.Logits, 1.0), MeanLogLoss(calibration.Logits, quantised.Temperature),
      static_cast<double>(quantised.TemplateWeight),
      static_cast<double>(quantised.TemplateLikeness));

  if (!options.HeldOut.empty()) {
    Evaluate(quantised.View(), TGlyphSet::Load(options.HeldOut), options.EvaluationScreens,
             evaluationRandom);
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
