/*
 * Turns one finished analysis into text appended to the caller's string: a decoded password gets
 * its full head and its state, another one just its password line, and both end with the findings.
 */
#include "cli/analysis_output.h"

#include "cli/record_text.h"
#include "cli/state_text.h"

namespace ww {

void AppendAnalysisText(std::string& out, const TPasswordAnalysis& analysis, TLanguage language) {
  if (analysis.Decoded) {
    const TDecodedPassword& decoded = *analysis.Decoded;
    AppendRecordHead(out, analysis.Password, decoded.Result.Encryption, decoded.CheckSumText,
                     language);
    out += StateText(decoded.State, false, language);
  } else {
    AppendPasswordLine(out, analysis.Password, language);
  }
  AppendFindingLines(out, analysis.Report.Findings, language);
}

}  // namespace ww
