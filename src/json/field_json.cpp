#include "json/field_json.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "codec/letters.h"
#include "entry/password_field.h"
#include "json/analysis_json.h"
#include "json/explain_json.h"
#include "json/password_text.h"
#include "pipeline/analysis_pipeline.h"
#include "rules/state_summary.h"

namespace ww {
namespace {

constexpr std::size_t LetterBytes = 2;

std::string MisplacedLine(int position, std::string_view letter) {
  const TAlphabet& alphabet = AlphabetOf(position);
  return std::to_string(position) + "文字目の「" + std::string(letter) +
         "」はこの位置に来ません（" + std::string(alphabet.ParityWord) + "数の位置は" +
         std::string(alphabet.RangeText) + "）。";
}

TJson MisplacedToJson(std::string_view folded, int letters) {
  TJson list = TJson::array();
  for (int p = 1; p <= std::min(letters, PasswordLength); ++p) {
    const std::string_view unit = UnitOf(folded, p);
    if (LetterValueAt(unit, p) == NoLetter) {
      const std::string letter = PasswordText(unit);
      list.push_back(TJsonObject(3)
                         .Add("position", p)
                         .Add("letter", letter)
                         .Add("line", MisplacedLine(p, letter))
                         .Take());
    }
  }
  return list;
}

TJson AlphabetToJson(const TAlphabet& alphabet) {
  TJson letters = TJson::array();
  for (const std::string_view letter : alphabet.Letters) {
    letters.push_back(PasswordText(letter));
  }
  return TJsonObject(2)
      .Add("letters", std::move(letters))
      .Add("range", std::string(alphabet.RangeText))
      .Take();
}

}  // namespace

TJson FieldReadingToJson(std::string_view input) {
  const TPasswordAnalysis analysis = AnalyzePassword(FoldPasswordInput(input));
  const int letters = static_cast<int>(analysis.Password.size() / LetterBytes);
  return TJsonObject(6)
      .Add("analysis", AnalysisToJson(input, analysis))
      .Add("explain", ExplainToJson(input, analysis))
      .Add("summary",
           analysis.Decoded ? TJson(ShortStateSummary(analysis.Decoded->State)) : TJson())
      .Add("letters", letters)
      .Add("missing", std::max(PasswordLength - letters, 0))
      .Add("misplaced", MisplacedToJson(analysis.Password, letters))
      .Take();
}

TJson AlphabetsToJson() {
  return TJsonObject(2)
      .Add("odd", AlphabetToJson(OddAlphabet))
      .Add("even", AlphabetToJson(EvenAlphabet))
      .Take();
}

}  // namespace ww
