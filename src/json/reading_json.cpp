/*
 * Builds the JSON record of one picture, whether or not it gave a reading. Each candidate of a
 * found reading goes through the full password analysis, and the reader's own findings about it
 * are added to that record; letters and corners come from the shared part writers. Both record
 * builders write the same nine members in the same order, so a member added to one belongs in the
 * other too.
 */
#include "json/reading_json.h"

#include "codec/letters.h"
#include "entry/sjis.h"
#include "json/analysis_json.h"
#include "json/reading_parts_json.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {
namespace {

TJson CandidateToJson(const TReadCandidate& candidate, TLanguage language) {
  // Owns its letters, so they outlast the temporary that CodeToLetters returns.
  const std::string password(CodeToLetters(candidate.Code).View());
  TJson record = AnalysisToJson(SjisToUtf8(password), AnalyzePassword(password), 0, language);
  record["sure"] = candidate.Sure;
  record["confidence"] = candidate.Confidence;
  record["changed"] = ChangedPositionsToJson(candidate);
  record["log_likelihood"] = candidate.LogLikelihood;
  return record;
}

}  // namespace

// Only the first candidate decides between sure and unsure. A reading that is found but has no
// candidates counts as not found.
std::string ReadingVerdict(const TPasswordReading& reading, TLanguage language) {
  if (!reading.Found || reading.Candidates.empty()) {
    return std::string(Word("cli.read.not_found", language));
  }
  return std::string(reading.Candidates.front().Sure ? Word("cli.read.sure", language)
                                                     : Word("cli.read.unsure", language));
}

TJson ReadingToJson(std::string_view image, const TPasswordReading& reading, double scale,
                    TLanguage language) {
  TJson candidates = TJson::array();
  TJson cells = TJson::array();
  if (reading.Found) {
    for (const TReadCandidate& candidate : reading.Candidates) {
      candidates.push_back(CandidateToJson(candidate, language));
    }
    for (const TQuad& cell : reading.Cells) {
      cells.push_back(QuadToJson(cell, scale));
    }
  }
  // The empty test must come before [0]. A reading found without candidates gives "found" true,
  // "sure" false and the line for nothing found.
  const bool sure = reading.Found && !reading.Candidates.empty() && reading.Candidates[0].Sure;
  return TJsonObject(9)
      .Add("image", image)
      .Add("error", nullptr)
      .Add("found", reading.Found)
      .Add("sure", sure)
      .Add("letters", reading.Found ? ReadLettersToJson(reading) : TJson::array())
      .Add("candidates", std::move(candidates))
      .Add("frame", reading.Found ? QuadToJson(reading.Frame, scale) : TJson())
      .Add("cells", std::move(cells))
      .Add("lines", TJson::array({ReadingVerdict(reading, language)}))
      .Take();
}

// The line stands both in the error and as the only entry of "lines", so a consumer that prints
// "lines" needs no special case.
TJson UnreadPictureToJson(std::string_view image, std::string_view reason,
                          const std::string& line) {
  return TJsonObject(9)
      .Add("image", image)
      .Add("error", TJsonObject(2).Add("reason", reason).Add("line", line).Take())
      .Add("found", false)
      .Add("sure", false)
      .Add("letters", TJson::array())
      .Add("candidates", TJson::array())
      .Add("frame", nullptr)
      .Add("cells", TJson::array())
      .Add("lines", TJson::array({line}))
      .Take();
}

}  // namespace ww
