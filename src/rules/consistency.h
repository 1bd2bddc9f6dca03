#pragma once

#include <string>
#include <vector>

#include "codec/password_data.h"
#include "rules/highlight_target.h"

namespace ww {

struct TConsistencyReport {
  std::vector<std::string> Lines;  // UTF-8, all "（エラー）" lines before all "（警告）" lines
  bool HasError = false;
  THighlightMarks Marks{};

  THighlightLevel Mark(THighlightTarget t) const { return Marks[static_cast<std::size_t>(t)]; }
};

// The findings about a decoded password: `score` is the analysis score; the nearest copies are
// read only when it is ScoreNone.
TConsistencyReport CheckConsistency(const TPasswordData& content, int score, int nearCheckSumA,
                                    int nearCheckSumB);
// The findings about a state to be fabricated, which always fits its own checksum.
TConsistencyReport CheckConsistency(const TPasswordData& content);

}  // namespace ww
