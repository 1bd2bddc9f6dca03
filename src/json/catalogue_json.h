#pragma once

#include "json/json.h"

namespace ww {

// Every text the page shows a person, in each language the catalogue speaks, keyed as the
// catalogue keys them: the page's own words ("page."), the group names ("group."), the boxes'
// names ("box." and the flag's key) and the line prefix of each level ("level." and its name):
// {"ja": {"page.password": "パスワード", "box.KEY_GOEMON": "…", ...}, "en": {...}}.
// wwpass's own words stay out: the page never shows them.
TJson CatalogueToJson();

}  // namespace ww
