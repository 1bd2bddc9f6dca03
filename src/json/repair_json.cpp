/*
 * Writes the repairs found for a typed password as JSON. The input is folded once, and that same
 * text feeds both the search for repairs and the decoding of what was typed, so each candidate's
 * changes are measured against the letters that were searched. A candidate's own record holds its
 * edits, state and checks; the listing adds the summaries and the changes, which need the wider
 * context.
 */
#include "json/repair_json.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "codec/letters.h"
#include "codec/window_order.h"
#include "entry/sjis.h"
#include "finder/repair_listing.h"
#include "json/findings_json.h"
#include "json/password_text.h"
#include "json/state_json.h"
#include "json/typed_text_json.h"
#include "pipeline/analysis_pipeline.h"
#include "rules/state_summary.h"

namespace ww {
namespace {

// The switch has no default, so a compiler that warns about unhandled enum values points out a
// kind added later. The empty name is reached only by a value outside the four.
std::string_view KindName(TEditKind kind) {
  switch (kind) {
    case TEditKind::Substitute:
      return "substitute";
    case TEditKind::Swap:
      return "swap";
    case TEditKind::Insert:
      return "insert";
    case TEditKind::Delete:
      return "delete";
  }
  return "";
}

// Takes the two values as TJson so that flags, which are booleans, and bullets, which are a
// number, share one record.
TJson StateChange(std::string_view key, TJson from, TJson to, std::string text) {
  return TJsonObject(4)
      .Add("key", key)
      .Add("from", std::move(from))
      .Add("to", std::move(to))
      .Add("text", std::move(text))
      .Take();
}

}  // namespace

TJson StateChangesToJson(const TPasswordData& typed, const TPasswordData& fixed,
                         TLanguage language) {
  TJson changes = TJson::array();
  // Only flags listed in WindowFlagOrder are compared, in that order. Each flag's number is also
  // its index in FlagTable, so the table must keep the order of the enum.
  for (const TFlag flag : WindowFlagOrder) {
    if (typed[flag] == fixed[flag]) {
      continue;
    }
    const TFlagInfo& info = FlagTable[static_cast<std::size_t>(flag)];
    const std::string group(GroupName(info.Group, language));
    const std::string box(BoxName(flag, language));
    // The two values are known to differ here, so the fixed one alone tells the direction: true
    // means gained, false means lost.
    const std::string text =
        fixed[flag] ? Word("state.change.gained", language, {{"group", group}, {"box", box}})
                    : Word("state.change.lost", language, {{"group", group}, {"box", box}});
    changes.push_back(StateChange(info.Key, typed[flag], fixed[flag], text));
  }
  // Comes after the flags, so the bullets are always the last entry.
  if (typed.BULLET != fixed.BULLET) {
    changes.push_back(StateChange(
        "BULLET", typed.BULLET, fixed.BULLET,
        Word("state.change.bullets", language,
             {{"from", std::to_string(typed.BULLET)}, {"to", std::to_string(fixed.BULLET)}})));
  }
  return changes;
}

TJson RepairCandidateToJson(const TRepairCandidate& c, TLanguage language) {
  const std::string password(CodeToLetters(c.Code).View());
  TJson edits = TJson::array();
  for (const TRepairEdit& edit : c.Edits) {
    TJson e = TJson::object();
    e["kind"] = KindName(edit.Kind);
    e["position"] = edit.Position;
    // A side of the edit without a letter becomes null rather than an empty string.
    e["from"] = edit.From.empty() ? TJson() : TJson(SjisToUtf8(edit.From));
    e["to"] = edit.To.empty() ? TJson() : TJson(SjisToUtf8(edit.To));
    e["cost"] = edit.Cost;
    e["reason"] = edit.Reason.empty() ? TJson() : TJson(edit.Reason);
    e["text"] = RepairEditText(edit, language);
    edits.push_back(std::move(e));
  }
  TJson changed = TJson::array();
  for (int p = 1; p <= PasswordLength; ++p) {
    // Changed counts from 0 while positions count from 1: Changed[0] is position 1.
    if (c.Changed[p - 1]) {
      changed.push_back(p);
    }
  }
  TJson json = TJson::object();
  json["password"] = PasswordText(password);
  json["display"] = DisplayText(password);
  json["encryption"] = c.Encryption;
  json["cost"] = c.Cost;
  json["edits"] = std::move(edits);
  json["changed"] = std::move(changed);
  json["state"] = StateToJson(c.State);
  json["lines"] = LinesToJson(c.Report, language);
  json["findings"] = FindingsToJson(c.Report.Findings);
  json["has_error"] = c.Report.HasError;
  // The opposite of "has_error", taken from the same report; the two must stay in step.
  json["fits"] = !c.Report.HasError;
  return json;
}

TJson RepairListingToJson(std::string_view input, int maxEdits, int limit, TLanguage language) {
  const std::string folded = FoldFieldText(input);
  // A negative limit is raised to 0 before the cast, since -1 as a size_t would be the largest
  // number there is.
  const TRepairListing listing =
      ListRepairs(folded, maxEdits, static_cast<std::size_t>(std::max(limit, 0)));
  // Only what a fix changes tells its candidates apart; letters that decode to no state leave
  // nothing to compare, and each candidate then shows its whole state.
  const std::optional<TDecodedPassword> typed =
      listing.Candidates.empty() ? std::nullopt : AnalyzePassword(folded).Decoded;
  TJson list = TJson::array();
  for (const TRepairCandidate& candidate : listing.Candidates) {
    TJson record = RepairCandidateToJson(candidate, language);
    record["summary"] = StateSummary(candidate.State, language);
    record["short_summary"] = ShortStateSummary(candidate.State, language);
    // Null means that the typed letters decode to no state; an empty array means that they do and
    // that the fix changes none of the compared values.
    record["changes"] =
        typed ? StateChangesToJson(typed->State, candidate.State, language) : TJson();
    list.push_back(std::move(record));
  }
  // The total comes from the listing and not from the length of the array. It also picks the note:
  // at 0 the note says that nothing was found within `maxEdits`, otherwise it is made from the
  // listing.
  return TJsonObject(4)
      .Add("total", listing.Total)
      .Add("fits", listing.Fits)
      .Add("note", listing.Total == 0 ? RepairNothingFound(maxEdits, language)
                                      : RepairCutNote(listing, language))
      .Add("candidates", std::move(list))
      .Take();
}

}  // namespace ww
