#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ww {

// The lab's one source of chance, for the screens and the trainer alike: xoshiro256** seeded
// by SplitMix64, with its own uniform and normal draws, so that a seed makes the same screen
// and the same weights bit for bit on any standard library (the <random> distributions differ
// between implementations).
class TLabRandom {
 public:
  explicit TLabRandom(std::uint64_t seed) {
    for (std::uint64_t& word : state_) {
      seed += 0x9E3779B97F4A7C15ULL;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
      word = z ^ (z >> 31U);
    }
  }

  std::uint64_t Next() {
    const std::uint64_t result = Rotate(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17U;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotate(state_[3], 45);
    return result;
  }

  // 0 <= value < 1
  double Unit() { return static_cast<double>(Next() >> 11U) * 0x1.0p-53; }
  double Uniform(double low, double high) { return low + (high - low) * Unit(); }
  // 0 <= value < count (count > 0)
  int Below(int count) {
    return static_cast<int>((Next() >> 33U) % static_cast<std::uint64_t>(count));
  }
  // low <= value <= high
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Chance(double probability) { return Unit() < probability; }
  // +1 or -1
  double Sign() { return Chance(0.5) ? 1.0 : -1.0; }
  double Normal() {
    // Box-Muller, one of the pair; the trainer draws few enough for the waste not to matter.
    const double u = 1.0 - Unit();
    const double v = Unit();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
  }
  // A fresh generator for a part of the work, so that adding draws to one part leaves the
  // others as they were.
  TLabRandom Split() { return TLabRandom(Next()); }

 private:
  static std::uint64_t Rotate(std::uint64_t x, int k) {
    return (x << static_cast<unsigned>(k)) | (x >> static_cast<unsigned>(64 - k));
  }
  std::uint64_t state_[4]{};
};

}  // namespace ww
