#pragma once

#include <string_view>

#include "codec/password_data.h"
#include "finder/repair.h"
#include "json/json.h"
#include "rules/catalogue.h"

namespace ww {

// The members password, display, encryption, cost, edits (kind, position, from, to, cost,
// reason), changed (positions 1..14), state, lines, findings, has_error.
TJson RepairCandidateToJson(const TRepairCandidate& candidate,
                            TLanguage language = TLanguage::Japanese);
// What a fix changes of the state the typed letters decode to, in the window's order of the
// boxes and then the bullets: [{"key": "BULLET", "from": 235, "to": 747, "text": "弾丸 235 → 747"},
// {"key": "PARTY_FUMA", "from": false, "to": true, "text": "＋仲間[フウマ]"}].
TJson StateChangesToJson(const TPasswordData& typed, const TPasswordData& fixed,
                         TLanguage language = TLanguage::Japanese);
// The candidates for typed text as `wwpass repair` lists them, at most `limit` (all for 0 or
// less), each with its state in a line ("summary", and "short_summary" as the verdict's line
// gives it) and what it changes of the state the typed letters decode to ("changes", null when
// they decode to none):
// {"total": 3, "fits": false, "note": "…", "candidates": [...]}.
TJson RepairListingToJson(std::string_view input, int maxEdits, int limit,
                          TLanguage language = TLanguage::Japanese);

}  // namespace ww
