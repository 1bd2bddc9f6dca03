/*
 * Renders findings, box names and catalogue words as Japanese or English text from constant
 * tables. For a finding, FindingLine writes the level's prefix, TemplateOf picks the sentence, and
 * AppendTemplate fills its placeholders with the finding's own values. Words take another path:
 * Word or WordOf finds the text, and FillWord fills it with strings the caller supplies. The
 * functions share no mutable state, so they may be called in any order.
 */
#include "rules/catalogue.h"

#include <algorithm>

#include "codec/letters.h"
#include "rules/catalogue_texts.h"

namespace ww {
namespace {

// The rule's number is the row's index, which holds because RowsInRuleOrder checks the table's
// order at compile time.
const catalogue::TFindingTexts& TextsOf(TFindingRule rule) {
  return catalogue::FindingTexts[static_cast<std::size_t>(rule)];
}

std::string_view InLanguage(const catalogue::TLevelTexts& texts, TLanguage language) {
  return language == TLanguage::Japanese ? texts.Japanese : texts.English;
}

// A one-digit number in full-width digits (０ is U+FF10), a longer one as it is.
void AppendWide(std::string& line, int number) {
  // In UTF-8 the full-width digits run from EF BC 90 to EF BC 99, so only the last byte varies: 3
  // gives EF BC 93. Ten and above, or a negative number, would leave that run.
  if (number >= 0 && number <= 9) {
    line += "\xEF\xBC";
    line += static_cast<char>(0x90 + number);
  } else {
    line += std::to_string(number);
  }
}

void AppendValue(std::string& line, const TFindingValue& value, bool wide, TLanguage language) {
  switch (value.Kind) {
    case TFindingValueKind::Number:
      if (wide) {
        AppendWide(line, value.Number);
      } else {
        line += std::to_string(value.Number);
      }
      break;
    case TFindingValueKind::Flag:
      // A flag travels as its number and is named only here, so one finding can be rendered in
      // either language.
      line += BoxName(static_cast<TFlag>(value.Number), language);
      break;
    case TFindingValueKind::Parity:
      line += ParityWord(value.Number != 0 ? OddAlphabet : EvenAlphabet, language);
      break;
    case TFindingValueKind::Letters:
      line += value.Text;
      break;
  }
}

// Fills each "{name}" or "{name:wide}" of `text` with the finding's value of that name; a
// name the finding lacks stays as it is written, so that a fault in a template shows.
void AppendTemplate(std::string& line, std::string_view text, const TFinding& finding,
                    TLanguage language) {
  constexpr std::string_view WideSuffix = ":wide";
  while (!text.empty()) {
    const std::size_t open = text.find('{');
    // When no '{' is left, `open` is npos and this search fails too. Searching from `open` also
    // skips a stray '}' before it, which stays as plain text.
    const std::size_t close = text.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
      line += text;
      return;
    }
    line += text.substr(0, open);
    std::string_view name = text.substr(open + 1, close - open - 1);
    // The suffix must come off before the lookup, since findings store the bare name:
    // "{first_bit:wide}" looks up "first_bit".
    const bool wide = name.ends_with(WideSuffix);
    if (wide) {
      name.remove_suffix(WideSuffix.size());
    }
    if (const TFindingValue* value = finding.Value(name)) {
      AppendValue(line, *value, wide, language);
    } else {
      line += text.substr(open, close - open + 1);
    }
    // Only the template is scanned, never the text just written, so a brace inside a value is not
    // taken for a placeholder.
    text.remove_prefix(close + 1);
  }
}

// False when either value is missing, so a finding that names no letters keeps its ordinary line.
bool NamesOneLetter(const TFinding& finding) {
  const TFindingValue* first = finding.Value("first_letter");
  const TFindingValue* second = finding.Value("second_letter");
  return first != nullptr && second != nullptr && first->Number == second->Number;
}

std::string_view TemplateOf(const TFinding& finding, TLanguage language) {
  const catalogue::TFindingTexts& texts = TextsOf(finding.Rule);
  if (language == TLanguage::Japanese) {
    return texts.Japanese;
  }
  // An empty EnglishOneLetter means the rule has no such variant. With both letters 5, a checksum
  // finding reads "Letter 5 disagrees with itself" instead of "Letters 5 and 5 disagree".
  if (!texts.EnglishOneLetter.empty() && NamesOneLetter(finding)) {
    return texts.EnglishOneLetter;
  }
  return texts.English;
}

}  // namespace

