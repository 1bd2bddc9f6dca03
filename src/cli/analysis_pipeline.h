#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/analysis.h"
#include "codec/password_data.h"
#include "rules/consistency.h"

namespace ww {

using THighlightMarks = std::array<HighlightLevel, HighlightTargetCount>;

// What an analysis decodes once the letters have passed the input checks.
struct TDecodedPassword {
  TAnalysisResult Result;
  TPasswordData State;       // ENCRYPTION is Result.Encryption
  std::string CheckSumText;  // UTF-8, as the checksum field shows it
};

// Everything one analysis of a password yields, as the window would show it.
struct TPasswordAnalysis {
  std::string Password;  // the folded text analysed, Shift_JIS, every letter
  bool Ok = false;       // the letters passed the input checks
  bool SeparationFailed = false;
  std::optional<TDecodedPassword> Decoded;  // only when Ok
  std::vector<std::string> Lines;           // UTF-8: the input errors, or the consistency lines
  bool HasError = false;
  THighlightMarks Marks{};
};

// The window's analysis of a folded password text (Shift_JIS letters and "？").
TPasswordAnalysis AnalyzePassword(std::string foldedSjis);

}  // namespace ww
