#pragma once

#include <string>

#include "json/json.h"
#include "rules/catalogue.h"

namespace ww {

// The text form of an ExplainToJson record in a player's words, as the page's anatomy tells
// it: the password, each letter with what each of its five bits carries (a box with its group,
// or which place of a count, and the bit's value), the letters that carry each count, and the
// letters to read again. UTF-8 in `language`, made from the record itself.
void AppendExplainWords(std::string& out, const TJson& record, TLanguage language);

}  // namespace ww
