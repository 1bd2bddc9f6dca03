#pragma once

#include <cstdint>

#include "json/json.h"

namespace ww {

// The last record of a listing: {"totals": {"matches", "listed", "limit", "pages", "cut"}}.
// `limit` 0 lists everything; "pages" counts pages of `limit` records (1 when everything fits
// on one), so a script can tell how far the listing went without parsing the text's note.
TJson ListingTotalsToJson(std::uint64_t matches, std::uint64_t listed, std::uint64_t limit);

}  // namespace ww
