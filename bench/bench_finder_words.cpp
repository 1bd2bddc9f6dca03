// The target of a search as a player types: every word anywhere of 1 to 5 letters counted in at
// most 60 ms, errors allowed or not. The sweep takes every word of 1 and 2 letters (and the
// wildcard), and every word of 3 to 5 letters over ナ and ト (letters of both alphabets, so
// that a word can stand at the most places and agree with itself where it overlaps), ア (odd
// positions only) and the wildcard: what a count costs follows where a word can stand and
// which of its letters are equal, not which letters they are. Each benchmark prints the
// slowest word's time (slowest_ms) with the word as its label.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "codec/letters.h"
#include "entry/sjis.h"
#include "finder/search.h"
#include "finder/search_pattern.h"

namespace {

std::vector<std::string> AllLetters() {
  std::vector<std::string> letters = {"？"};
  for (const auto* alphabet : {&ww::OddLetters, &ww::EvenLetters}) {
    for (std::string_view letter : *alphabet) {
      const std::string utf8 = ww::SjisToUtf8(letter);
      if (std::find(letters.begin(), letters.end(), utf8) == letters.end()) {
        letters.push_back(utf8);
      }
    }
  }
  return letters;
}

// Every word of `length` letters over `letters`, appended to `words`.
void AddWords(const std::vector<std::string>& letters, int length,
              std::vector<std::string>& words) {
  std::vector<std::string> level = {""};
  for (int i = 0; i < length; ++i) {
    std::vector<std::string> longer;
    for (const std::string& start : level) {
      for (const std::string& letter : letters) {
        longer.push_back(start + letter);
      }
    }
    level = std::move(longer);
  }
  words.insert(words.end(), level.begin(), level.end());
}

std::vector<std::string> SweepWords() {
  std::vector<std::string> words;
  const std::vector<std::string> all = AllLetters();
  AddWords(all, 1, words);
  AddWords(all, 2, words);
  const std::vector<std::string> kinds = {"ナ", "ト", "ア", "？"};
  for (int length = 3; length <= 5; ++length) {
    AddWords(kinds, length, words);
  }
  return words;
}

// range(0): 1 allows passwords with error lines.
void BM_SlowestWordAnywhere(benchmark::State& state) {
  const std::vector<std::string> words = SweepWords();
  for (auto _ : state) {
    double slowest = 0;
    std::string slowestWord;
    for (const std::string& word : words) {
      ww::TSearchQuery query;
      query.AllowErrors = state.range(0) != 0;
      query.Placements = ww::ParseSearchWord(word).Placements;
      if (query.Placements.empty()) {
        continue;
      }
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(ww::CountMatches(query));
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      if (took.count() > slowest) {
        slowest = took.count();
        slowestWord = word;
      }
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["words"] = static_cast<double>(words.size());
    state.SetLabel(slowestWord);
  }
}
BENCHMARK(BM_SlowestWordAnywhere)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
