#pragma once

#include <string_view>

#include "json/json.h"
#include "rules/catalogue.h"

namespace ww {

// What the notebook shows of each of its passwords (one a line, UTF-8), worked out afresh each
// time so that nothing stored can go stale: [{"display": "…", "summary": "…" or null when
// nothing could be decoded, "errors": 0, "warnings": 1}, ...]. A text ending in a line feed has
// no empty row after it.
// The short summary of the state a password decodes to, or null when it decodes to none.
TJson NotebookSummaryToJson(std::string_view password, TLanguage language);

TJson NotebookRowsToJson(std::string_view passwords, TLanguage language = TLanguage::Japanese);

}  // namespace ww
