#pragma once

#include <string_view>

#include "finder/repair.h"
#include "json/json.h"
#include "rules/catalogue.h"

namespace ww {

// The members password, display, encryption, cost, edits (kind, position, from, to, cost,
// reason), changed (positions 1..14), state, lines, findings, has_error.
TJson RepairCandidateToJson(const TRepairCandidate& candidate,
                            TLanguage language = TLanguage::Japanese);
// The candidates for typed text as `wwpass repair` lists them, at most `limit` (all for 0 or
// less), each with its state in a line ("summary"):
// {"total": 3, "fits": false, "note": "…", "candidates": [...]}.
TJson RepairListingToJson(std::string_view input, int maxEdits, int limit,
                          TLanguage language = TLanguage::Japanese);

}  // namespace ww
