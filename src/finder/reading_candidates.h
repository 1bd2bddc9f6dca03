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

// What makes the first candidate sure: no error line, at least this share of the likelihood of
// all fitting passwords, and at most this many letters other than the reader's first choice. A
// valid but wrong password shown as sure sends a player off with a wrong state, so the bar is
// set by the benchmark's sure-but-wrong share (bench/reader), not by the share read sure.
inline constexpr double SureConfidence = 0.95;
inline constexpr int SureMostChanged = 2;
// A letter shown without a mark: the reader gives it at least this probability and the first
// candidate keeps it. Below it the player is asked to look at the letter against the screen.
inline constexpr double SureLetterProbability = 0.9;

// A letter's log-probability counts as at least this far below its position's likeliest: a
// reader's scores mean nothing that far out, and the floor keeps every sum of likelihoods
// within the range of a double.
inline constexpr double ScoreFloorBelowBest = 30.0;

// The letters a reader read: at each position the letter value of the highest score.
TPasswordCode FirstChoices(const TPositionScores& scores);

// The passwords that score 0 which the scores make likeliest, at most `limit`: without error
// lines before with (as repair ranks), then by likelihood, then by text. Exact: the likeliest
// fitting passwords come out of the checksum's dynamic programme in order, however many letters
// differ from the first choices, and Confidence divides by the likelihood of every fitting
// password. Error lines are looked for among the likeliest MostReadCandidatesExamined.
inline constexpr std::size_t MostReadCandidatesExamined = 2000;
std::vector<TReadCandidate> ReadingCandidates(const TPositionScores& scores, std::size_t limit);

}  // namespace ww
