/*
 * Takes a folded password through input checks, choice of encryption number, decoding and
 * consistency checks, and gathers all results in one value. A text that fails the input checks
 * returns early with a report of its input faults and no Decoded part.
 */
#include "pipeline/analysis_pipeline.h"

#include <utility>

#include "codec/layout.h"

namespace ww {
namespace {

TDecodedPassword Decode(const TPasswordCode& code) {
  TDecodedPassword decoded;
  decoded.Result = ChooseVariant(code);
  // Decoding needs the encryption number that ChooseVariant settled on, so the choice comes first.
  decoded.State = DecodePassword(code, decoded.Result.Encryption);
  decoded.CheckSumText = CheckSumText(decoded.Result);
  return decoded;
}

TConsistencyReport InputErrorReport(const std::vector<TInputFault>& faults) {
  TConsistencyReport report;
  for (const TInputFault& fault : faults) {
    AddFinding(report, InputFinding(fault));
  }
  return report;
}

}  // namespace

TPasswordAnalysis AnalyzePassword(std::string foldedSjis) {
  TPasswordAnalysis analysis;
  analysis.Password = std::move(foldedSjis);
  TTextCheck check = CheckPasswordText(analysis.Password);
  analysis.Ok = check.Ok;
  analysis.SeparationFailed = check.SeparationFailed;
  // A failed separation still hands over its letter values; after other input errors Code stays
  // zero-initialised.
  if (check.Ok || check.SeparationFailed) {
    analysis.Code = check.Code;
  }
  if (!check.Ok) {
    // Input errors stop the analysis before any decoding.
    analysis.Report = InputErrorReport(check.Faults);
    return analysis;
  }
  analysis.Decoded = Decode(check.Code);
  // Refers into analysis.Decoded, which must therefore be filled before this line and not replaced
  // while result is in use.
  const TAnalysisResult& result = analysis.Decoded->Result;
  analysis.Report = CheckConsistency(analysis.Decoded->State, result.Score, result.NearCheckSumA,
                                     result.NearCheckSumB);
  return analysis;
}

}  // namespace ww
