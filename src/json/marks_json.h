#pragma once

#include <string_view>

#include "json/json.h"
#include "json/json_text.h"
#include "rules/highlight_target.h"

namespace ww {

// {"Password": "Error", "PARTY_KONAMIMAN": "Warning", ...}: only the targets that carry a mark,
// in target order.
TJson MarksToJson(const THighlightMarks& marks);
void WriteMarks(TJsonText& json, const THighlightMarks& marks);
// The marks such an object names; anything else in it counts as no mark.
THighlightMarks MarksFromJson(const TJson& json);

// The colour each target shows, as the window colours its controls (a key box without a mark of
// its own shows its group's), in the form of MarksToJson.
TJson ShownMarksToJson(const THighlightMarks& marks);
void WriteShownMarks(TJsonText& json, const THighlightMarks& marks);
// The same for the marks of a record as text; a text that is no JSON object shows nothing.
TJson ShownMarksOfTextToJson(std::string_view marksJson);

}  // namespace ww
