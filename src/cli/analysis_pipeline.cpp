/*
 * Takes one password through the input checks, the decoding and the consistency rules, and gathers
 * what they yield in a single result. Text that fails the checks returns early with its error
 * lines, so Decoded stays empty and no rule runs on a state that does not exist. Otherwise the
 * decoded state feeds the rules, which fill in the lines, the error flag and the marks.
 */
#include "cli/analysis_pipeline.h"

#include <utility>

#include "codec/layout.h"

namespace ww {
namespace {

TDecodedPassword Decode(const TPasswordCode& code) {
  TDecodedPassword decoded;
  decoded.Result = ChooseVariant(code);
  // The variant has to be chosen first: its encryption number tells DecodePassword how to read the
  // code.
  decoded.State = DecodePassword(code, decoded.Result.Encryption);
  decoded.CheckSumText = CheckSumText(decoded.Result);
  return decoded;
}

void TakeConsistencyReport(const TDecodedPassword& decoded, TPasswordAnalysis& analysis) {
  const TPasswordData& state = decoded.State;
  const TAnalysisResult& result = decoded.Result;
  ConsistencyReport report =
      CheckConsistency(state, KeyCount(state), PartyCount(state), result.Score,
                       result.NearCheckSumA, result.NearCheckSumB);
  analysis.Lines = std::move(report.Lines);
  analysis.HasError = report.HasError;
  analysis.Marks = report.Marks;
}

}  // namespace

TPasswordAnalysis AnalyzePassword(std::string foldedSjis) {
  TPasswordAnalysis analysis;
  analysis.Password = std::move(foldedSjis);
  TTextCheck check = CheckPasswordText(analysis.Password);
  analysis.Ok = check.Ok;
  analysis.SeparationFailed = check.SeparationFailed;
  if (!check.Ok) {
    // Input errors stop the analysis before any decoding; the password turns red.
    analysis.Lines = std::move(check.Lines);
    analysis.HasError = true;
    analysis.Marks[static_cast<std::size_t>(HighlightTarget::Password)] = HighlightLevel::Error;
    return analysis;
  }
  analysis.Decoded = Decode(check.Code);
  TakeConsistencyReport(*analysis.Decoded, analysis);
  return analysis;
}

}  // namespace ww
