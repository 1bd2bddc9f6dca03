/*
 * Reads what is typed into the password field and gives it back as letters, field text, notes and
 * JSON. ReadFieldText settles whether an n at the end is already a letter or still waits, and
 * folding builds on its reading. FittedFieldToJson uses the plain reading, as it reports just the
 * kept text and the cut.
 */
#include "json/typed_text_json.h"

#include <utility>

#include "codec/letters.h"
#include "json/password_text.h"
#include "rules/bullet_text.h"

namespace ww {

TTypedReading ReadFieldText(std::string_view input) {
  TTypedReading reading = ReadTypedText(input);
  const int position = static_cast<int>(reading.Letters.size() / 2);
  // Letters take two bytes each, so position is the number of the last one. Six bytes give
  // position 3, whose odd alphabet ends at ミ and lacks ン, so the n waits; at position 4 ン is
  // allowed and stays.
  if (reading.EndsInLoneN && position <= PasswordLength &&
      LetterValueAt(UnitOf(reading.Letters, position), position) == NoLetter) {
    reading.Waiting = reading.Typed.back();
    reading.Typed.pop_back();
    reading.Letters.resize(reading.Letters.size() - 2);
    reading.EndsInLoneN = false;
  }
  return reading;
}

std::string FoldFieldText(std::string_view input) {
  return ReadFieldText(input).Letters;
}

TJson FittedFieldToJson(std::string_view input) {
  const TTypedReading reading = ReadTypedText(input);
  return TJsonObject(2).Add("text", reading.Kept).Add("cut", reading.Cut).Take();
}

TJson FoldedFieldToJson(std::string_view input) {
  const TTypedReading reading = ReadFieldText(input);
  return TJsonObject(3)
      .Add("password", PasswordText(reading.Letters))
      .Add("display", DisplayText(reading.Letters))
      .Add("field", FieldText(reading))
      .Take();
}

std::string FieldText(const TTypedReading& reading) {
  std::string text = DisplayText(reading.Letters);
  // With all the letters in place there is no room for another, so waiting romaji is left off.
  if (reading.Letters.size() < PasswordTextBytes) {
    text += reading.Waiting;
  }
  return text;
}

std::vector<std::string> TypedTextNotes(const TTypedReading& reading, TLanguage language) {
  std::vector<std::string> notes;
  if (!reading.Waiting.empty()) {
    notes.push_back(Word("typed.waiting", language, {{"waiting", std::string(reading.Waiting)}}));
  }
  if (reading.Cut) {
    notes.push_back(
        Word("typed.left_out", language, {{"bytes", std::to_string(PasswordFieldBytes)}}));
  }
  return notes;
}

TJson TypedNotesToJson(const TTypedReading& reading, TLanguage language) {
  TJson list = TJson::array();
  // The loop keeps the returned vector alive, so its strings can be moved out.
  for (std::string& note : TypedTextNotes(reading, language)) {
    list.push_back(std::move(note));
  }
  return list;
}

TJson BulletNormalizationToJson(std::string_view text) {
  const TBulletNormalization normal = NormalizeBulletText(text);
  return TJsonObject(2).Add("text", normal.Text).Add("was_empty", normal.WasEmpty).Take();
}

}  // namespace ww
