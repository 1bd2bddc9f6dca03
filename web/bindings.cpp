// The page's door into the core. Every call takes and returns UTF-8 text, most of it the same
// JSON records that `wwpass --json` prints, so the page and the command line cannot drift apart.
// The calls are plain C functions rather than a binding library's: text in and text out needs
// no more, and the page then loads and starts a much smaller script (web/js/core.js wraps them).
// Each call is one line into src/json, where the records are built and tested natively.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <emscripten/emscripten.h>
#include <string>

#include "answer.h"
#include "codec/fabrication.h"
#include "json/analysis_json.h"
#include "json/explain_json.h"
#include "json/fabrication_json.h"
#include "json/field_json.h"
#include "json/flag_table_json.h"
#include "json/form_limits_json.h"
#include "json/json.h"
#include "json/marks_json.h"
#include "json/notebook_json.h"
#include "json/notebook_rows_json.h"
#include "json/notebook_store_json.h"
#include "json/repair_json.h"
#include "json/search_request.h"
#include "json/state_json.h"
#include "json/typed_text_json.h"
#include "json/word_text.h"
#include "rules/default_state.h"

namespace {

// Seeded from the time as the window seeds its generator.
ww::TRandomGenerator& Random() {
  // Built at the first call and kept while the module lives, so later draws carry the sequence on.
  // A generator built anew for each call would get the same seed throughout one second and start
  // over each time. For the same reason a reference is returned: drawing from a copy would leave
  // this one where it was.
  static ww::TRandomGenerator random(static_cast<std::uint32_t>(std::time(nullptr)));
  return random;
}

}  // namespace

using ww::web::Answer;

