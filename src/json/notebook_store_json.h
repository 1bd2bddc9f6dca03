#pragma once

#include <string_view>

#include "json/json.h"

namespace ww {

// The notebook's entries as the page read them back from the browser's storage (a JSON array of
// {"id", "password", "label", "savedAt"}), checked as a file's lines are, so that no stored value
// can make the page show one entry's password beside another's label or state:
// {"set_aside": [3], "mended": [{"index": 5, "password": "…", "label": "…", "saved_at": "…"}],
//  "new_ids": [0, 7]}
// "set_aside": the values that are no entry (not an object, a field missing or unreadable); the
// page shows them not and keeps them as they are, so that nothing stored is lost. "mended": the
// entries whose fields read otherwise once cleaned (a line end in a password, white space in a
// label, a time in another zone), as they now read. "new_ids": the entries the page gives an id
// of their own, having none, or one an earlier entry has. An entry named nowhere is as it was. A
// text that is no array sets every value aside (there are none).
TJson StoredNotebookCheckToJson(std::string_view entriesJson);

}  // namespace ww
