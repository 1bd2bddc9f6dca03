#pragma once

#include "json/json.h"

namespace ww {

// The group boxes in the window's order, each with its name, caption, column ("state", or
// "ships" for the two ships' boxes set beside the numbers) and check boxes:
// [{"name": "Key", "caption": "鍵", "column": "state",
//   "flags": [{"key": "KEY_GOEMON", "caption": "…"}, ...]}, ...]
TJson FlagTableToJson();

}  // namespace ww
