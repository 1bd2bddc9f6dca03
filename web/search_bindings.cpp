// The door of the page's search: a module of its own (wwsearch.wasm), which the page loads only
// when a player searches, in a worker, so that a first visit carries none of it and a long count
// never holds the page up. It is compiled for speed where the page's core is compiled for size:
// counting is where the page waits. As in bindings.cpp, every call takes text and answers JSON
// text, one line into src/json, where the records are built and tested natively.
#include <cstddef>
#include <emscripten/emscripten.h>

#include "answer.h"
#include "json/search_request.h"
#include "json/word_text.h"

using ww::web::Answer;

// Each text comes as its UTF-8 bytes and their count; the language as its code.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ww_searchCount(const char* pattern, std::size_t patternSize,
                                                const char* filter, std::size_t filterSize,
                                                const char* language, std::size_t languageSize) {
  return Answer(ww::SearchCountToJson({pattern, patternSize}, {filter, filterSize},
                                      ww::PageLanguageOfCode({language, languageSize})));
}
EMSCRIPTEN_KEEPALIVE const char* ww_searchPage(const char* pattern, std::size_t patternSize,
                                               const char* filter, std::size_t filterSize,
                                               int offset, int limit, const char* language,
                                               std::size_t languageSize) {
  return Answer(ww::SearchPageToJson({pattern, patternSize}, {filter, filterSize}, offset, limit,
                                     ww::PageLanguageOfCode({language, languageSize})));
}

}  // extern "C"
