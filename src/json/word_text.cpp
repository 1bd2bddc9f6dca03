#include "json/word_text.h"

#include <algorithm>

namespace ww {

std::string FilledWord(TWordKey key, TLanguage language, std::initializer_list<TWordValue> values) {
  return FilledWordOf(key.Key(), language, values);
}

std::string FilledWordOf(std::string_view key, TLanguage language,
                         std::initializer_list<TWordValue> values) {
  std::string_view text = WordOf(key, language);
  std::string filled;
  while (!text.empty()) {
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
      break;
    }
    filled += text.substr(0, open);
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const auto* value = std::find_if(values.begin(), values.end(),
                                     [name](const TWordValue& each) { return each.first == name; });
    filled += value == values.end() ? text.substr(open, close - open + 1)
                                    : std::string_view(value->second);
    text.remove_prefix(close + 1);
  }
  filled += text;
  return filled;
}

TLanguage LanguageOfCode(std::string_view code) {
  return code == "en" ? TLanguage::English : TLanguage::Japanese;
}

}  // namespace ww
