/*
 * Runs the password repair and turns its result into what the front ends show: a trimmed list, and
 * sentences for edits, cut lists and empty results. ListRepairs builds the TRepairListing, and
 * RepairCutNote later compares that listing's Total with the candidates kept, so the two must not
 * be changed apart. RepairEditText words a single edit and goes through ConfusionReason for its
 * reason. The sentences are filled in from the catalogue by key, with Shift_JIS letters converted
 * to UTF-8 first.
 */
#include "finder/repair_listing.h"

#include "entry/sjis.h"

namespace ww {

TRepairListing ListRepairs(std::string_view folded, int maxEdits, std::size_t limit,
                           bool nearOnesToo) {
  TRepairListing listing;
  listing.Candidates = RepairPassword(folded, maxEdits);
  // A fitting text comes first in the repair's order, so the front candidate alone decides this;
  // the emptiness test must precede front().
  listing.Fits = !listing.Candidates.empty() && listing.Candidates.front().Edits.empty();
  if (listing.Fits && !nearOnesToo) {
    listing.Candidates.resize(1);
  }
  // Counted after the near ones are dropped but before the limit cuts: 12 found with a limit of 10
  // gives Total 12 and 10 candidates, while a lone fitting password gives 1 and no cut note.
  listing.Total = listing.Candidates.size();
  if (limit > 0 && listing.Candidates.size() > limit) {
    listing.Candidates.resize(limit);
  }
  return listing;
}

std::string_view ConfusionReason(std::string_view japaneseReason, TLanguage language) {
  constexpr std::string_view ReasonKeys = "reason.";
  for (const catalogue::TWordTexts& row : catalogue::Words) {
    // The key prefix keeps out other catalogue words that happen to have the same Japanese text.
    if (row.Key.starts_with(ReasonKeys) && row.Japanese == japaneseReason) {
      return language == TLanguage::Japanese ? row.Japanese : row.English;
    }
  }
  // This view points into the caller's text, so it is valid only as long as that text is.
  return japaneseReason;
}

std::string RepairEditText(const TRepairEdit& edit, TLanguage language) {
  const std::string position = std::to_string(edit.Position);
  const std::string from = SjisToUtf8(edit.From);
  const std::string to = SjisToUtf8(edit.To);
  std::string text;
  switch (edit.Kind) {
    case TEditKind::Substitute:
      text =
          Word("repair.substitute", language, {{"position", position}, {"from", from}, {"to", to}});
      break;
    case TEditKind::Swap:
      // For a swap, From and To are the two neighbours in their given order, so joining them both
      // ways gives the pair before and after; at position 4 the text names 4 and 5.
      text = Word("repair.swap", language,
                  {{"position", position},
                   {"next", std::to_string(edit.Position + 1)},
                   {"from", from + to},
                   {"to", to + from}});
      break;
    case TEditKind::Insert:
      text = Word("repair.insert", language, {{"position", position}, {"to", to}});
      break;
    case TEditKind::Delete:
      text = Word("repair.delete", language, {{"position", position}, {"from", from}});
      break;
  }
  if (!edit.Reason.empty()) {
    text += Word("repair.reason", language,
                 {{"reason", std::string(ConfusionReason(edit.Reason, language))}});
  }
  return text;
}

std::string RepairCutNote(const TRepairListing& listing, TLanguage language) {
  if (listing.Total <= listing.Candidates.size()) {
    return {};
  }
  return Word("listing.cut", language,
              {{"total", std::to_string(listing.Total)},
               {"shown", std::to_string(listing.Candidates.size())}});
}

std::string RepairNothingFound(int maxEdits, TLanguage language) {
  return Word("repair.nothing_found", language, {{"edits", std::to_string(maxEdits)}});
}

}  // namespace ww
