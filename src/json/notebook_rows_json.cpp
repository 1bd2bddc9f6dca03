#include "json/notebook_rows_json.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "json/password_text.h"
#include "json/typed_text_json.h"
#include "pipeline/analysis_pipeline.h"
#include "rules/finding.h"
#include "rules/state_summary.h"

namespace ww {
namespace {

TJson SummaryOf(const TPasswordAnalysis& analysis, TLanguage language) {
  return analysis.Decoded ? TJson(ShortStateSummary(analysis.Decoded->State, language)) : TJson();
}

TJson RowToJson(std::string_view password, TLanguage language) {
  const TTypedReading reading = ReadFieldText(password);
  const TPasswordAnalysis analysis = AnalyzePassword(reading.Letters);
  const std::vector<TFinding>& findings = analysis.Report.Findings;
  const auto errors = std::count_if(findings.begin(), findings.end(), [](const TFinding& finding) {
    return finding.Level == THighlightLevel::Error;
  });
  // A stored text longer than the field is shown as far as the field holds it, and says so.
  TJson notes = TJson::array();
  if (reading.Cut) {
    notes = TypedNotesToJson(reading, language);
  }
  return TJsonObject(5)
      .Add("display", DisplayText(analysis.Password))
      .Add("notes", std::move(notes))
      .Add("summary", SummaryOf(analysis, language))
      .Add("errors", errors)
      .Add("warnings", static_cast<std::ptrdiff_t>(findings.size()) - errors)
      .Take();
}

}  // namespace

TJson NotebookSummaryToJson(std::string_view password, TLanguage language) {
  return SummaryOf(AnalyzePassword(FoldPasswordInput(password)), language);
}

TJson NotebookRowsToJson(std::string_view passwords, TLanguage language) {
  TJson rows = TJson::array();
  std::size_t start = 0;
  while (start < passwords.size()) {
    const std::size_t found = passwords.find('\n', start);
    const std::size_t end = found == std::string_view::npos ? passwords.size() : found;
    rows.push_back(RowToJson(passwords.substr(start, end - start), language));
    // "A\n\nB" moves start through 0, 2, 3 and 5 and gives three rows, the middle one for the
    // empty line, so row numbers keep step with line numbers.
    start = end + 1;
  }
  return rows;
}

}  // namespace ww
