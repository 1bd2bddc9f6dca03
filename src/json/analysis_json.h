#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "json/json.h"
#include "json/json_text.h"
#include "pipeline/analysis_pipeline.h"
#include "rules/catalogue.h"

namespace ww {

// The members input, password, display, ok, separation_failed, score, encryption,
// checksum_text, state, lines, findings, has_error, marks, fits, checksum, left_over, line; the
// decoded ones are null when the letters did not pass. `input` is the text as given (invalid
// UTF-8 becomes U+FFFD); `password` holds the 14 letters analysed and `left_over` any letters
// after them. `line` is the line of the input the text was read from, null for 0. `lines` are
// worded in `language`; nothing else changes with it.
TJson AnalysisToJson(std::string_view input, const TPasswordAnalysis& analysis,
                     std::size_t line = 0, TLanguage language = TLanguage::Japanese);

// The same record written straight into `json`, as a value of a record written as text.
void WriteAnalysis(TJsonText& json, std::string_view input, const TPasswordAnalysis& analysis,
                   std::size_t line = 0, TLanguage language = TLanguage::Japanese);

// The same record as one line of JSON Lines, written straight into `out`: a stream of analyses
// is written at the speed of its text, not of building and freeing a tree for each.
void AppendAnalysisJsonLine(std::string& out, std::string_view input,
                            const TPasswordAnalysis& analysis, std::size_t line = 0,
                            TLanguage language = TLanguage::Japanese);

// The record of the text as the password field's fold reads it.
TJson AnalysisOfTextToJson(std::string_view input, TLanguage language = TLanguage::Japanese);

}  // namespace ww
