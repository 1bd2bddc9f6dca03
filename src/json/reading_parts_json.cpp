/*
 * Turns the parts of a password reading into JSON values: the likeliest letters of each position,
 * the corners, and a candidate with the positions it changed. The functions only read what they
 * are given and keep no state. Scores are natural logarithms, ranked as they are and written as
 * probabilities through exp.
 */
#include "json/reading_parts_json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "codec/letters.h"

namespace ww {

// Works from the trail byte alone, so each letter must be a pair led by 83; a lone last byte is
// dropped. 83 41 gives 0x30A1 + 0x41 - 0x40 = U+30A2, written as E3 82 A2.
std::string KatakanaText(std::string_view sjisLetters) {
  std::string out;
  for (std::size_t at = 0; at + 1 < sjisLetters.size(); at += 2) {
    const auto trail = static_cast<unsigned char>(sjisLetters[at + 1]);
    // 83 7F is no letter; the trail bytes after it stand one higher.
    const unsigned code = 0x30A1U + trail - 0x40U - (trail > 0x7FU ? 1U : 0U);
    out += static_cast<char>(0xE0U | (code >> 12U));
    out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (code & 0x3FU));
  }
  return out;
}

// Coordinates are not rounded: the point (10, 20) at scale 1.5 gives [15, 30], and fractions stay.
TJson QuadToJson(const TQuad& quad, double scale) {
  TJson out = TJson::array();
  for (const TPoint& point : quad) {
    out.push_back(TJson::array({point.X * scale, point.Y * scale}));
  }
  return out;
}

TJson ReadLettersToJson(const TPasswordReading& reading) {
  TJson letters = TJson::array();
  const TReadCandidate* first = reading.Candidates.empty() ? nullptr : &reading.Candidates.front();
  for (int position = 1; position <= PasswordLength; ++position) {
    const auto& scores = reading.Scores[static_cast<std::size_t>(position - 1)];
    std::array<TLetterValue, 32> order{};
    std::iota(order.begin(), order.end(), TLetterValue{0});
    // The values start in rising order and the sort is stable, so letters with equal scores stay
    // ordered by value and the output is repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&scores](TLetterValue a, TLetterValue b) { return scores[a] > scores[b]; });
    TJson choices = TJson::array();
    for (std::size_t i = 0; i < ReadLetterChoices; ++i) {
      choices.push_back(TJsonObject(2)
                            .Add("letter", KatakanaText(AlphabetOf(position).Letters[order[i]]))
                            .Add("probability", std::exp(static_cast<double>(scores[order[i]])))
                            .Take());
    }
    // Without a candidate the threshold alone decides. A likeliest letter that the first candidate
    // replaced is not sure, whatever its probability.
    const bool kept = first == nullptr || !first->Changed[static_cast<std::size_t>(position - 1)];
    const bool sure =
        kept && std::exp(static_cast<double>(scores[order[0]])) >= SureLetterProbability;
    letters.push_back(TJsonObject(3)
                          .Add("position", position)
                          .Add("sure", sure)
                          .Add("choices", std::move(choices))
                          .Take());
  }
  return letters;
}

TJson ChangedPositionsToJson(const TReadCandidate& candidate) {
  TJson changed = TJson::array();
  for (int position = 1; position <= PasswordLength; ++position) {
    // Positions count from 1 and the array from 0: Changed[2] set gives position 3.
    if (candidate.Changed[static_cast<std::size_t>(position - 1)]) {
      changed.push_back(position);
    }
  }
  return changed;
}

TJson ReadCandidateToJson(const TReadCandidate& candidate) {
  return TJsonObject(6)
      .Add("password", KatakanaText(CodeToLetters(candidate.Code).View()))
      .Add("sure", candidate.Sure)
      .Add("confidence", candidate.Confidence)
      .Add("changed", ChangedPositionsToJson(candidate))
      .Add("encryption", candidate.Encryption)
      .Add("has_error", candidate.Report.HasError)
      .Take();
}

}  // namespace ww
