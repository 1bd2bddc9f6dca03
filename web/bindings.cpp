// The page's door into the core. Every call takes and returns UTF-8 text, most of it the same
// JSON records that `wwpass --json` prints, so the page and the command line cannot drift apart.
// The calls are plain C functions rather than a binding library's: text in and text out needs
// no more, and the page then loads and starts a much smaller script (web/js/core.js wraps them).
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <emscripten/emscripten.h>
#include <string>
#include <utility>

#include "codec/fabrication.h"
#include "codec/password_data.h"
#include "codec/window_order.h"
#include "entry/password_field.h"
#include "entry/sjis.h"
#include "finder/repair_listing.h"
#include "json/analysis_json.h"
#include "json/explain_json.h"
#include "json/fabrication_json.h"
#include "json/field_json.h"
#include "json/json.h"
#include "json/marks_json.h"
#include "json/notebook_json.h"
#include "json/password_text.h"
#include "json/repair_json.h"
#include "json/search_request.h"
#include "json/state_json.h"
#include "pipeline/analysis_pipeline.h"
#include "pipeline/fabrication_pipeline.h"
#include "rules/bullet_text.h"
#include "rules/default_state.h"
#include "rules/highlight_target.h"
#include "rules/state_summary.h"

namespace ww {
namespace {

std::string Dump(const TJson& json) {
  return json.dump(-1, ' ', false, TJson::error_handler_t::replace);
}

// Seeded from the time as the window seeds its generator.
TRandomGenerator& Random() {
  static TRandomGenerator random(static_cast<std::uint32_t>(std::time(nullptr)));
  return random;
}

// The group boxes with their names, captions and state boxes, as the window arranges them.
std::string FlagTableJson() {
  TJson groups = TJson::array();
  for (const TFlagGroup group : WindowGroupOrder) {
    TJson flags = TJson::array();
    for (const TFlag flag : WindowFlagOrder) {
      const TFlagInfo& info = FlagTable[static_cast<std::size_t>(flag)];
      if (info.Group == group) {
        flags.push_back(TJson{{"key", info.Key}, {"caption", info.Caption}});
      }
    }
    const TFlagGroupInfo& row = FlagGroupInfo(group);
    groups.push_back(TJson{{"name", row.Name}, {"caption", row.Caption}, {"flags", flags}});
  }
  return Dump(groups);
}

// The state a first visit shows, as the window's first start does.
std::string DefaultStateJson() {
  return Dump(StateToJson(DefaultState()));
}

// What the password field keeps of typed or pasted text, and whether it refused some.
std::string FitFieldJson(const std::string& input) {
  const std::string_view kept = FitPasswordField(input);
  return Dump(TJson{{"text", kept}, {"cut", kept.size() < input.size()}});
}

// What leaving the password field makes of its text.
std::string FoldJson(const std::string& input) {
  const std::string folded = FoldPasswordInput(input);
  return Dump(TJson{{"password", PasswordText(folded)}, {"display", DisplayText(folded)}});
}

std::string NormalizeBulletJson(const std::string& text) {
  const TBulletNormalization normal = NormalizeBulletText(text);
  return Dump(TJson{{"text", normal.Text}, {"was_empty", normal.WasEmpty}});
}

// The colour each marked target shows, from the marks of a record: {"KeyGroup": "Error", ...}
// with the targets that show nothing left out, as the window colours its controls.
std::string ShownMarksJson(const std::string& marksJson) {
  const THighlightMarks marks = MarksFromJson(TJson::parse(marksJson, nullptr, false));
  THighlightMarks shown{};
  for (std::size_t i = 0; i < HighlightTargetCount; ++i) {
    shown[i] = ShownLevel(marks, static_cast<THighlightTarget>(i));
  }
  return Dump(MarksToJson(shown));
}

std::string AnalyzeJson(const std::string& input) {
  return Dump(AnalysisToJson(input, AnalyzePassword(FoldPasswordInput(input))));
}

// What each letter of the password carries, as `wwpass explain --json` prints it.
std::string ExplainJson(const std::string& input) {
  return Dump(ExplainToJson(input, AnalyzePassword(FoldPasswordInput(input))));
}

// What the notebook shows of each of its passwords (one a line), in one call: the display form,
// the short state summary (null when nothing could be decoded) and the counts of error and
// warning lines, worked out afresh each time so that nothing stored can go stale.
std::string NotebookRowsJson(const std::string& passwords) {
  TJson rows = TJson::array();
  std::size_t start = 0;
  while (start < passwords.size()) {
    std::size_t end = passwords.find('\n', start);
    end = end == std::string::npos ? passwords.size() : end;
    const TPasswordAnalysis analysis =
        AnalyzePassword(FoldPasswordInput(std::string_view(passwords).substr(start, end - start)));
    const auto errors = std::count_if(
        analysis.Report.Findings.begin(), analysis.Report.Findings.end(),
        [](const TFinding& finding) { return finding.Level == THighlightLevel::Error; });
    rows.push_back(
        TJsonObject(4)
            .Add("display", DisplayText(analysis.Password))
            .Add("summary",
                 analysis.Decoded ? TJson(ShortStateSummary(analysis.Decoded->State)) : TJson())
            .Add("errors", errors)
            .Add("warnings", static_cast<std::ptrdiff_t>(analysis.Report.Findings.size()) - errors)
            .Take());
    start = end + 1;
  }
  return Dump(rows);
}

// What a notebook file holds, read from its bytes as they are on the disk.
std::string ReadNotebookJson(const std::string& bytes) {
  return Dump(NotebookFileToJson(ReadNotebookFile(bytes)));
}

// `stateJson` is a state record as `wwpass --json` prints it; the page builds it from its
// boxes. A text that is no JSON object fabricates the empty state rather than stop the module.
std::string FabricateJson(const std::string& stateJson) {
  const TJson json = TJson::parse(stateJson, nullptr, false);
  const TPasswordData state = json.is_object() ? StateFromJson(json) : TPasswordData{};
  return Dump(FabricationToJson(FabricateState(state, Random().Source())));
}

// The candidates as `wwpass repair` lists them, each with its state in a line.
std::string RepairJson(const std::string& input, int maxEdits, int limit) {
  const TRepairListing listing =
      ListRepairs(FoldPasswordInput(input), maxEdits, static_cast<std::size_t>(std::max(limit, 0)));
  TJson list = TJson::array();
  for (const TRepairCandidate& candidate : listing.Candidates) {
    TJson record = RepairCandidateToJson(candidate);
    record["summary"] = StateSummary(candidate.State);
    list.push_back(std::move(record));
  }
  return Dump(
      TJson{{"total", listing.Total},
            {"fits", listing.Fits},
            {"note", listing.Total == 0 ? RepairNothingFound(maxEdits) : RepairCutNote(listing)},
            {"candidates", std::move(list)}});
}

}  // namespace
}  // namespace ww

