#pragma once

#include <string>
#include <string_view>

#include "pipeline/analysis_pipeline.h"
#include "rules/catalogue.h"

namespace ww {

// For people: the password as displayed, then, when it decoded, the encryption number, the
// checksum text and the state; then the findings' lines. UTF-8 in `language`, every line
// ending with a newline.
void AppendAnalysisText(std::string& out, const TPasswordAnalysis& analysis,
                        TLanguage language = TLanguage::Japanese);

}  // namespace ww
