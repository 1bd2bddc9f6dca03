#pragma once

#include "finder/repair.h"
#include "json/json.h"

namespace ww {

// The members password, display, encryption, cost, edits (kind, position, from, to, cost,
// reason), changed (positions 1..14), state, lines, findings, has_error.
TJson RepairCandidateToJson(const TRepairCandidate& candidate);

}  // namespace ww
