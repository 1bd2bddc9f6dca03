/*
 * Chooses the language of the text output from the locale variables, or from the system when none
 * is set, and lets --lang replace that choice while the command line is parsed. The variable
 * handed to AddLanguageOption should therefore hold its default before parsing.
 */
#include "cli/language_option.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace ww {
namespace {

// With two codes and " or " the list reads "first or second"; a single code gets no separator.
std::string CodeList(std::string_view lastSeparator) {
  std::string list;
  for (std::size_t i = 0; i < LanguageCodes.size(); ++i) {
    list += i == 0 ? "" : i + 1 == LanguageCodes.size() ? lastSeparator : ", ";
    list += LanguageCodes[i];
  }
  return list;
}

}  // namespace

TLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value != nullptr && *value != '\0') {
      // The first non-empty value decides alone: LC_ALL=C with LANG=en_US.UTF-8 gives Japanese.
      return std::string_view(value).starts_with("en") ? TLanguage::English : TLanguage::Japanese;
    }
  }
  return TLanguage::Japanese;
}

TLanguage LanguageOfEnvironment() {
  // NOLINTBEGIN(concurrency-mt-unsafe): read once, before anything else runs
  const char* lcAll = std::getenv("LC_ALL");
  const char* lcMessages = std::getenv("LC_MESSAGES");
  const char* lang = std::getenv("LANG");
  // NOLINTEND(concurrency-mt-unsafe)
  for (const char* value : {lcAll, lcMessages, lang}) {
    // Only asks whether anything is set; without this test LanguageOfLocale would answer Japanese
    // and LanguageOfSystem would never be asked.
    if (value != nullptr && *value != '\0') {
      return LanguageOfLocale(lcAll, lcMessages, lang);
    }
  }
  return LanguageOfSystem();
}

CLI::Option* AddLanguageOption(CLI::App& command, TLanguage& language) {
  const std::string codes = CodeList(" or ");
  // CLI11 runs the check before the callback, so dereferencing LanguageOfCode's result there
  // relies on the check having refused unknown codes.
  return command
      .add_option_function<std::string>(
          "--lang", [&language](const std::string& code) { language = *LanguageOfCode(code); },
          "The language of the text output: " + codes +
              " (default: English when the first of LC_ALL, LC_MESSAGES and LANG that is set "
              "starts with \"en\", else Japanese); with --json only \"lines\" change")
      ->type_name("LANG")
      ->check(CLI::Validator(
          [codes](const std::string& code) {
            return LanguageOfCode(code) ? std::string()
                                        : "'" + code +
                                              "' is not a language wwpass writes; it "
                                              "takes " +
                                              codes;
          },
          "", "Language"));
}

}  // namespace ww