namespace {

// The answer of the last call; the page copies it out before its next call.
const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

}  // namespace

// Each text comes as its UTF-8 bytes and their count, so that a NUL in it is read like any
// other character.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ww_flagTable() {
  return Answer(ww::FlagTableJson());
}
EMSCRIPTEN_KEEPALIVE const char* ww_defaultState() {
  return Answer(ww::DefaultStateJson());
}
EMSCRIPTEN_KEEPALIVE const char* ww_fold(const char* input, std::size_t inputSize) {
  return Answer(ww::FoldJson({input, inputSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_fitField(const char* input, std::size_t inputSize) {
  return Answer(ww::FitFieldJson({input, inputSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_normalizeBullet(const char* text, std::size_t textSize) {
  return Answer(ww::NormalizeBulletJson({text, textSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_shownMarks(const char* marks, std::size_t marksSize) {
  return Answer(ww::ShownMarksJson({marks, marksSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_analyze(const char* input, std::size_t inputSize) {
  return Answer(ww::AnalyzeJson({input, inputSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_fieldReading(const char* input, std::size_t inputSize) {
  return Answer(ww::Dump(ww::FieldReadingToJson({input, inputSize})));
}
EMSCRIPTEN_KEEPALIVE const char* ww_alphabets() {
  return Answer(ww::Dump(ww::AlphabetsToJson()));
}
EMSCRIPTEN_KEEPALIVE const char* ww_explain(const char* input, std::size_t inputSize) {
  return Answer(ww::ExplainJson({input, inputSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_notebookRows(const char* passwords, std::size_t passwordsSize) {
  return Answer(ww::NotebookRowsJson({passwords, passwordsSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_notebookLimits() {
  return Answer(ww::Dump(ww::NotebookLimitsToJson()));
}
EMSCRIPTEN_KEEPALIVE const char* ww_readNotebook(const char* bytes, std::size_t bytesSize) {
  return Answer(ww::ReadNotebookJson({bytes, bytesSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_fabricate(const char* state, std::size_t stateSize) {
  return Answer(ww::FabricateJson({state, stateSize}));
}
EMSCRIPTEN_KEEPALIVE const char* ww_repair(const char* input, std::size_t inputSize, int maxEdits,
                                           int limit) {
  return Answer(ww::RepairJson({input, inputSize}, maxEdits, limit));
}
EMSCRIPTEN_KEEPALIVE const char* ww_searchCount(const char* pattern, std::size_t patternSize,
                                                const char* filter, std::size_t filterSize) {
  return Answer(ww::Dump(ww::SearchCountToJson({pattern, patternSize}, {filter, filterSize})));
}
EMSCRIPTEN_KEEPALIVE const char* ww_searchPage(const char* pattern, std::size_t patternSize,
                                               const char* filter, std::size_t filterSize,
                                               int offset, int limit) {
  return Answer(
      ww::Dump(ww::SearchPageToJson({pattern, patternSize}, {filter, filterSize}, offset, limit)));
}

}  // extern "C"
