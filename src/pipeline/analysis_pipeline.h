#pragma once

#include <optional>
#include <string>

#include "codec/analysis.h"
#include "codec/letters.h"
#include "codec/password_data.h"
#include "rules/consistency.h"

namespace ww {

// What an analysis decodes once the letters have passed the input checks.
struct TDecodedPassword {
  TAnalysisResult Result;
  TPasswordData State;       // ENCRYPTION is Result.Encryption
  std::string CheckSumText;  // UTF-8, as the checksum field shows it
};

// Everything one analysis of a password yields, for every front end to show.
struct TPasswordAnalysis {
  std::string Password;  // the folded text analysed, Shift_JIS, every letter
  TPasswordCode Code{};  // the letter values found, when the letters passed or could not be split
  bool Ok = false;       // the letters passed the input checks
  bool SeparationFailed = false;
  std::optional<TDecodedPassword> Decoded;  // only when Ok
  // The input errors (the password marked as an error), or the findings about the decoded state.
  TConsistencyReport Report;
};

// The analysis of a folded password text (Shift_JIS letters and "？", as FoldPasswordInput or
// NormalizePassword leave it): input checks, choice of the encryption number, decoding, the
// checksum text and the consistency report with the analysis score.
TPasswordAnalysis AnalyzePassword(std::string foldedSjis);

}  // namespace ww
