#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "finder/repair.h"
#include "rules/catalogue.h"

namespace ww {

// The edits a repair tries unless told otherwise, and the most it accepts: beyond three the
// candidates run into thousands and take seconds.
inline constexpr int DefaultRepairEdits = 2;
inline constexpr int MostRepairEdits = 3;

// What every front end lists of a repair.
struct TRepairListing {
  std::vector<TRepairCandidate> Candidates;  // the ones to show, most likely first
  std::size_t Total = 0;                     // how many were found
  bool Fits = false;  // the text is a password as it stands: the first candidate, without edits
};

// Repairs `folded` (as the password field folds it) within `maxEdits` and keeps at most `limit`
// candidates (0 for all). A password that already fits is listed alone, unless `nearOnesToo`
// asks for the candidates around it as well.
TRepairListing ListRepairs(std::string_view folded, int maxEdits, std::size_t limit,
                           bool nearOnesToo = false);

// One edit in words, UTF-8: "4文字目「マ」→「ム」（形が似ている）",
// "letter 4: マ → ム (the strokes point the same way)".
std::string RepairEditText(const TRepairEdit& edit, TLanguage language = TLanguage::Japanese);

// Why two letters are mixed up (an edit's Reason, in the repair's Japanese) in `language`; a
// reason the catalogue lacks is given as it is.
std::string_view ConfusionReason(std::string_view japaneseReason, TLanguage language);

// "全部で 12 件のうち、先頭の 10 件です。" when the listing was cut, else empty.
std::string RepairCutNote(const TRepairListing& listing, TLanguage language = TLanguage::Japanese);

// "2 個以内の修正では、使えるパスワードが見つかりませんでした。"
std::string RepairNothingFound(int maxEdits, TLanguage language = TLanguage::Japanese);

}  // namespace ww
