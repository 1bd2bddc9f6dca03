/*
 * Checks that a text is made of password letters and finds the encryption number its code was made
 * with. CheckPasswordText turns the text into a code, ChooseVariant has ScoreVariant rate that
 * code under each number in turn, and CheckSumText words the outcome. The score links these steps:
 * it ends the search early, picks the number to decode with and selects the form of the checksum
 * text.
 */
#include "codec/analysis.h"

#include <algorithm>
#include <cstdlib>

#include "codec/layout.h"

namespace ww {

namespace {

constexpr std::string_view QuestionMark = "？";

// Bytes compared one by one as unsigned numbers; of a text and its beginning, the
// beginning is less.
bool Less(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) {
      return x < y;
    }
  }
  return a.size() < b.size();
}

bool OutsideRange(std::string_view unit, const TAlphabet& alphabet) {
  return Less(unit, alphabet.First()) || Less(alphabet.Last(), unit);
}

std::string WithQuestionMark(int number) {
  std::string text = std::to_string(number);
  text += QuestionMark;
  return text;
}

bool IsDecisive(std::int16_t score) {
  return score == ScoreFits || score == ScoreReference || score == ScoreHeldKeys;
}

}  // namespace

TTextCheck CheckPasswordText(std::string_view text) {
  TTextCheck check;
  bool inputError = false;
  bool allLetters = true;
  for (int position = 1; position <= PasswordLength; ++position) {
    const std::string_view unit = UnitOf(text, position);
    if (unit.empty()) {
      // Nothing can follow the end of the text, so the search stops; out-of-range faults found
      // earlier stay in the list.
      check.Faults.push_back({TInputFaultKind::TooFewLetters});
      inputError = true;
      break;
    }
    // Converting as we go gives what LettersToCode would once the range test passed. Every
    // letter lies within its alphabet's range, so only a unit that is no letter needs the test.
    const TLetterValue value = LetterValueAt(unit, position);
    check.Code[position - 1] = value;
    if (value != NoLetter) {
      continue;
    }
    allLetters = false;
    const TAlphabet& alphabet = AlphabetOf(position);
    if (OutsideRange(unit, alphabet)) {
      check.Faults.push_back({TInputFaultKind::OutOfRange, position});
      inputError = true;
    }
  }
  if (inputError) {
    // The letters converted so far are dropped, whereas a failed separation below keeps the code,
    // with NoLetter at the positions that are no letters.
    check.Code = {};
    return check;
  }
  if (!allLetters) {
    check.Faults.push_back({TInputFaultKind::SeparationFailed});
    check.SeparationFailed = true;
    return check;
  }
  check.Ok = true;
  return check;
}

TVariantScore ScoreVariant(const TPasswordCode& code, int encryption) {
  const TCodeReading read = ReadCode(code, encryption);
  TVariantScore result{0, read.CheckSumA, read.CheckSumB, read.DataCheckSum};
  // Must come first: a reference code differs from itself in no bit, so it reads as 0 party
  // members against 0 + 2 - 0 and would otherwise score ScoreHeldKeys.
  if (code == ReferenceCode(encryption)) {
    result.Score = ScoreReference;
  } else if (read.CheckSumA != read.CheckSumB) {
    result.Score = ScoreCopiesDiffer;
  } else if (read.PartyMembers != read.Keys + 2 - read.HeldKeys) {
    result.Score = ScoreHeldKeys;
  } else {
    // A data checksum of 70 against a stored 66 scores 4; equal sums score 0, which is ScoreFits.
    result.Score = static_cast<std::int16_t>(std::abs(read.DataCheckSum - read.CheckSumA));
  }
  return result;
}

TAnalysisResult ChooseVariant(const TPasswordCode& code) {
  TAnalysisResult result;
  TVariantScore chosen{};
  std::int16_t best = ScoreNone;
  TVariantScore near{};
  int nearEncryption = NoNearEncryption;
  int nearDistance = NoNearDistance;

  for (int encryption = 1; encryption <= static_cast<int>(ReferenceCodes.size()); ++encryption) {
    const TVariantScore score = ScoreVariant(code, encryption);
    if (IsDecisive(score.Score)) {
      best = score.Score;
      result.Encryption = encryption;
      chosen = score;
      break;
    }
    if (score.Score == ScoreCopiesDiffer) {
      const int distance = std::abs(score.CheckSumA - score.CheckSumB);
      // The strict comparison keeps the lower encryption number when two distances are equal.
      if (distance < nearDistance) {
        near = score;
        nearEncryption = encryption;
        nearDistance = distance;
      }
    } else if (score.Score < best) {
      best = score.Score;
      result.Encryption = encryption;
      chosen = score;
    }
  }
  // Still ScoreNone only when the copies differed under every number, so a nearest one has been
  // recorded by now.
  if (best == ScoreNone) {
    result.Encryption = nearEncryption;
    chosen = near;
  }

  result.Score = best;
  // Filled in even when another number was chosen, from the numbers tried before the search ended.
  if (nearEncryption != NoNearEncryption) {
    result.NearCheckSumA = near.CheckSumA;
    result.NearCheckSumB = near.CheckSumB;
    result.NearEncryption = nearEncryption;
    result.NearDistance = nearDistance;
  }
  result.ComputedCheckSum = chosen.ComputedCheckSum;
  result.StoredCheckSum = chosen.CheckSumA;
  return result;
}

std::string CheckSumText(const TAnalysisResult& result) {
  if (result.Score == ScoreFits) {
    return std::to_string(result.ComputedCheckSum);
  }
  if (result.Score == ScoreNone) {
    return WithQuestionMark(result.NearCheckSumA) + " " + WithQuestionMark(result.NearCheckSumB) +
           " " + WithQuestionMark(result.ComputedCheckSum);
  }
  // A computed 70 and a stored 66 give "70？ 66？"; the reference and held-key scores take this form
  // too.
  return WithQuestionMark(result.ComputedCheckSum) + " " + WithQuestionMark(result.StoredCheckSum);
}

}  // namespace ww
