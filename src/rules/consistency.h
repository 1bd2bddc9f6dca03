#pragma once

#include <string>
#include <vector>

#include "codec/password_data.h"
#include "rules/finding.h"
#include "rules/highlight_target.h"

namespace ww {

struct TConsistencyReport {
  std::vector<TFinding> Findings;  // all errors before all warnings
  std::vector<std::string> Lines;  // each finding's Japanese line, UTF-8, as the window lists it
  bool HasError = false;
  THighlightMarks Marks{};

  THighlightLevel Mark(THighlightTarget t) const { return Marks[static_cast<std::size_t>(t)]; }
};

// Adds a finding with its line and its marks; a warning never takes back the red of an error.
void AddFinding(TConsistencyReport& report, TFinding finding);

// The findings about a decoded password: `score` is the analysis score; the nearest copies are
// read only when it is ScoreNone.
TConsistencyReport CheckConsistency(const TPasswordData& content, int score, int nearCheckSumA,
                                    int nearCheckSumB);
// The findings about a state to be fabricated, which always fits its own checksum.
TConsistencyReport CheckConsistency(const TPasswordData& content);

}  // namespace ww
