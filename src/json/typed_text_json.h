#pragma once

#include <string_view>

#include "json/json.h"

namespace ww {

// What the password field keeps of typed or pasted UTF-8 text, and whether it refused some:
// {"text": "…", "cut": false}.
TJson FittedFieldToJson(std::string_view input);

// What leaving the password field makes of its text: {"password": "…", "display": "…"}.
TJson FoldedFieldToJson(std::string_view input);

// The bullet field's text as it reads it: {"text": "12", "was_empty": false}.
TJson BulletNormalizationToJson(std::string_view text);

}  // namespace ww
