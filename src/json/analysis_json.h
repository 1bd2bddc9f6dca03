#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {

// The members input, password, display, ok, separation_failed, score, encryption,
// checksum_text, state, lines, findings, has_error, marks, fits, checksum, left_over, line; the
// decoded ones are null when the letters did not pass. `input` is the text as given (UTF-8
// expected; AppendJsonLine repairs it); `password` holds the 14 letters analysed and `left_over`
// any letters after them. `line` is the line of the input the text was read from, null for 0.
TJson AnalysisToJson(std::string_view input, const TPasswordAnalysis& analysis,
                     std::size_t line = 0);
// The record of the text as the password field's fold reads it.
TJson AnalysisOfTextToJson(std::string_view input);

// Makes the same records as AnalysisToJson for a stream of analyses, refilling one document
// instead of building and freeing a new one each time, which would cost as much as writing it.
class TAnalysisJsonWriter {
 public:
  TAnalysisJsonWriter();
  TAnalysisJsonWriter(const TAnalysisJsonWriter&) = delete;
  TAnalysisJsonWriter& operator=(const TAnalysisJsonWriter&) = delete;

  // The record of one analysis, valid until the next call.
  const TJson& Record(std::string_view input, const TPasswordAnalysis& analysis,
                      std::size_t line = 0);

 private:
  void FillState(const TDecodedPassword* decoded);
  void FillLines(const std::vector<std::string>& lines);

  TJson record_;
  TJson spareState_;  // the state object, kept here while a record has none
};

}  // namespace ww
