/*
 * Turns one password analysis into a JSON record. WriteAnalysis alone decides the members and
 * their order; the tree form and the JSON Lines form both run through it, so they cannot drift
 * apart. The text entry point folds and analyses its input first, then takes the tree path.
 */
#include "json/analysis_json.h"

#include "codec/analysis.h"
#include "json/findings_json.h"
#include "json/json_text.h"
#include "json/marks_json.h"
#include "json/password_text.h"
#include "json/state_json.h"
#include "json/typed_text_json.h"

namespace ww {

void WriteAnalysis(TJsonText& json, std::string_view input, const TPasswordAnalysis& analysis,
                   std::size_t line, TLanguage language) {
  const TDecodedPassword* decoded = analysis.Decoded ? &*analysis.Decoded : nullptr;
  const std::string_view analysed = AnalysedLetters(analysis.Password);
  json.BeginObject();
  json.Key("input").String(input);
  json.Key("password").String(PasswordText(analysed));
  json.Key("display").String(DisplayText(analysis.Password));
  json.Key("ok").Bool(analysis.Ok);
  json.Key("separation_failed").Bool(analysis.SeparationFailed);
  // Both branches write the same keys, so a reader finds score, encryption, checksum_text and
  // state in the record whether or not the letters decoded.
  if (decoded) {
    json.Key("score").Number(decoded->Result.Score);
    json.Key("encryption").Number(decoded->Result.Encryption);
    json.Key("checksum_text").String(decoded->CheckSumText);
    WriteState(json.Key("state"), decoded->State);
  } else {
    json.Key("score").Null().Key("encryption").Null().Key("checksum_text").Null();
    json.Key("state").Null();
  }
  WriteLines(json.Key("lines"), analysis.Report, language);
  WriteFindings(json.Key("findings"), analysis.Report.Findings);
  json.Key("has_error").Bool(analysis.Report.HasError);
  WriteMarks(json.Key("marks"), analysis.Report.Marks);
  // Follows the report's findings, not the score; the checksum below follows the score instead.
  json.Key("fits").Bool(!analysis.Report.HasError);
  json.Key("checksum");
  if (decoded && decoded->Result.Score == ScoreFits) {
    json.Number(decoded->Result.ComputedCheckSum);
  } else {
    json.Null();
  }
  // The analysed letters must be a prefix of the password, since their size is the offset where
  // the rest begins: with 16 one-byte letters and 14 analysed, the last two land here.
  json.Key("left_over")
      .String(PasswordText(std::string_view(analysis.Password).substr(analysed.size())));
  json.Key("line");
  if (line > 0) {
    json.Number(static_cast<std::int64_t>(line));
  } else {
    json.Null();
  }
  json.EndObject();
}

TJson AnalysisToJson(std::string_view input, const TPasswordAnalysis& analysis, std::size_t line,
                     TLanguage language) {
  return TreeOfText(WriteAnalysis, input, analysis, line, language);
}

void AppendAnalysisJsonLine(std::string& out, std::string_view input,
                            const TPasswordAnalysis& analysis, std::size_t line,
                            TLanguage language) {
  TJsonText json(out);
  WriteAnalysis(json, input, analysis, line, language);
  out += '\n';
}

TJson AnalysisOfTextToJson(std::string_view input, TLanguage language) {
  // The record's input stays the unfolded text; only the analysis sees the fold.
  return AnalysisToJson(input, AnalyzePassword(FoldFieldText(input)), 0, language);
}

}  // namespace ww