std::string_view FindingRuleName(TFindingRule rule) {
  return TextsOf(rule).Name;
}

THighlightLevel FindingLevel(TFindingRule rule) {
  return TextsOf(rule).Level;
}

// Any level other than Error comes out as "Warning".
std::string_view FindingLevelName(THighlightLevel level) {
  return level == THighlightLevel::Error ? "Error" : "Warning";
}

std::string_view BoxName(TFlag flag, TLanguage language) {
  const auto index = static_cast<std::size_t>(flag);
  return language == TLanguage::Japanese ? FlagTable[index].Caption
                                         : catalogue::EnglishBoxNames[index];
}

std::string_view Word(TWordKey key, TLanguage language) {
  return language == TLanguage::Japanese ? key.Texts().Japanese : key.Texts().English;
}

// FindWord searches Words, not AllWords, so a key such as "cli.password" is not found here and
// comes back unchanged. In that case the result views the caller's own characters and lives no
// longer than they do.
std::string_view WordOf(std::string_view key, TLanguage language) {
  const catalogue::TWordTexts* row = catalogue::FindWord(key);
  if (row == nullptr) {
    return key;
  }
  return language == TLanguage::Japanese ? row->Japanese : row->English;
}

// Scans like AppendTemplate but knows no ":wide" suffix: whatever stands between the braces is the
// name looked up. "Bullets {bullets}" with bullets given as "5" becomes "Bullets 5".
std::string FillWord(std::string_view text, std::initializer_list<TWordValue> values) {
  std::string filled;
  while (!text.empty()) {
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
      break;
    }
    filled += text.substr(0, open);
    const std::string_view name = text.substr(open + 1, close - open - 1);
    // If a name is given twice, the first value wins.
    const auto* value = std::find_if(values.begin(), values.end(),
                                     [name](const TWordValue& v) { return v.first == name; });
    filled += value == values.end() ? text.substr(open, close - open + 1)
                                    : std::string_view(value->second);
    text.remove_prefix(close + 1);
  }
  // Adds what follows the last complete placeholder, or nothing if the loop used up the text.
  filled += text;
  return filled;
}

std::string Word(TWordKey key, TLanguage language, std::initializer_list<TWordValue> values) {
  return FillWord(Word(key, language), values);
}

// The match is exact, so "JA" or "ja-JP" gives none. The index found in LanguageCodes is used in
// Languages, so the two arrays must keep the same order.
std::optional<TLanguage> LanguageOfCode(std::string_view code) {
  for (std::size_t i = 0; i < LanguageCodes.size(); ++i) {
    if (LanguageCodes[i] == code) {
      return Languages[i];
    }
  }
  return std::nullopt;
}

std::string_view ParityWord(const TAlphabet& alphabet, TLanguage language) {
  if (language == TLanguage::Japanese) {
    return alphabet.ParityWord;
  }
  // The alphabet is recognised by its address, not its contents: a copy of OddAlphabet would be
  // named even.
  return &alphabet == &OddAlphabet ? catalogue::EnglishOdd : catalogue::EnglishEven;
}

std::string_view GroupName(TFlagGroup group, TLanguage language) {
  std::string key = "group.";
  key += FlagGroupInfo(group).Name;
  return WordOf(key, language);
}

// The prefix follows the level stored in the finding, not the one in the table. For a TooFewKeys
// finding with keys 2, party 5 and least_keys 3, the English line is "Error: Too few keys: with 5
// in the party you need at least 3, not 2."
std::string FindingLine(const TFinding& finding, TLanguage language) {
  std::string line(InLanguage(
      finding.Level == THighlightLevel::Error ? catalogue::ErrorPrefix : catalogue::WarningPrefix,
      language));
  AppendTemplate(line, TemplateOf(finding, language), finding, language);
  return line;
}

}  // namespace ww
