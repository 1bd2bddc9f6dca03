#pragma once

#include <vector>

#include "json/json.h"
#include "json/json_text.h"
#include "rules/catalogue.h"
#include "rules/consistency.h"
#include "rules/finding.h"

namespace ww {

// The findings beside their lines: each one's rule name, level and values, the values named as
// the catalogue names them (a flag by its key, a parity as "odd" or "even").
TJson FindingsToJson(const std::vector<TFinding>& findings);
void WriteFindings(TJsonText& json, const std::vector<TFinding>& findings);

// The lines of a report in a language: in Japanese the window's lines, in English each
// finding's English line.
TJson LinesToJson(const TConsistencyReport& report, TLanguage language);
void WriteLines(TJsonText& json, const TConsistencyReport& report, TLanguage language);

}  // namespace ww
