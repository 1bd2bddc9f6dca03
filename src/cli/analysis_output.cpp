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
  TJson json = TJson::object();
  json["input"] = input;
  json["password"] = PasswordText(analysis.Password);
  json["display"] = DisplayText(analysis.Password);
  json["ok"] = analysis.Ok;
  json["separation_failed"] = analysis.SeparationFailed;
  json["score"] = decoded ? TJson(decoded->Result.Score) : TJson();
  json["encryption"] = decoded ? TJson(decoded->Result.Encryption) : TJson();
  json["checksum_text"] = decoded ? TJson(decoded->CheckSumText) : TJson();
  json["state"] = decoded ? StateToJson(decoded->State) : TJson();
  json["lines"] = analysis.Lines;
  json["has_error"] = analysis.HasError;
  json["marks"] = MarksToJson(analysis.Marks);
  return json;
}

}  // namespace ww
