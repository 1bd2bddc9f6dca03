#pragma once

#include "json/json.h"

namespace ww {

// Every text the page's scripts show a person, in each language the catalogue speaks, keyed as
// the catalogue keys them: the page's own words ("page."), the group names ("group."), the
// boxes' names ("box." and the flag's key) and the line prefix of each level ("level." and its
// name): {"ja": {"page.password": "パスワード", "box.KEY_GOEMON": "…", ...}, "en": {...}}.
// wwpass's words and those the core words for the page itself stay out. The page asks for this
// record when it is built, so that the core it ships need not carry the words only its scripts
// show.
TJson CatalogueToJson();

}  // namespace ww
