#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "entry/password_field.h"
#include "json/json.h"
#include "rules/catalogue.h"

namespace ww {

// What the page's password field and wwpass read of typed or pasted text: ReadTypedText, where
// a lone "n" at the end that would give ン where ン cannot stand waits for its vowel instead,
// as the beginning of ナ, ニ, ヌ, ネ or ノ.
TTypedReading ReadFieldText(std::string_view input);

// Its letters: what every record of a typed password analyses.
std::string FoldFieldText(std::string_view input);

// What the password field keeps of typed or pasted UTF-8 text, and whether it refused some:
// {"text": "…", "cut": false}.
TJson FittedFieldToJson(std::string_view input);

// What leaving the password field makes of its text: {"password": "…", "display": "…",
// "field": "…"}, where "field" is what the field then holds (FieldText).
TJson FoldedFieldToJson(std::string_view input);

// What the field holds once its text is read: the letters grouped as the password shows them,
// and the romaji still waiting for its vowel after them, so that typing on finishes it.
std::string FieldText(const TTypedReading& reading);

// What a reading of the whole text says besides its letters: that romaji at the end waits for
// its vowel, that the rest of a long text was left out. Each a line in `language`.
std::vector<std::string> TypedTextNotes(const TTypedReading& reading, TLanguage language);
TJson TypedNotesToJson(const TTypedReading& reading, TLanguage language);

// The bullet field's text as it reads it: {"text": "12", "was_empty": false}.
TJson BulletNormalizationToJson(std::string_view text);

}  // namespace ww