// Each text comes as its UTF-8 bytes and their count, so that a NUL in it is read like any
// other character.
extern "C" {

// The C linkage keeps this name unmangled and the macro keeps the function exported, so a rename
// here must be matched by the script that calls it. Answer takes either a finished text or a
// TJson, which it writes out first. The answer returns without a count, unlike the texts that come
// in, so its end is the terminating NUL. The pointer leads into Answer's own string, and the
// caller must not free it.
EMSCRIPTEN_KEEPALIVE const char* ww_flagTable() {
  return Answer(ww::FlagTableToJson());
}
EMSCRIPTEN_KEEPALIVE const char* ww_formLimits() {
  return Answer(ww::FormLimitsToJson());
}
EMSCRIPTEN_KEEPALIVE const char* ww_defaultState() {
  return Answer(ww::StateToJson(ww::DefaultState()));
}
// The count is in bytes, not characters: "é" in its usual single-character form counts as 2. The
// braces join pointer and count into one argument, so the input needs no terminating NUL.
EMSCRIPTEN_KEEPALIVE const char* ww_fold(const char* input, std::size_t inputSize) {
  return Answer(ww::FoldedFieldToJson({input, inputSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_fitField(const char* input, std::size_t inputSize) {
  return Answer(ww::FittedFieldToJson({input, inputSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_normalizeBullet(const char* text, std::size_t textSize) {
  return Answer(ww::BulletNormalizationToJson({text, textSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_shownMarks(const char* marks, std::size_t marksSize) {
  return Answer(ww::ShownMarksOfTextToJson({marks, marksSize}));
}
// The language comes with the call and is not remembered here, so the page can switch languages
// between two calls without telling the core. In each call that takes a language, its pointer and
// count come last.
EMSCRIPTEN_KEEPALIVE const char* ww_analyze(const char* input, std::size_t inputSize,
                                            const char* language, std::size_t languageSize) {
  return Answer(ww::AnalysisOfTextToJson({input, inputSize},
                                         ww::PageLanguageOfCode({language, languageSize})));
}
EMSCRIPTEN_KEEPALIVE const char* ww_fieldReading(const char* input, std::size_t inputSize,
                                                 const char* language, std::size_t languageSize) {
  return Answer(
      ww::FieldReadingText({input, inputSize}, ww::PageLanguageOfCode({language, languageSize})));
}
EMSCRIPTEN_KEEPALIVE const char* ww_alphabets() {
  return Answer(ww::AlphabetsToJson());
}
// Takes the same arguments as ww_analyze but answers through the same string. A page that wants
// both has to copy the analysis out before asking for this.
EMSCRIPTEN_KEEPALIVE const char* ww_explain(const char* input, std::size_t inputSize,
                                            const char* language, std::size_t languageSize) {
  return Answer(ww::ExplainOfTextToJson({input, inputSize},
                                        ww::PageLanguageOfCode({language, languageSize})));
}
// The passwords arrive as one text, and splitting it into rows is left to NotebookRowsToJson.
EMSCRIPTEN_KEEPALIVE const char* ww_notebookRows(const char* passwords, std::size_t passwordsSize,
                                                 const char* language, std::size_t languageSize) {
  return Answer(ww::NotebookRowsToJson({passwords, passwordsSize},
                                       ww::PageLanguageOfCode({language, languageSize})));
}
EMSCRIPTEN_KEEPALIVE const char* ww_notebookLimits() {
  return Answer(ww::NotebookLimitsToJson());
}
EMSCRIPTEN_KEEPALIVE const char* ww_planNotebookImport(const char* bytes, std::size_t bytesSize,
                                                       const char* known, std::size_t knownSize,
                                                       const char* language,
                                                       std::size_t languageSize) {
  // Works in two steps: the plan is made from the imported bytes and what is already known, and
  // only then turned into JSON. The language goes to the second step alone, so it can change how
  // the plan is told but not the plan. Both texts have the same type, so swapping them would still
  // compile.
  return Answer(
      ww::NotebookImportToJson(ww::PlanNotebookImport({bytes, bytesSize}, {known, knownSize}),
                               ww::PageLanguageOfCode({language, languageSize})));
}
// No notebook is held on this side: the page sends the known entries along with the password and
// label to be looked up. The three pairs share their types, so only their order tells them apart.
EMSCRIPTEN_KEEPALIVE const char* ww_notebookHolds(const char* known, std::size_t knownSize,
                                                  const char* password, std::size_t passwordSize,
                                                  const char* label, std::size_t labelSize) {
  return Answer(
      ww::NotebookHoldsToJson({known, knownSize}, {password, passwordSize}, {label, labelSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_checkStoredNotebook(const char* entries,
                                                        std::size_t entriesSize) {
  return Answer(ww::StoredNotebookCheckToJson({entries, entriesSize}));
}
// The one call that uses Random(). The source of randomness is handed in as an argument, so the
// function behind this call can also be run natively with a source of the caller's choosing. The
// state travels with each call as text and is not kept here between calls.
EMSCRIPTEN_KEEPALIVE const char* ww_fabricate(const char* state, std::size_t stateSize,
                                              const char* language, std::size_t languageSize) {
  return Answer(ww::FabricationOfStateTextToJson({state, stateSize}, Random().Source(),
                                                 ww::PageLanguageOfCode({language, languageSize})));
}
// Both numbers go on as they come, with no clamping here, so a changed bound in the core needs no
// change in this call. They are neighbouring ints, and the compiler would not notice them swapped.
EMSCRIPTEN_KEEPALIVE const char* ww_repair(const char* input, std::size_t inputSize, int maxEdits,
                                           int limit, const char* language,
                                           std::size_t languageSize) {
  return Answer(ww::RepairListingToJson({input, inputSize}, maxEdits, limit,
                                        ww::PageLanguageOfCode({language, languageSize})));
}
// Counting and paging are separate calls that share no memory of a search. The page has to send
// the same pattern and filter to both, or the count will not belong to the pages shown.
EMSCRIPTEN_KEEPALIVE const char* ww_searchCount(const char* pattern, std::size_t patternSize,
                                                const char* filter, std::size_t filterSize,
                                                const char* language, std::size_t languageSize) {
  return Answer(ww::SearchCountToJson({pattern, patternSize}, {filter, filterSize},
                                      ww::PageLanguageOfCode({language, languageSize})));
}
// Adds only offset and limit to the arguments of ww_searchCount. Because the whole request is
// repeated for each page, pages can be asked for in any order, without a cursor to open or close.
EMSCRIPTEN_KEEPALIVE const char* ww_searchPage(const char* pattern, std::size_t patternSize,
                                               const char* filter, std::size_t filterSize,
                                               int offset, int limit, const char* language,
                                               std::size_t languageSize) {
  return Answer(ww::SearchPageToJson({pattern, patternSize}, {filter, filterSize}, offset, limit,
                                     ww::PageLanguageOfCode({language, languageSize})));
}

}  // extern "C"
