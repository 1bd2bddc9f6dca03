/*
 * Resolves a language code without failing: an empty result from LanguageOfCode becomes Japanese.
 */
#include "json/word_text.h"

namespace ww {

TLanguage PageLanguageOfCode(std::string_view code) {
  return LanguageOfCode(code).value_or(TLanguage::Japanese);
}

}  // namespace ww
