#pragma once

#include <string_view>

#include "rules/catalogue.h"

namespace ww {

// The language a page names by its code: a code of the catalogue's, else the window's Japanese,
// so that a page that sends nothing sensible still gets an answer.
TLanguage PageLanguageOfCode(std::string_view code);

}  // namespace ww
