#pragma once

#include <CLI/CLI.hpp>

#include "rules/catalogue.h"

namespace ww {

// The language of the text output when --lang is not given: the first of LC_ALL, LC_MESSAGES
// and LANG (POSIX's order) that is set and not empty names it; English when that value starts
// with "en", Japanese otherwise, so that nobody who does not ask sees other output than before.
// Null stands for a variable that is not set.
TLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The same from the environment; when none of the three is set, the system's own choice
// (LanguageOfSystem).
TLanguage LanguageOfEnvironment();
// Japanese on POSIX systems; on Windows, English when the user's display language is English.
TLanguage LanguageOfSystem();

// Adds --lang ja|en to `command`; a value given replaces `language`.
CLI::Option* AddLanguageOption(CLI::App& command, TLanguage& language);

}  // namespace ww
