#include "cli/analysis_output.h"

#include "cli/marks_json.h"
#include "cli/record_text.h"
#include "cli/state_json.h"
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
  AppendLines(out, analysis.Lines);
}

TJson AnalysisToJson(std::string_view input, const TPasswordAnalysis& analysis) {
  const TDecodedPassword* decoded = analysis.Decoded ? &*analysis.Decoded : nullptr;
  return TJsonObject(12)
      .Add("input", input)
      .Add("password", PasswordText(analysis.Password))
      .Add("display", DisplayText(analysis.Password))
      .Add("ok", analysis.Ok)
      .Add("separation_failed", analysis.SeparationFailed)
      .Add("score", decoded ? TJson(decoded->Result.Score) : TJson())
      .Add("encryption", decoded ? TJson(decoded->Result.Encryption) : TJson())
      .Add("checksum_text", decoded ? TJson(decoded->CheckSumText) : TJson())
      .Add("state", decoded ? StateToJson(decoded->State) : TJson())
      .Add("lines", analysis.Lines)
      .Add("has_error", analysis.HasError)
      .Add("marks", MarksToJson(analysis.Marks))
      .Take();
}

}  // namespace ww
