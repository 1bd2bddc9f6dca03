/*
 * Sums up a listing in one closing record.
 */
#include "json/listing_totals_json.h"

namespace ww {

TJson ListingTotalsToJson(std::uint64_t matches, std::uint64_t listed, std::uint64_t limit) {
  // Rounds up to whole pages: 45 matches at a limit of 20 give 64 / 20 = 3. No matches give 0
  // pages, and limit 0 otherwise gives 1.
  const std::uint64_t pages =
      limit == 0 || matches == 0 ? (matches == 0 ? 0 : 1) : (matches + limit - 1) / limit;
  return TJson{{"totals", TJsonObject(5)
                              .Add("matches", matches)
                              .Add("listed", listed)
                              .Add("limit", limit)
                              .Add("pages", pages)
                              .Add("cut", listed < matches)
                              .Take()}};
}

}  // namespace ww
