// The two directions of the codec as the window runs them: one analysis of a typed
// 14-letter password, and one fabrication with the encryption number chosen.

#include <string>

#include <benchmark/benchmark.h>

#include "codec/analysis.h"
#include "codec/fabrication.h"
#include "codec/layout.h"

namespace {

ww::TPasswordData SampleState(int encryption) {
  ww::TPasswordData data;
  for (std::size_t i = 0; i < ww::FlagCount; i += 3) {
    data.Flags[i] = true;
  }
  data[ww::TFlag::PARTY_KONAMIMAN] = false;
  data.BULLET = 999;
  data.ENCRYPTION = encryption;
  return data;
}

void BM_Analysis(benchmark::State& state) {
  const int encryption = static_cast<int>(state.range(0));
  const ww::TRandom15 random = [] { return 0; };
  const std::string text(
      ww::FabricatePassword(SampleState(encryption), random).PasswordText.View());
  for (auto _ : state) {
    const ww::TTextCheck check = ww::CheckPasswordText(text);
    const ww::TAnalysisResult result = ww::ChooseVariant(check.Code);
    ww::TPasswordData decoded = ww::DecodePassword(check.Code, result.Encryption);
    std::string checkSum = ww::CheckSumText(result);
    benchmark::DoNotOptimize(decoded);
    benchmark::DoNotOptimize(checkSum);
  }
}
// Encryption number 4 is scored last, so it is the slowest valid password to analyse.
BENCHMARK(BM_Analysis)->Arg(1)->Arg(4);

void BM_Fabrication(benchmark::State& state) {
  const ww::TPasswordData data = SampleState(static_cast<int>(state.range(0)));
  const ww::TRandom15 random = [] { return 0; };
  for (auto _ : state) {
    ww::TFabrication made = ww::FabricatePassword(data, random);
    benchmark::DoNotOptimize(made);
  }
}
BENCHMARK(BM_Fabrication)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
