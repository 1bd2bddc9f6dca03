#pragma once

#include <string>
#include <string_view>

#include "pipeline/analysis_pipeline.h"

namespace ww {

// For people: the password as displayed, then, when it decoded, the encryption number, the
// checksum text and the state; then the lines. UTF-8, every line ending with a newline.
void AppendAnalysisText(std::string& out, const TPasswordAnalysis& analysis);

}  // namespace ww
