// The page's search and wwpass search read a filter alike: the same searches run with the same
// count, and the same ones are refused with the same words.
#include "json/search_request.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/wwpass_run.h"

namespace ww {
namespace {

// One search in both spellings. Ok says whether both sides must run it or both must refuse it.
struct TFilterCase {
  const char* Pattern;
  const char* Filter;                  // as the page sends it
  std::vector<std::string> Arguments;  // the same search for wwpass
  bool Ok;
};

TEST(SearchRequest, PageAndWwpassGiveTheSameAnswerAndWords) {
  const std::string konami = "コナミ？？？？？？？？？？？";
  const std::vector<TFilterCase> cases = {
      {"こなみ？？？？？？？？？？？",
       R"({"flags":{"RICE_BALL":true,"MANTLE":false},"bullet":5})",
       {konami, "RICE_BALL", "MANTLE=0", "--bullet", "5"},
       true},
      {"コナミ？？？？？？？？？？？",
       R"({"flags":{},"bullet":1023})",
       {konami, "--bullet", "1023"},
       true},
      {"コナミ？？？？？？？？？？？",
       R"({"flags":{},"bullet":-5})",
       {konami, "--bullet", "-5"},
       false},
      {"コナミ？？？？？？？？？？？",
       R"({"flags":{},"bullet":5000})",
       {konami, "--bullet", "5000"},
       false},
      {"こなみ",
       R"({"flags":{"PARTY_FUMA":true},"anywhere":true})",
       {"--anywhere", "コナミ", "PARTY_FUMA"},
       true},
      {"コカ", R"({"anywhere":true})", {"--anywhere", "コカ"}, false},
      // Romaji and a short pattern read alike by both.
      {"konami", R"({})", {"konami"}, true},
      {"nana", R"({"anywhere":true})", {"--anywhere", "nana"}, true},
      {"", R"({})", {""}, false},
      {"ワ？？？？？？？？？？？？？", R"({})", {"ワ？？？？？？？？？？？？？"}, false},
      {"コナミ？？？？？？？？？？？",
       R"({"flags":{"NO_SUCH_FIELD":true}})",
       {konami, "NO_SUCH_FIELD"},
       false},
  };
  for (const TLanguage language : Languages) {
    const std::string code(LanguageCodes[static_cast<std::size_t>(language)]);
    for (const TFilterCase& c : cases) {
      SCOPED_TRACE(code + " " + c.Pattern + " " + c.Filter);
      const TSearchRequest request = ReadSearchRequest(c.Pattern, c.Filter, language);
      std::vector<std::string> arguments = {"--lang", code, "search", "--count"};
      arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
      const test::TRunResult run = test::RunWwpass(arguments);
      EXPECT_EQ(request.Ok, c.Ok);
      if (c.Ok) {
        EXPECT_TRUE(request.Lines.empty());
        EXPECT_EQ(run.Out, std::to_string(CountMatches(request.Query)) + "\n") << run.Err;
        EXPECT_EQ(SearchCountToJson(c.Pattern, c.Filter, language)["count"],
                  CountMatches(request.Query));
        continue;
      }
      EXPECT_EQ(run.Status, 2);
      ASSERT_FALSE(request.Lines.empty());
      EXPECT_EQ(SearchCountToJson(c.Pattern, c.Filter, language)["lines"], TJson(request.Lines));
      // An unknown key cannot come from the page's own list; wwpass names it in its own words.
      if (std::string(c.Filter).find("NO_SUCH_FIELD") == std::string::npos) {
        for (const std::string& line : request.Lines) {
          EXPECT_NE(run.Err.find(line), std::string::npos) << line << "\n" << run.Err;
        }
      }
    }
  }
}

// A refusal the page alone can meet, and every note, in the language asked for.
TEST(SearchRequest, WordsItsRefusalsAndNotesInTheLanguageAsked) {
  // Both faults are reported in one answer, so reading goes on after the first. The flag's line
  // comes first although the bullets stand first in the filter.
  const TJson japanese = SearchCountToJson("こなみ", R"({"bullet":"five","flags":{"X":true}})");
  EXPECT_EQ(japanese["lines"],
            TJson({"「X」という状態の項目はありません。", "弾丸は数字で指定してください。"}));
  const TJson english =
      SearchCountToJson("こなみ", R"({"bullet":"five","flags":{"X":true}})", TLanguage::English);
  EXPECT_EQ(english["lines"],
            TJson({"No state item is called X.", "Give the bullets as a number."}));
  // Notes are given even when the search is refused. The three letters of こなみ are taken as the
  // start of the password, and the other 11 places are left open.
  EXPECT_EQ(english["notes"],
            TJson({"Read as the first 3 of 14 letters; the rest may be any letter (？)."}));
  // Asking for a page of matches refuses with the same kind of lines as asking for a count.
  EXPECT_EQ(SearchPageToJson("？", R"({"bullet":2000})", 0, 1, TLanguage::English)["lines"],
            TJson({"Bullets go from 0 to 1023 (2000 cannot be held)."}));
}

TEST(SearchRequest, APageOfMatchesIsTheListingFromItsOffset) {
  const char* filter = R"({"flags":{"RICE_BALL":true},"anywhere":true})";
  // Thirty rows from the start cover the ten from offset 20 exactly: page row 0 is row 20 and page
  // row 9 is row 29. This holds only if matches come in the same order on each call.
  const TJson all = SearchPageToJson("コナミ", filter, 0, 30);
  const TJson page = SearchPageToJson("コナミ", filter, 20, 10);
  // These sizes must hold before the loop indexes up to row 29, hence ASSERT and not EXPECT.
  ASSERT_EQ(all["matches"].size(), 30u);
  ASSERT_EQ(page["matches"].size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(page["matches"][i], all["matches"][20 + i]);
  }
  EXPECT_TRUE(page["matches"][0]["summary"].is_string());
}

// The letters of a text of kana and "？", each 3 bytes of UTF-8, without the group spaces.
std::vector<std::string> LettersOf(const std::string& text) {
  std::vector<std::string> letters;
  for (std::size_t at = 0; at < text.size(); at += 3) {
    if (text.substr(at, 3) != "　") {
      letters.push_back(text.substr(at, 3));
    }
  }
  return letters;
}

// Each match of a word anywhere shows where the word sits in it: the letters of the first place
// it stands in are one part, the group spaces kept where they fall; a pattern at its positions
// marks nothing.
TEST(SearchRequest, AMatchShowsWhereItsWordSits) {
  struct TCase {
    const char* Pattern;
    const char* Filter;
    const char* Word;  // as the letters show it, "" for none
  };
  const std::vector<TCase> cases = {
      {"konami", R"({"anywhere":true})", "コナミ"},
      {"ナ？ナ", R"({"anywhere":true})", "ナ？ナ"},
      {"ワ", R"({"anywhere":true})", "ワ"},
      // Across the space between the first two groups, and up to a space.
      {"？？？？？？コナミ", R"({"anywhere":true})", "？？？？？？コナミ"},
      {"？？？？コ", R"({"anywhere":true})", "？？？？コ"},
      {"konami", R"({})", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Pattern) + " " + c.Filter);
    const std::vector<std::string> word = LettersOf(c.Word);
    const TJson page = SearchPageToJson(c.Pattern, c.Filter, 0, 40);
    ASSERT_EQ(page["matches"].size(), 40u);
    for (const TJson& match : page["matches"]) {
      std::string joined;
      std::vector<std::size_t> marked;  // where the marked part starts, in letters
      std::size_t letter = 0;
      std::vector<std::string> markedLetters;
      for (const TJson& part : match["display_parts"]) {
        const std::string text = part["text"].get<std::string>();
        joined += text;
        const std::vector<std::string> letters = LettersOf(text);
        if (part["word"].get<bool>()) {
          marked.push_back(letter);
          markedLetters = letters;
        }
        letter += letters.size();
      }
      EXPECT_EQ(joined, match["display"].get<std::string>());
      if (word.empty()) {
        EXPECT_TRUE(marked.empty());
        continue;
      }
      ASSERT_EQ(marked.size(), 1u) << match["display"];
      // The first place the word's letters stand in the password, wildcards any letter.
      const std::vector<std::string> letters = LettersOf(match["display"].get<std::string>());
      std::size_t first = letters.size();
      for (std::size_t at = 0; at + word.size() <= letters.size() && first == letters.size();
           ++at) {
        bool fits = true;
        for (std::size_t i = 0; i < word.size(); ++i) {
          fits = fits && (word[i] == "？" || word[i] == letters[at + i]);
        }
        first = fits ? at : first;
      }
      EXPECT_EQ(marked[0], first) << match["display"];
      EXPECT_EQ(markedLetters.size(), word.size());
      // The word's part neither starts nor ends with the space between two groups.
      for (const TJson& part : match["display_parts"]) {
        const std::string text = part["text"].get<std::string>();
        if (part["word"].get<bool>()) {
          EXPECT_NE(text.substr(0, 3), "\u3000") << text;
          EXPECT_NE(text.substr(text.size() - 3), "\u3000") << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ww
