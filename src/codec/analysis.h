#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec/letters.h"

namespace ww {

// How well a code fits one encryption number. At most one number can have agreeing checksum
// copies, so a score other than ScoreCopiesDiffer names the number the code was made with:
// 0, -2 and -3 decide at once; a positive score is how far the data checksum lies from the
// stored one (a damaged password that is still decoded with that number).
inline constexpr std::int16_t ScoreFits = 0;           // copies, held keys and checksum agree
inline constexpr std::int16_t ScoreCopiesDiffer = -1;  // the two stored copies disagree
inline constexpr std::int16_t ScoreReference = -2;     // the number's own reference code
inline constexpr std::int16_t ScoreHeldKeys = -3;      // held keys differ from keys + 2 - party
// Of an analysis only: the copies disagree under all four numbers, and the nearest one (the
// number whose copies lie closest together) decodes.
inline constexpr std::int16_t ScoreNone = 32767;

// The nearest number and the distance of its copies while no number has scored
// ScoreCopiesDiffer.
inline constexpr int NoNearEncryption = 32767;
inline constexpr int NoNearDistance = 32767;

// What stops a text from being read as a password; the rules render it for a person.
enum class TInputFaultKind : std::uint8_t {
  TooFewLetters,     // the text ends before the last position
  OutOfRange,        // at Position, a unit outside the position's alphabet
  SeparationFailed,  // every unit in range, yet one of them is no letter
};

struct TInputFault {
  TInputFaultKind Kind = TInputFaultKind::TooFewLetters;
  int Position = 0;  // 1-based, of OutOfRange only

  bool operator==(const TInputFault&) const = default;
};

struct TTextCheck {
  std::vector<TInputFault> Faults;  // in the order found
  bool Ok = false;
  bool SeparationFailed = false;
  TPasswordCode Code{};
};

struct TVariantScore {
  std::int16_t Score = 0;
  std::uint8_t CheckSumA = 0;
  std::uint8_t CheckSumB = 0;
  std::int16_t ComputedCheckSum = 0;
};

struct TAnalysisResult {
  std::int16_t Score = ScoreNone;
  int Encryption = 0;
  int NearCheckSumA = 0;
  int NearCheckSumB = 0;
  int NearEncryption = NoNearEncryption;
  int NearDistance = NoNearDistance;
  int ComputedCheckSum = 0;
  int StoredCheckSum = 0;
};

TTextCheck CheckPasswordText(std::string_view text);
TVariantScore ScoreVariant(const TPasswordCode& code, int encryption);
TAnalysisResult ChooseVariant(const TPasswordCode& code);
// What the checksum field shows after an analysis, UTF-8.
std::string CheckSumText(const TAnalysisResult& result);

}  // namespace ww
