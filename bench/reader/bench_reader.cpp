// How well and how fast the reader reads synthetic password screens of the held-out font
// family, per level: the share of pictures whose true password is the first candidate, is among
// the first three, and the share whose first candidate is sure but wrong; the time per picture.
//
//   bench_reader [--count N] [--seed S] [--level L] [--glyphs FILE]
//
// A plain program, not a timed test: it prints figures for the README and for tuning.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glyph_set.h"
#include "lab_number.h"
#include "reader/read_password.h"
#include "synthetic_screen.h"

namespace {

struct TOptions {
  int Count = 200;
  std::uint64_t Seed = 1;
  // Left empty, this runs each level of ScreenLevels; a value limits the run to that level.
  std::optional<ww::TScreenLevel> Level;
  std::string Glyphs = WW_HELDOUT_GLYPHS;
};

// Ends the process with status 2, which tells a bad command line from the 1 that main returns for
// an exception. As it never returns, Number can read its value straight after the check.
[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr,
               "bench_reader: %s\nusage: bench_reader [--count N] [--seed S] [--level L] "
               "[--glyphs FILE]\n",
               why.c_str());
  std::exit(2);
}

// T appears only in the return type, so the caller has to name it: int for --count, std::uint64_t
// for --seed.
template <typename T>
T Number(std::string_view option, std::string_view text) {
  const std::optional<T> value = ww::LabNumber<T>(text);
  if (!value) {
    Refuse(std::string(option) + ": not a number: " + std::string(text));
  }
  return *value;
}

// Takes the arguments in pairs of name and value. The value is looked for before the name is
// known, so a lone unknown option is refused for its missing value. An option given twice keeps
// its last value.
TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) {
      Refuse(std::string(arg) + " needs a value");
    }
    const std::string_view value = argv[++i];
    if (arg == "--count") {
      options.Count = Number<int>(arg, value);
      // The mean and the p90 index in main need at least one time: with none, ms.size() - 1 would
      // wrap around and the mean would divide by zero.
      if (options.Count < 1) {
        Refuse("--count must be at least 1");
      }
    } else if (arg == "--seed") {
      options.Seed = Number<std::uint64_t>(arg, value);
    } else if (arg == "--level") {
      options.Level = ww::ScreenLevelFromName(value);
      // An empty Level means all levels, so an unknown name has to stop here or it would start a
      // full run.
      if (!options.Level) {
        Refuse("no level " + std::string(value));
      }
    } else if (arg == "--glyphs") {
      options.Glyphs = std::string(value);
    } else {
      Refuse("unknown option " + std::string(arg));
    }
  }
  return options;
}

// The counts of one level, started afresh for each. First is part of FirstThree, and SureWrong is
// part of Sure.
struct TTally {
  int Pictures = 0;
  int Found = 0;
  int First = 0;
  int FirstThree = 0;
  int Sure = 0;
  int SureWrong = 0;
  std::vector<double> Milliseconds;
};

// The cast comes before the division, so 150 of 200 gives 0.75 and not the 0 of an integer
// division.
double Share(int part, int whole) {
  return whole > 0 ? static_cast<double>(part) / whole : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  try {
    const ww::TGlyphSet glyphs = ww::TGlyphSet::Load(options.Glyphs);
    std::printf("reader on synthetic screens: %d a level, seed %llu, fonts of %s (%zu)\n",
                options.Count, static_cast<unsigned long long>(options.Seed),
                glyphs.Families().size() == 1 ? glyphs.Families()[0].c_str() : "several families",
                glyphs.FontCount());
    std::printf("%-12s %6s %7s %7s %7s %7s %11s %9s %9s\n", "level", "found", "first", "first3",
                "sure", "sure-bad", "sure-bad n", "mean ms", "p90 ms");
    for (const ww::TScreenLevel level : ww::ScreenLevels) {
      if (options.Level && *options.Level != level) {
        continue;
      }
      TTally tally;
      // A level's seeds are consecutive, so levels share none while Count is at most 100000. The
      // font goes round with i: with 3 fonts, pictures 0 to 3 take fonts 0, 1, 2, 0.
      for (int i = 0; i < options.Count; ++i) {
        // Each level reads other passwords, layouts and fonts, from seeds of its own.
        const std::uint64_t seed = options.Seed * 1000003ULL +
                                   static_cast<std::uint64_t>(level) * 100000ULL +
                                   static_cast<std::uint64_t>(i);
        ww::TScreenPlan plan;
        plan.Level = level;
        const ww::TSyntheticScreen screen =
            ww::MakeScreen(glyphs, static_cast<std::size_t>(i) % glyphs.FontCount(), plan, seed);
        // The clock starts once the picture is made, so only the reading is timed.
        const auto start = std::chrono::steady_clock::now();
        const ww::TPasswordReading reading = ww::ReadPassword(screen.Picture);
        tally.Milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        ++tally.Pictures;
        tally.Found += reading.Found ? 1 : 0;
        const std::vector<ww::TReadCandidate>& candidates = reading.Candidates;
        const std::size_t shown = std::min<std::size_t>(candidates.size(), 3);
        // A match at index 0 counts for both First and FirstThree, one at index 2 for FirstThree
        // alone. The break keeps a picture from counting twice.
        for (std::size_t c = 0; c < shown; ++c) {
          if (candidates[c].Code == screen.Code) {
            tally.First += c == 0 ? 1 : 0;
            ++tally.FirstThree;
            break;
          }
        }
        // SureWrong is later shared over all pictures, not over the sure ones: 4 wrong among 50
        // sure in 200 pictures prints 0.020.
        if (!candidates.empty() && candidates[0].Sure) {
          ++tally.Sure;
          tally.SureWrong += candidates[0].Code != screen.Code ? 1 : 0;
        }
      }
      std::vector<double>& ms = tally.Milliseconds;
      // The p90 is picked by position, so the times must be in rising order first.
      std::sort(ms.begin(), ms.end());
      double mean = 0;
      for (const double m : ms) {
        mean += m;
      }
      mean /= static_cast<double>(ms.size());
      // With 200 times this is index 180, the 181st shortest; with a single time it is index 0.
      const double p90 = ms[std::min(ms.size() - 1, (ms.size() * 9) / 10)];
      std::printf("%-12s %6.3f %7.3f %7.3f %7.3f %7.3f %11d %9.1f %9.1f\n",
                  std::string(ww::ScreenLevelName(level)).c_str(),
                  Share(tally.Found, tally.Pictures), Share(tally.First, tally.Pictures),
                  Share(tally.FirstThree, tally.Pictures), Share(tally.Sure, tally.Pictures),
                  Share(tally.SureWrong, tally.Pictures), tally.SureWrong, mean, p90);
      // Brings out each level's row as soon as it is done, also when the output goes to a pipe or
      // file.
      std::fflush(stdout);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_reader: %s\n", error.what());
    return 1;
  }
  return 0;
}
