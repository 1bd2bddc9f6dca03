#include "finder/repair_listing.h"

#include "entry/sjis.h"

namespace ww {
namespace {

std::string Quoted(std::string_view sjisLetter) {
  return "「" + SjisToUtf8(sjisLetter) + "」";
}

}  // namespace

TRepairListing ListRepairs(std::string_view folded, int maxEdits, std::size_t limit,
                           bool nearOnesToo) {
  TRepairListing listing;
  listing.Candidates = RepairPassword(folded, maxEdits);
  listing.Fits = !listing.Candidates.empty() && listing.Candidates.front().Edits.empty();
  if (listing.Fits && !nearOnesToo) {
    listing.Candidates.resize(1);
  }
  listing.Total = listing.Candidates.size();
  if (limit > 0 && listing.Candidates.size() > limit) {
    listing.Candidates.resize(limit);
  }
  return listing;
}

std::string RepairEditText(const TRepairEdit& edit) {
  const std::string at = std::to_string(edit.Position) + "文字目";
  std::string text;
  switch (edit.Kind) {
    case TEditKind::Substitute:
      text = at + Quoted(edit.From) + "→" + Quoted(edit.To);
      break;
    case TEditKind::Swap:
      text = std::to_string(edit.Position) + "・" + std::to_string(edit.Position + 1) +
             "文字目の入れ替え" + Quoted(edit.From + edit.To) + "→" + Quoted(edit.To + edit.From);
      break;
    case TEditKind::Insert:
      text = at + "に" + Quoted(edit.To) + "を補う（抜け）";
      break;
    case TEditKind::Delete:
      text = "入力の" + at + Quoted(edit.From) + "を除く（余分）";
      break;
  }
  if (!edit.Reason.empty()) {
    text += "（" + std::string(edit.Reason) + "）";
  }
  return text;
}

std::string RepairCutNote(const TRepairListing& listing) {
  if (listing.Total <= listing.Candidates.size()) {
    return {};
  }
  return "全部で " + std::to_string(listing.Total) + " 件のうち、先頭の " +
         std::to_string(listing.Candidates.size()) + " 件です。";
}

std::string RepairNothingFound(int maxEdits) {
  return std::to_string(maxEdits) + " 個以内の修正では、使えるパスワードが見つかりませんでした。";
}

}  // namespace ww
