#pragma once

#include <cstddef>
#include <string_view>

#include "json/json.h"
#include "json/json_text.h"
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
// What a strip of the 14 letters shows of the anatomy at each keystroke, written into `json`:
// encryption, letters (each only its position and letter) and read_again, as ExplainToJson gives
// them. The bits of a letter a page asks ExplainToJson for when it shows that letter; the
// carriers of each field are the same for every password (CarriersToJson).
void WriteStrip(TJsonText& json, const TPasswordAnalysis& analysis);
// The anatomy of the text as the password field's fold reads it.
TJson ExplainOfTextToJson(std::string_view input, TLanguage language = TLanguage::Japanese);

// Each field name, in record order, and the positions that carry it.
TJson CarriersToJson();

}  // namespace ww
