#pragma once

#include "codec/password_data.h"
#include "json/json.h"
#include "json/json_text.h"

namespace ww {

// {"KEY_GOEMON": false, ..., "UNKNOWN_3": false, "BULLET": 0, "ENCRYPTION": 1}: the 36 flags by
// their settings keys in record order, then the two numbers.
TJson StateToJson(const TPasswordData& state);
void WriteState(TJsonText& json, const TPasswordData& state);

// The inverse. Keys are matched ignoring case; a missing member keeps its default (flag clear,
// BULLET 0, ENCRYPTION 0 = random). Throws std::invalid_argument naming the member for an
// unknown key, a wrong type, a BULLET outside the signed 32-bit range or an ENCRYPTION outside
// -1..EncryptionCount.
TPasswordData StateFromJson(const TJson& json);

}  // namespace ww
