#pragma once

#include <string>
#include <string_view>

#include "cli/json.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {

// For people: the password as displayed, then, when it decoded, the encryption number, the
// checksum text and the state; then the lines. UTF-8, every line ending with a newline.
void AppendAnalysisText(std::string& out, const TPasswordAnalysis& analysis);

// The members input, password, display, ok, separation_failed, score, encryption,
// checksum_text, state, lines, has_error, marks; the decoded ones are null when the letters
// did not pass. `input` is the text as given (UTF-8 expected; AppendJsonLine repairs it).
TJson AnalysisToJson(std::string_view input, const TPasswordAnalysis& analysis);

// Makes the same records as AnalysisToJson for a stream of analyses, refilling one document
// instead of building and freeing a new one each time, which would cost as much as writing it.
class TAnalysisJsonWriter {
 public:
  TAnalysisJsonWriter();
  TAnalysisJsonWriter(const TAnalysisJsonWriter&) = delete;
  TAnalysisJsonWriter& operator=(const TAnalysisJsonWriter&) = delete;

  // The record of one analysis, valid until the next call.
  const TJson& Record(std::string_view input, const TPasswordAnalysis& analysis);

 private:
  void FillState(const TDecodedPassword* decoded);
  void FillLines(const std::vector<std::string>& lines);

  TJson record_;
  TJson spareState_;  // the state object, kept here while a record has none
};

}  // namespace ww
