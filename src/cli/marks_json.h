#pragma once

#include "cli/analysis_pipeline.h"
#include "cli/json.h"

namespace ww {

// {"Password": "Error", "PARTY_KONAMIMAN": "Warning", ...}: only the targets that carry a mark,
// in target order.
TJson MarksToJson(const THighlightMarks& marks);

}  // namespace ww
