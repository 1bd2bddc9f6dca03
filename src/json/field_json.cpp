#include "json/field_json.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "codec/letters.h"
#include "entry/password_field.h"
#include "json/analysis_json.h"
#include "json/explain_json.h"
#include "json/json_text.h"
#include "json/marks_json.h"
#include "json/password_text.h"
#include "json/typed_text_json.h"
#include "json/word_text.h"
#include "pipeline/analysis_pipeline.h"
#include "rules/catalogue_texts.h"
#include "rules/highlight_target.h"
#include "rules/state_summary.h"

namespace ww {
namespace {

// The folded text spends two bytes on a letter, so its size divided by this is the letter count:
// 28 bytes are 14 letters.
constexpr std::size_t LetterBytes = 2;

// The position picks the alphabet, which supplies both the parity word and the range named in the
// line.
std::string MisplacedLine(int position, std::string_view letter, TLanguage language) {
  const TAlphabet& alphabet = AlphabetOf(position);
  return Word("page.field.misplaced", language,
              {{"position", std::to_string(position)},
               {"letter", std::string(letter)},
               {"parity", std::string(ParityWord(alphabet, language))},
               {"range", std::string(alphabet.RangeText)}});
}

// A character that folds to no letter is named as it was typed, as the search names it.
std::string NotALetterLine(int position, std::string_view typed, TLanguage language) {
  return Word("typed.not_a_letter", language,
              {{"position", std::to_string(position)}, {"character", std::string(typed)}});
}

TJson MisplacedToJson(const TTypedReading& reading, int letters, TLanguage language) {
  TJson list = TJson::array();
  for (int p = 1; p <= std::min(letters, PasswordLength); ++p) {
    const std::string_view unit = UnitOf(reading.Letters, p);
    if (LetterValueAt(unit, p) == NoLetter) {
      const bool unknown = unit == UnknownLetter;
      const std::string letter = unknown ? std::string(reading.Typed[p - 1]) : PasswordText(unit);
      list.push_back(TJsonObject(3)
                         .Add("position", p)
                         .Add("letter", letter)
                         .Add("line", unknown ? NotALetterLine(p, letter, language)
                                              : MisplacedLine(p, letter, language))
                         .Take());
    }
  }
  return list;
}

// Keeps the alphabet's own order and converts each letter for output.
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

std::string FieldReadingText(std::string_view input, TLanguage language) {
  const TTypedReading reading = ReadFieldText(input);
  const TPasswordAnalysis analysis = AnalyzePassword(reading.Letters);
  const int letters = static_cast<int>(analysis.Password.size() / LetterBytes);
  std::string out;
  TJsonText json(out);
  json.BeginObject();
  WriteAnalysis(json.Key("analysis"), reading.Kept, analysis, 0, language);
  WriteShownMarks(json.Key("shown_marks"), analysis.Report.Marks);
  WriteStrip(json.Key("explain"), analysis);
  json.Key("summary");
  if (analysis.Decoded) {
    json.String(ShortStateSummary(analysis.Decoded->State, language));
  } else {
    json.Null();
  }
  json.Key("letters").Number(letters);
  json.Key("missing").Number(std::max(PasswordLength - letters, 0));
  json.Key("misplaced").Tree(MisplacedToJson(reading, letters, language));
  json.Key("romaji");
  if (ShowsRomajiReading(language)) {
    json.String(RomajiText(analysis.Password));
  } else {
    json.Null();
  }
  json.Key("field").String(FieldText(reading));
  json.Key("waiting").String(reading.Waiting);
  json.Key("notes").Tree(TypedNotesToJson(reading, language));
  json.Key("cut").Bool(reading.Cut);
  json.EndObject();
  return out;
}

TJson FieldReadingToJson(std::string_view input, TLanguage language) {
  return JsonOfText(FieldReadingText(input, language));
}

TJson AlphabetsToJson() {
  return TJsonObject(3)
      .Add("length", PasswordLength)
      .Add("odd", AlphabetToJson(OddAlphabet))
      .Add("even", AlphabetToJson(EvenAlphabet))
      .Take();
}

}  // namespace ww
