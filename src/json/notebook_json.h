#pragma once

#include <cstddef>
#include <string_view>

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

// What a file adds to the notebook, as the page shows it before anything is added: the record
// of the file with, in place of its entries, those that are new ("entries") and the count of
// those there already ("already"). An entry of a password alone has a null label and time and
// the summary of its state ("summary", null when it decodes to none), which the page names it by.
TJson NotebookImportToJson(const TNotebookImport& plan, TLanguage language = TLanguage::Japanese);

// {"held": true} when the notebook's text `known` holds the password under the label already.
TJson NotebookHoldsToJson(std::string_view known, std::string_view password,
                          std::string_view label);

// The limits a notebook entry keeps, for the forms that edit one: {"label_max_chars": 100}.
TJson NotebookLimitsToJson();

}  // namespace ww
