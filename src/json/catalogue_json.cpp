#include "json/catalogue_json.h"

#include <string>
#include <utility>

#include "codec/password_data.h"
#include "rules/catalogue.h"
#include "rules/catalogue_texts.h"
#include "rules/catalogue_words.h"
#include "rules/highlight_target.h"

namespace ww {
namespace {

std::string_view LanguageCode(TLanguage language) {
  return language == TLanguage::Japanese ? "ja" : "en";
}

TJson WordsToJson(TLanguage language) {
  TJsonObject words(catalogue::PageScriptWords.size() + FlagGroupCount + FlagCount + 3);
  const auto addRows = [&words, language](const auto& rows) {
    for (const catalogue::TWordTexts& row : rows) {
      words.Add(row.Key, std::string(language == TLanguage::Japanese ? row.Japanese : row.English));
    }
  };
  addRows(catalogue::PageScriptWords);
  // Of the words every front end shows, the page's scripts name only the groups and a box in its
  // group; the rest the core words itself, and a first visit should not carry them twice.
  for (const TFlagGroupInfo& group : FlagGroupTable) {
    words.Add("group." + std::string(group.Name), std::string(GroupName(group.Group, language)));
  }
  words.Add("anatomy.box", std::string(Word("anatomy.box", language)));
  for (const TFlagInfo& flag : FlagTable) {
    words.Add("box." + std::string(flag.Key), std::string(BoxName(flag.Flag, language)));
  }
  // A line's prefix names its level; the page takes it off where the level shows otherwise.
  for (const auto& [level, prefix] :
       {std::pair{THighlightLevel::Error, catalogue::ErrorPrefix},
        std::pair{THighlightLevel::Warning, catalogue::WarningPrefix}}) {
    words.Add("level." + std::string(FindingLevelName(level)),
              std::string(language == TLanguage::Japanese ? prefix.Japanese : prefix.English));
  }
  return words.Take();
}

}  // namespace

TJson CatalogueToJson() {
  TJsonObject languages(Languages.size());
  for (const TLanguage language : Languages) {
    languages.Add(LanguageCode(language), WordsToJson(language));
  }
  return languages.Take();
}

}  // namespace ww
