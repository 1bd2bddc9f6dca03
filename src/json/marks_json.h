#pragma once

#include "json/json.h"
#include "rules/highlight_target.h"

namespace ww {

// {"Password": "Error", "PARTY_KONAMIMAN": "Warning", ...}: only the targets that carry a mark,
// in target order.
TJson MarksToJson(const THighlightMarks& marks);
// The marks such an object names; anything else in it counts as no mark.
THighlightMarks MarksFromJson(const TJson& json);

}  // namespace ww
