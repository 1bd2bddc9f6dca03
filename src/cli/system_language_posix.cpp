#include "cli/language_option.h"

namespace ww {

// Without a locale a POSIX system says nothing of its user's language.
TLanguage LanguageOfSystem() {
  return TLanguage::Japanese;
}

}  // namespace ww
