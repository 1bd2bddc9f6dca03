// The finder's speed targets: repair with two edits under 50 ms, an exact count with every
// position free under a second, the first 100 matches of a pattern with ten free positions
// under 50 ms; a word anywhere as fast as a player types it (bench_finder_words holds that
// target); the passwords likeliest under a reader's letter scores under 10 ms.
#include <cmath>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "codec/layout.h"
#include "codec/letters.h"
#include "entry/sjis.h"
#include "finder/reading_candidates.h"
#include "finder/repair.h"
#include "finder/search.h"
#include "finder/search_pattern.h"

namespace {

ww::TPasswordCode ValidCode() {
  ww::TPasswordData state;
  state[ww::TFlag::PARTY_KONAMIMAN] = true;
  state[ww::TFlag::PARTY_KONAMILADY] = true;
  state[ww::TFlag::KEY_GOEMON] = true;
  state.BULLET = 300;
  return ww::EncodePassword(state, 2).Code;
}

std::string ValidPassword() {
  return std::string(ww::CodeToLetters(ValidCode()).View());
}

// A password as a player might copy it: one letter misread (ソ for メ at position 4).
void BM_RepairTwoEdits(benchmark::State& state) {
  std::string misread = ValidPassword();
  misread.replace(6, 2, ww::Utf8ToSjis("ソ"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::RepairPassword(misread, 2));
  }
}
BENCHMARK(BM_RepairTwoEdits)->Unit(benchmark::kMillisecond);

// The slowest text for the repair: one that fits already has the most fitting neighbours.
void BM_RepairFittingText(benchmark::State& state) {
  const std::string fitting = ValidPassword();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::RepairPassword(fitting, 2));
  }
}
BENCHMARK(BM_RepairFittingText)->Unit(benchmark::kMillisecond);

// A dropped letter: the text has 13 letters, so every alignment inserts one.
void BM_RepairDroppedLetter(benchmark::State& state) {
  const std::string dropped = ValidPassword().erase(10, 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::RepairPassword(dropped, 2));
  }
}
BENCHMARK(BM_RepairDroppedLetter)->Unit(benchmark::kMillisecond);

void BM_RepairThreeEdits(benchmark::State& state) {
  std::string misread = ValidPassword();
  misread.replace(6, 2, ww::Utf8ToSjis("ソ"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::RepairPassword(misread, 3));
  }
}
BENCHMARK(BM_RepairThreeEdits)->Unit(benchmark::kMillisecond);

// range(0): 1 allows passwords with error lines, 0 leaves them out (the default of search).
void BM_CountAllFree(benchmark::State& state) {
  ww::TSearchQuery query;
  query.AllowErrors = state.range(0) != 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::CountMatches(query));
  }
}
BENCHMARK(BM_CountAllFree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_First100OfTenFree(benchmark::State& state) {
  ww::TSearchQuery query;
  query.Letters = ww::ParseSearchPattern("コナミヘ??????????").Letters;
  for (auto _ : state) {
    int found = 0;
    ww::ForEachMatch(query, [&](const ww::TSearchMatch& match) {
      benchmark::DoNotOptimize(match);
      return ++found < 100;
    });
    if (found < 100) {
      state.SkipWithError("the pattern has fewer than 100 matches");
      break;
    }
  }
}
BENCHMARK(BM_First100OfTenFree)->Unit(benchmark::kMillisecond);

// The exact count of a word anywhere: range(0) picks the word, from one letter (counted by its
// complement) to words that overlap themselves (ナナ, ナナナ, ヘホヘホ) or stand far apart
// (ト？？？ナ). The count at a time, each after the one before, as a player types.
void BM_CountWordAnywhere(benchmark::State& state) {
  constexpr const char* Words[] = {"ナ", "ナナ", "コナミ", "ナナナ", "ヘホヘホ", "ト？？？ナ"};
  ww::TSearchQuery query;
  query.Placements = ww::ParseSearchWord(Words[state.range(0)]).Placements;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::CountMatches(query));
  }
}
BENCHMARK(BM_CountWordAnywhere)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// What a reader of pictures gives: sure of most letters and torn at two (positions 4 and 11,
// where another letter is read likelier), or, from a picture of no password, noise.
ww::TPositionScores ReaderScores(bool noise) {
  const ww::TPasswordCode code = ValidCode();
  ww::TPositionScores scores{};
  std::uint32_t random = 12345;
  for (int p = 0; p < ww::PasswordLength; ++p) {
    for (int v = 0; v < 32; ++v) {
      random = random * 1103515245U + 12345U;
      const double rest = 1.0 + static_cast<double>((random >> 16U) % 100);
      double probability = noise ? rest / 1600 : (v == code[p] ? 0.9 : 0.1 * rest / 1600);
      if (!noise && (p == 3 || p == 10)) {
        probability = v == code[p] ? 0.35 : v == (code[p] ^ 16) ? 0.6 : 0.05 * rest / 1600;
      }
      scores[p][v] = static_cast<float>(std::log(probability));
    }
  }
  return scores;
}

void BM_ReadingCandidates(benchmark::State& state) {
  const ww::TPositionScores scores = ReaderScores(state.range(0) != 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::ReadingCandidates(scores, 10));
  }
}
BENCHMARK(BM_ReadingCandidates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
