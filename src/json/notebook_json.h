#pragma once

#include <cstddef>

#include "entry/notebook_text.h"
#include "json/json.h"
#include "rules/catalogue.h"

namespace ww {

// How many of a file's bad lines a record spells out: enough for a player to see what is wrong
// with the file; the count says how many there are in all.
inline constexpr std::size_t NotebookBadLinesShown = 5;

// What a notebook file holds, as the page shows it before anything is added:
// {"readable": true, "refusal": null, "encoding": "shift_jis",
//  "entries": [{"password": "…", "label": "…", "saved_at": "…Z"}, ...],
//  "bad_line_count": 12, "bad_lines": [{"number": 3, "fault": "password", "text": "3行目: …"}]}
// A file that is no notebook carries only its refusal: no entry and no line of it is offered.
// The texts are in `language`, the Japanese ones those of the notebook's reader.
TJson NotebookFileToJson(const TNotebookFile& file, TLanguage language = TLanguage::Japanese);

// The limits a notebook entry keeps, for the forms that edit one: {"label_max_chars": 100}.
TJson NotebookLimitsToJson();

}  // namespace ww
