// One pass of the consistency checks runs before every fabrication, also on every click
// with real-time fabrication on.
#include <initializer_list>

#include <benchmark/benchmark.h>

#include "codec/analysis.h"
#include "codec/password_data.h"
#include "rules/bullet_text.h"
#include "rules/consistency.h"

namespace {

using ww::TFlag;

ww::TPasswordData State(std::initializer_list<TFlag> flags, int bullet) {
  ww::TPasswordData data;
  for (const TFlag flag : flags) {
    data[flag] = true;
  }
  data.BULLET = bullet;
  return data;
}

void RunPass(benchmark::State& state, const ww::TPasswordData& data, int score) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::CheckConsistency(data, score, 0x81, 0));
  }
}

// Half way through the game: four members with their weapons and keys; nothing to report.
void BM_CheckConsistency_Typical(benchmark::State& state) {
  RunPass(state,
          State({TFlag::KEY_GOEMON, TFlag::KEY_SIMON, TFlag::PARTY_KONAMIMAN,
                 TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON, TFlag::PARTY_SIMON,
                 TFlag::WEAPON_KONAMIMAN, TFlag::WEAPON_GOEMON, TFlag::RICE_BALL, TFlag::MANTLE},
                300),
          ww::ScoreFits);
}
BENCHMARK(BM_CheckConsistency_Typical);

// The start state: nothing ticked gives the two warnings 6a and 6b.
void BM_CheckConsistency_AllClear(benchmark::State& state) {
  RunPass(state, State({}, 0), ww::ScoreFits);
}
BENCHMARK(BM_CheckConsistency_AllClear);

// A garbled password decoded with its nearest encryption number: many lines.
void BM_CheckConsistency_ManyLines(benchmark::State& state) {
  RunPass(state,
          State({TFlag::KEY_FUMA, TFlag::KEY_DELETEOBJECT, TFlag::WEAPON_KONAMIMAN,
                 TFlag::WEAPON_FUMA, TFlag::WEAPON_KONG, TFlag::HOMING_MISSILE, TFlag::LASER},
                2025),
          ww::ScoreNone);
}
BENCHMARK(BM_CheckConsistency_ManyLines);

void BM_NormalizeBulletText(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::NormalizeBulletText(" 0012"));
  }
}
BENCHMARK(BM_NormalizeBulletText);

}  // namespace

BENCHMARK_MAIN();
