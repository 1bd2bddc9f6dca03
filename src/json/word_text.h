#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "rules/catalogue.h"

namespace ww {

// A value a word of the catalogue names: "{name}" in its text is replaced by the text.
using TWordValue = std::pair<std::string_view, std::string>;

// The catalogue's word `key` in `language` with each "{name}" filled from `values`; a name
// without a value stays as it is written, so that a fault in a text shows.
std::string FilledWord(TWordKey key, TLanguage language, std::initializer_list<TWordValue> values);
// The same for a key made at run time.
std::string FilledWordOf(std::string_view key, TLanguage language,
                         std::initializer_list<TWordValue> values);

// The language a page names by its code: "en" is English, anything else the window's Japanese.
TLanguage LanguageOfCode(std::string_view code);

}  // namespace ww
