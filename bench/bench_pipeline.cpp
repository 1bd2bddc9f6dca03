// The one analysis and fabrication that every front end calls: what a keystroke costs in the
// web page and a click in the window, before either draws anything.
#include <string>

#include <benchmark/benchmark.h>

#include "codec/fabrication.h"
#include "pipeline/analysis_pipeline.h"
#include "pipeline/fabrication_pipeline.h"

namespace {

ww::TPasswordData VariedState(int seed) {
  ww::TRandomGenerator random(static_cast<std::uint32_t>(seed));
  ww::TPasswordData state;
  for (bool& flag : state.Flags) {
    flag = random.Next() % 2 == 1;
  }
  state.BULLET = random.Next() % 1024;
  state.ENCRYPTION = 1 + seed % 4;
  return state;
}

void BM_AnalyzePassword(benchmark::State& state) {
  ww::TRandomGenerator random(7);
  const ww::TFabrication made = ww::FabricatePassword(VariedState(3), random.Source());
  const std::string letters(made.PasswordText.View());
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::AnalyzePassword(letters));
  }
}
BENCHMARK(BM_AnalyzePassword);

void BM_FabricateState(benchmark::State& state) {
  ww::TRandomGenerator random(7);
  const ww::TPasswordData wanted = VariedState(5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::FabricateState(wanted, random.Source()));
  }
}
BENCHMARK(BM_FabricateState);

}  // namespace

BENCHMARK_MAIN();
