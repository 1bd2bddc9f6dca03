#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "finder/search.h"
#include "json/json.h"
#include "rules/catalogue.h"

namespace ww {

// A search as the page asks for it: the pattern as typed and a filter
// {"flags": {"KEY_GOEMON": true, ...}, "bullet": n or null, "anywhere": bool}. With
// "anywhere" the pattern is a word to find at any position; else a pattern shorter than 14
// letters is read from the first letter. Its lines and notes are worded in `language`.
struct TSearchRequest {
  bool Ok = false;
  std::vector<std::string> Lines;  // UTF-8: why the search cannot run
  std::vector<std::string> Notes;  // UTF-8: how the pattern was read
  TSearchQuery Query;
  // For a word anywhere: the position (from 1) its first letter takes in each of the query's
  // placements, and its length, so that a match can show where the word sits in it.
  std::vector<int> WordStarts;
  int WordLength = 0;
};

TSearchRequest ReadSearchRequest(std::string_view pattern, std::string_view filterJson,
                                 TLanguage language = TLanguage::Japanese);

// {"ok", "lines", "notes", "count"}: the exact number of matches of a request.
TJson SearchCountToJson(std::string_view pattern, std::string_view filterJson,
                        TLanguage language = TLanguage::Japanese);

// {"ok", "lines", "notes", "matches"}: the matches from number `offset` on (0 is the first), at
// most `limit` of them, each a search record with its state summary, its lines worded in
// `language`, and its display text in "display_parts" ({"text", "word"}), where a word found
// anywhere is the part marked "word": true.
TJson SearchPageToJson(std::string_view pattern, std::string_view filterJson, std::int64_t offset,
                       std::int64_t limit, TLanguage language = TLanguage::Japanese);

}  // namespace ww
