#include <windows.h>

#include "cli/language_option.h"

namespace ww {

// A Windows user sets no LANG: the language Windows itself shows is the user's choice.
TLanguage LanguageOfSystem() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_ENGLISH ? TLanguage::English
                                                                   : TLanguage::Japanese;
}

}  // namespace ww
