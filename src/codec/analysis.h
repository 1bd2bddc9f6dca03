#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec/letters.h"

namespace ww {

inline constexpr std::int16_t ScoreFits = 0;
inline constexpr std::int16_t ScoreCopiesDiffer = -1;
inline constexpr std::int16_t ScoreReference = -2;
inline constexpr std::int16_t ScoreHeldKeys = -3;
inline constexpr std::int16_t ScoreNone = 32767;
inline constexpr int NoNearEncryption = 32767;

struct TTextCheck {
  std::vector<std::string> Lines;  // input error lines in the order found, UTF-8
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
  int NearDistance = NoNearEncryption;
  int ComputedCheckSum = 0;
  int StoredCheckSum = 0;
};

TTextCheck CheckPasswordText(std::string_view text);
TVariantScore ScoreVariant(const TPasswordCode& code, int encryption);
TAnalysisResult ChooseVariant(const TPasswordCode& code);
// What the checksum field shows after an analysis, UTF-8.
std::string CheckSumText(const TAnalysisResult& result);

}  // namespace ww
