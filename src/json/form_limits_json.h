#pragma once

#include "json/json.h"

namespace ww {

// What a front end's forms offer and take, for a page that builds them from the core rather
// than repeat it:
// {"encryption_items": [{"value": 0, "caption": "ランダム"}, {"value": 1, "caption": "1"}, ...],
//  "bullet_field": {"max_length": 4, "default": "0"},
//  "bullet_filter": {"min": 0, "max": 1023, "max_length": 4},
//  "real_time_fabrication": true, "search_page_size": 20,
//  "password": {"letters": 14, "field_bytes": 64}}
TJson FormLimitsToJson();

}  // namespace ww
