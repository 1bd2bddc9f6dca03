#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "codec/letters.h"
#include "codec/password_data.h"
#include "rules/catalogue_words.h"
#include "rules/finding.h"
#include "rules/highlight_target.h"

namespace ww {

// The languages the texts a person reads come in. The window speaks Japanese only.
enum class TLanguage : std::uint8_t { Japanese, English };
inline constexpr std::array<TLanguage, 2> Languages = {TLanguage::Japanese, TLanguage::English};
// Each language's code (ISO 639-1), in TLanguage order, as a command line or a document names it.
inline constexpr std::array<std::string_view, 2> LanguageCodes = {"ja", "en"};

// The rule's stable name ("too_few_keys"), ASCII; scripts and the page key on it.
std::string_view FindingRuleName(TFindingRule rule);
// How grave a finding of the rule is: Error or Warning.
THighlightLevel FindingLevel(TFindingRule rule);
// "Error" or "Warning", as records name a level for scripts and the page.
std::string_view FindingLevelName(THighlightLevel level);
// The name of a flag's box: its window caption in Japanese.
std::string_view BoxName(TFlag flag, TLanguage language);

// A key of the catalogue's words ("group.Key", "cli.password"), checked when the program is
// compiled, so that a front end cannot ask for a text nobody wrote.
class TWordKey {
 public:
  consteval TWordKey(const char* key)  // NOLINT(google-explicit-constructor)
      : texts_(RowOf(key)) {}
  // The row's texts themselves, found when the program is compiled: a program carries only
  // the words it names, not the whole catalogue.
  const catalogue::TWordTexts& Texts() const { return texts_; }

 private:
  static consteval catalogue::TWordTexts RowOf(std::string_view key);
  catalogue::TWordTexts texts_;
};

// A text of the catalogue's words in `language`, UTF-8.
std::string_view Word(TWordKey key, TLanguage language);
// The same for a key known only at run time; an unknown key gives itself, so that it shows.
std::string_view WordOf(std::string_view key, TLanguage language);
// The value of a "{name}" in a text of the catalogue's words: the name, then its text.
using TWordValue = std::pair<std::string_view, std::string>;
// `text` with each "{name}" replaced by the value of that name; a name without a value stays as
// it is written, so that a fault shows.
std::string FillWord(std::string_view text, std::initializer_list<TWordValue> values);
// A text of the catalogue's words in `language` with its "{name}"s filled.
std::string Word(TWordKey key, TLanguage language, std::initializer_list<TWordValue> values);

// The language of a code of LanguageCodes ("ja", "en"); none for any other text.
std::optional<TLanguage> LanguageOfCode(std::string_view code);

// An alphabet's parity as the language names it: the window's 「奇」 or 「偶」, or "odd" or "even".
std::string_view ParityWord(const TAlphabet& alphabet, TLanguage language);

// Whether a reader of the language gets the Hepburn reading beside a password's kana: a reader
// of English may not read them, and finds their letters on the game's screen by their sound.
constexpr bool ShowsRomajiReading(TLanguage language) {
  return language == TLanguage::English;
}

// The name of a group box: its window caption in Japanese.
std::string_view GroupName(TFlagGroup group, TLanguage language);

// The one line a person reads for a finding, UTF-8. The Japanese line is the window's.
std::string FindingLine(const TFinding& finding, TLanguage language = TLanguage::Japanese);

consteval catalogue::TWordTexts TWordKey::RowOf(std::string_view key) {
  // The rows compared one by one, not FindWord's pointer: under GCC's sanitizers, comparing a
  // pointer into the table is no constant expression.
  for (const catalogue::TWordTexts& row : catalogue::AllWords) {
    if (row.Key == key) {
      return row;
    }
  }
  throw "the catalogue has no such word";
}

}  // namespace ww
