#pragma once

#include <cstddef>
#include <string_view>

#include "json/json.h"
#include "pipeline/analysis_pipeline.h"
#include "rules/catalogue.h"

namespace ww {

// The anatomy of a password: members input, password, ok, score, encryption, letters (per
// position: position, letter, value, the five bits with what each carries and whether it
// differs from the reference code in force, and the bit in words in `language`), fields (each field
// name with the positions that carry it) and read_again (the positions a checksum disagreement
// points at). The decoded members are null when the letters did not pass. Then, as analyze's record
// has them: state, lines (worded in `language`), findings, has_error, fits, marks and line (of the
// input, null for 0).
TJson ExplainToJson(std::string_view input, const TPasswordAnalysis& analysis, std::size_t line = 0,
                    TLanguage language = TLanguage::Japanese);
// Only the members of ExplainToJson that analyze's record does not hold: encryption, letters,
// fields and read_again, as ExplainToJson gives them but for the words of each bit, which are
// half the record and which a page shows for one letter at a time (it asks ExplainToJson then).
TJson AnatomyOnlyToJson(const TPasswordAnalysis& analysis);
// The anatomy of the text as the password field's fold reads it.
TJson ExplainOfTextToJson(std::string_view input, TLanguage language = TLanguage::Japanese);

// Each field name, in record order, and the positions that carry it.
TJson CarriersToJson();

}  // namespace ww
