// The catalogue's record the page is built with: every text in both languages under the same
// keys, the boxes and groups named as the catalogue names them, and the texts of the page's own
// readings (field, notebook) in the language asked for, the Japanese ones those of today.
#include "json/catalogue_json.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/password_data.h"
#include "entry/notebook_text.h"
#include "json/field_json.h"
#include "json/notebook_json.h"
#include "json/word_text.h"
#include "rules/catalogue.h"
#include "rules/finding.h"

namespace ww {
namespace {

std::set<std::string> KeysOf(const TJson& words) {
  std::set<std::string> keys;
  for (const auto& [key, text] : words.items()) {
    keys.insert(key);
  }
  return keys;
}

TEST(CatalogueJson, BothLanguagesHoldTheSameKeysEachWithAText) {
  const TJson catalogue = CatalogueToJson();
  ASSERT_EQ(KeysOf(catalogue), (std::set<std::string>{"ja", "en"}));
  EXPECT_EQ(KeysOf(catalogue["ja"]), KeysOf(catalogue["en"]));
  for (const char* language : {"ja", "en"}) {
    for (const auto& [key, text] : catalogue[language].items()) {
      SCOPED_TRACE(std::string(language) + " " + key);
      EXPECT_FALSE(text.get<std::string>().empty());
      // The page shows no text of wwpass's own.
      EXPECT_FALSE(key.starts_with("cli."));
    }
  }
}

TEST(CatalogueJson, NamesEachBoxAndGroupAsTheCatalogueDoes) {
  const TJson catalogue = CatalogueToJson();
  for (const auto& [code, language] :
       {std::pair{"ja", TLanguage::Japanese}, std::pair{"en", TLanguage::English}}) {
    for (const TFlagInfo& flag : FlagTable) {
      SCOPED_TRACE(flag.Key);
      EXPECT_EQ(catalogue[code]["box." + std::string(flag.Key)], BoxName(flag.Flag, language));
    }
    for (const TFlagGroupInfo& group : FlagGroupTable) {
      SCOPED_TRACE(group.Name);
      EXPECT_EQ(catalogue[code]["group." + std::string(group.Name)],
                GroupName(group.Group, language));
    }
  }
  // The window's captions are the Japanese names.
  EXPECT_EQ(catalogue["ja"]["box.KEY_GOEMON"], FlagTable[0].Caption);
}

// The page takes a line's level prefix off where the level shows otherwise: each prefix is
// the one the catalogue's lines of that level begin with.
TEST(CatalogueJson, LevelPrefixesAreHowTheLinesOfThatLevelBegin) {
  const TJson catalogue = CatalogueToJson();
  for (const auto& [code, language] :
       {std::pair{"ja", TLanguage::Japanese}, std::pair{"en", TLanguage::English}}) {
    for (const THighlightLevel level : {THighlightLevel::Error, THighlightLevel::Warning}) {
      TFinding finding;
      finding.Rule = TFindingRule::ReferencePassword;
      finding.Level = level;
      const std::string prefix = catalogue[code]["level." + std::string(FindingLevelName(level))];
      SCOPED_TRACE(prefix);
      EXPECT_TRUE(FindingLine(finding, language).starts_with(prefix));
      EXPECT_FALSE(prefix.empty());
    }
  }
}

TEST(WordText, FillsEachNamedValueAndLeavesAnUnknownNameAsWritten) {
  struct TCase {
    TLanguage Language;
    std::vector<TWordValue> Values;
    const char* Expected;
  };
  // "page.notebook.bad_line" is "{number}行目: {fault}" and "Line {number}: {fault}".
  const TCase cases[] = {
      {TLanguage::Japanese, {{"number", "3"}, {"fault", "x"}}, "3行目: x"},
      {TLanguage::English, {{"number", "3"}, {"fault", "x"}}, "Line 3: x"},
      {TLanguage::English, {{"fault", "{number}"}}, "Line {number}: {number}"},
      {TLanguage::English, {}, "Line {number}: {fault}"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    std::string filled;
    switch (c.Values.size()) {
      case 0:
        filled = Word("page.notebook.bad_line", c.Language, {});
        break;
      case 1:
        filled = Word("page.notebook.bad_line", c.Language, {c.Values[0]});
        break;
      default:
        filled = Word("page.notebook.bad_line", c.Language, {c.Values[0], c.Values[1]});
    }
    EXPECT_EQ(filled, c.Expected);
  }
  EXPECT_EQ(PageLanguageOfCode("en"), TLanguage::English);
  EXPECT_EQ(PageLanguageOfCode("ja"), TLanguage::Japanese);
  EXPECT_EQ(PageLanguageOfCode(""), TLanguage::Japanese);
}

// Each bad line of a notebook file reads in Japanese exactly as the notebook's reader words it,
// and has its own English.
TEST(NotebookJsonLanguage, BadLinesAndTheRefusalInEachLanguage) {
  TNotebookFile file{
      .Readable = true, .Encoding = TTextEncoding::Utf8, .Entries = {}, .BadLines = {}};
  for (const TNotebookLineFault fault : {TNotebookLineFault::Fields, TNotebookLineFault::Password,
                                         TNotebookLineFault::Label, TNotebookLineFault::Time}) {
    file.BadLines.push_back({.Number = file.BadLines.size() + 2, .Fault = fault, .Text = "x"});
  }
  const TJson japanese = NotebookFileToJson(file, TLanguage::Japanese);
  const TJson english = NotebookFileToJson(file, TLanguage::English);
  ASSERT_EQ(japanese["bad_lines"].size(), file.BadLines.size());
  std::set<std::string> englishTexts;
  for (std::size_t i = 0; i < file.BadLines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(japanese["bad_lines"][i]["text"], NotebookBadLineText(file.BadLines[i]));
    const std::string text = english["bad_lines"][i]["text"];
    EXPECT_TRUE(text.starts_with("Line " + std::to_string(i + 2) + ": the ")) << text;
    englishTexts.insert(text);
    EXPECT_EQ(english["bad_lines"][i]["fault"], japanese["bad_lines"][i]["fault"]);
  }
  EXPECT_EQ(englishTexts.size(), file.BadLines.size());

  const TNotebookFile refused = ReadNotebookFile(std::string(64, '\0'));
  ASSERT_FALSE(refused.Readable);
  EXPECT_EQ(NotebookFileToJson(refused, TLanguage::Japanese)["refusal"], NotebookRefusalText());
  EXPECT_EQ(NotebookFileToJson(refused, TLanguage::English)["refusal"],
            "This file is not a password notebook. Nothing was imported.");
}

TEST(FieldReadingLanguage, AMisplacedLetterIsNamedInEachLanguage) {
  struct TCase {
    const char* Input;
    TLanguage Language;
    const char* Line;
  };
  const TCase cases[] = {
      {"ン", TLanguage::Japanese, "1文字目の「ン」はこの位置に来ません（奇数の位置はア～ミ）。"},
      {"ン", TLanguage::English,
       "Letter 1 \u201Cン\u201D does not belong there: odd places take ア～ミ."},
      {"チア", TLanguage::English,
       "Letter 2 \u201Cア\u201D does not belong there: even places take ソ～ン."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const TJson misplaced = FieldReadingToJson(c.Input, c.Language)["misplaced"];
    ASSERT_EQ(misplaced.size(), 1U);
    EXPECT_EQ(misplaced[0]["line"], c.Line);
  }
}

}  // namespace
}  // namespace ww
