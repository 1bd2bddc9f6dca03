#include "cli/analysis_output.h"

#include "cli/record_text.h"
#include "cli/state_text.h"

namespace ww {

void AppendAnalysisText(std::string& out, const TPasswordAnalysis& analysis) {
  if (analysis.Decoded) {
    const TDecodedPassword& decoded = *analysis.Decoded;
    AppendRecordHead(out, analysis.Password, decoded.Result.Encryption, decoded.CheckSumText);
    out += StateText(decoded.State, false);
  } else {
    AppendPasswordLine(out, analysis.Password);
  }
  AppendLines(out, analysis.Report.Lines);
}

}  // namespace ww
