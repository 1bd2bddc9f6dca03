#pragma once

#include "cli/json.h"
#include "rules/highlight_target.h"

namespace ww {

// {"Password": "Error", "PARTY_KONAMIMAN": "Warning", ...}: only the targets that carry a mark,
// in target order.
TJson MarksToJson(const THighlightMarks& marks);

}  // namespace ww
