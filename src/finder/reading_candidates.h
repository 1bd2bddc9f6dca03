#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "codec/letters.h"
#include "codec/password_data.h"
#include "rules/consistency.h"

namespace ww {

// What a reader of pictures makes of each position: for every letter value 0..31 of the
// position's alphabet, the natural logarithm of its probability (the 32 add up to 1).
using TPositionScores = std::array<std::array<float, 32>, PasswordLength>;

struct TReadCandidate {
  TPasswordCode Code{};
  int Encryption = 0;
  double LogLikelihood = 0;  // the sum of the positions' log-probabilities of its letters
  double Confidence = 0;     // its share of the likelihood of all fitting passwords, 0..1
  bool Sure = false;         // only the first candidate can be, when its margin says so
  std::array<bool, PasswordLength> Changed{};  // positions not holding the reader's first choice
  TPasswordData State;                         // decoded, ENCRYPTION = Encryption
  TConsistencyReport Report;                   // the checks with score 0
};

// The passwords that score 0 which the scores make likeliest, at most `limit`: without error
// lines before with (as repair ranks), then by likelihood.
std::vector<TReadCandidate> ReadingCandidates(const TPositionScores& scores, std::size_t limit);

}  // namespace ww
