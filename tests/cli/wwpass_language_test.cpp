// wwpass in English: --lang, the locale it defaults from, and the text output in English.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/json_lines.h"
#include "support/wwpass_run.h"

namespace ww::test {
namespace {

using nlohmann::json;

// A real password, one the README fabricates, and the real one with one letter misread.
constexpr const char* RealPassword = "チロミヲチヲノチインホチテロ";
// Goes through the same analysis and JSON comparisons as the two others.
constexpr const char* FabricatedPassword = "エミアモエチスネイメアトチツ";
// Differs from the real password at position 10 alone, where ン is read as ソ.
constexpr const char* MisreadPassword = "チロミヲチヲノチイソホチテロ";

// Reads in binary, so the comparison is byte for byte. A file that cannot be opened is recorded as
// a failure and yields an empty string, and the test goes on.
std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(CLI_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(WwpassLanguage, AnalysisInEnglishMatchesTheFixture) {
  const TRunResult run =
      RunWwpass({"--lang", "en", "analyze", RealPassword, FabricatedPassword, MisreadPassword});
  EXPECT_EQ(run.Status, 1);  // the misreading carries an error line
  // The entire output is compared, so any change to the English wording of an analysis needs the
  // fixture changed with it.
  EXPECT_EQ(run.Out, Fixture("analyze_en.txt"));
  EXPECT_EQ(run.Err, "");
}

TEST(WwpassLanguage, TheLocaleChoosesUnlessLangIsGiven) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Environment;
    std::vector<std::string> Options;
    bool English;
  };
  // The cases fix the order: --lang, then LC_ALL, LC_MESSAGES and LANG, where the first that is
  // not empty decides. With LC_ALL empty, LC_MESSAGES=en_US.UTF-8 wins over LANG=ja_JP.UTF-8 and
  // gives English. C, other languages and no setting at all give Japanese.
  const std::vector<TCase> cases = {
      {"nothing set", {}, {}, false},
      {"English in LANG", {"LANG=en_GB.UTF-8"}, {}, true},
      {"C", {"LANG=C"}, {}, false},
      {"C.UTF-8", {"LANG=C.UTF-8"}, {}, false},
      {"Japanese", {"LANG=ja_JP.UTF-8"}, {}, false},
      {"another language", {"LANG=de_DE.UTF-8"}, {}, false},
      {"LC_ALL before LANG", {"LC_ALL=C", "LANG=en_US.UTF-8"}, {}, false},
      {"LC_ALL before LC_MESSAGES", {"LC_ALL=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, {}, true},
      {"LC_MESSAGES before LANG", {"LC_MESSAGES=ja_JP.UTF-8", "LANG=en_US.UTF-8"}, {}, false},
      {"an empty LC_ALL is passed over",
       {"LC_ALL=", "LC_MESSAGES=en_US.UTF-8", "LANG=ja_JP.UTF-8"},
       {},
       true},
      {"--lang ja over the locale", {"LANG=en_US.UTF-8"}, {"--lang", "ja"}, false},
      {"--lang en over the locale", {"LC_ALL=ja_JP.UTF-8"}, {"--lang", "en"}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The options go between the command and the password; other tests put --lang before the
    // command or after the password.
    std::vector<std::string> arguments = {"analyze"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    arguments.emplace_back(RealPassword);
    const TRunResult run = RunWwpass(arguments, {.Environment = c.Environment});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Both openings are checked, so empty output fails whichever language is expected.
    EXPECT_EQ(run.Out.starts_with("Password: "), c.English) << run.Out;
    EXPECT_EQ(run.Out.starts_with("パスワード: "), !c.English) << run.Out;
  }
}

TEST(WwpassLanguage, AnUnknownLanguageIsAUsageErrorNamingTheChoices) {
  // Values must match exactly: a longer name, capitals and an empty value are all refused, whether
  // --lang stands before or after the command.
  const std::vector<std::vector<std::string>> commands = {
      {"analyze", "--lang", "fr", RealPassword},
      {"--lang", "english", "analyze", RealPassword},
      {"search", "--lang", "EN", "--count", "コナミ？？？？？？？？？？？"},
      {"fabricate", "--lang", ""},
  };
  for (const std::vector<std::string>& command : commands) {
    // Every command in the table needs at least three elements for this trace.
    SCOPED_TRACE(command[1] + " " + command[2]);
    // The English locale does not stand in for the refused value: the run ends with a usage error
    // and prints nothing on standard output.
    const TRunResult run = RunWwpass(command, {.Environment = {"LANG=en_US.UTF-8"}});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(Contains(run.Err, "--lang")) << run.Err;
    EXPECT_TRUE(Contains(run.Err, "ja or en")) << run.Err;
  }
  const TRunResult help = RunWwpass({"analyze", "--help"});
  EXPECT_TRUE(Contains(help.Out, "--lang LANG")) << help.Out;
}

TEST(WwpassLanguage, ExplainNamesEachBitInWords) {
  const TRunResult run = RunWwpass({"explain", "--lang", "en", MisreadPassword});
  EXPECT_EQ(run.Status, 1);
  std::vector<std::string> lines;
  std::istringstream stream(run.Out);
  // Split into lines so that the expected texts below must match a whole line, not just a part of
  // one.
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  for (const char* expected : {
           "Password: チロミヲチヲノチイソホチテロ",
           "Letter 1 チ",
           "  Bit 1: TwinBee: Rocket Punch (ticked) = 1",
           "Letter 14 ロ",
           "Letters carrying the number of bullets: 7 12 14",
           "Letters carrying the misreading check (A): 1 2 3 4 5 6 7 8",
       }) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }
  // Searched as a fragment, because the exponent differs from bit to bit.
  EXPECT_TRUE(Contains(run.Out, "part of the number of bullets (the 2^")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, "\nRead again: letters ")) << run.Out;
  // Nothing of the core's identifiers; nothing but ASCII besides the letters of the password.
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // The trailing underscores make CHECKSUM_ and KEY_ stand for whole families of identifiers.
    for (const char* identifier : {"BULLET", "HELD_KEYS", "CHECKSUM_", "KEY_", "ROCKET_PUNCH"}) {
      EXPECT_FALSE(Contains(line, identifier));
    }
    // The space after "Letter" matters: headings such as "Letter 1 チ" quote a kana and are let
    // off, while "Letters carrying ..." lines must still be pure ASCII.
    if (!line.starts_with("Password: ") && !line.starts_with("Letter ")) {
      // Without the cast, a platform with signed char would see the bytes of a kana as negative
      // numbers, which are below 0x80, and the check would pass for them.
      EXPECT_TRUE(std::all_of(line.begin(), line.end(),
                              [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
    }
  }
}

TEST(WwpassLanguage, ListingsAndFabricationSpeakEnglish) {
  // Lines are looked for anywhere in the output, in no order, and the exit status is not compared.
  // A line break at the end of an entry pins the end of that line.
  struct TCase {
    std::vector<std::string> Arguments;
    std::vector<std::string> Lines;
  };
  // The numbers of candidates and matches, 54 and 75776, depend on the edit costs and the search
  // rules, so a change there shows up here as well. In the last case fabricate accepts 1030
  // bullets and keeps 1030 - 1024 = 6, whereas search refuses a count above 1023.
  const std::vector<TCase> cases = {
      {{"repair", "ツソアマチ　タスヤアタ　エヨイチ", "--limit", "2"},
       {"Candidate 1 (cost 1, encryption 1)\n",
        "  Edit: letter 4 マ → ム (the strokes point the same way), cost 1\n",
        "  State: Keys: Edo; Party: Konami Man, Konami Lady; Bullets 300\n",
        "  Warning: Konami Lady is not in the party: the game cannot be finished.\n",
        "(2 of 54 shown. --limit changes how many.)\n"}},
      {{"repair", RealPassword}, {"This password works as it is (encryption 3)\n"}},
      {{"repair", "？？？？？？？？？？？？？？"},
       {"No fitting password within 2 edit(s).\n",
        "(Unread letters: 14. wwpass search can find them.)\n"}},
      {{"search", "コナミ？？？？？？？？？？？", "PARTY_FUMA", "--bullet", "100", "--limit", "1"},
       {"コナミヲチ　ヒナマチソ　ヘマキナ  Encryption: 1\n",
        "  Warning: The objects fixed on the maps will not appear.\n",
        "(1 of 75776 shown. --limit changes how many.)\n"}},
      {{"search", MisreadPassword}, {"Nothing found.\n"}},
      {{"fabricate", "--encryption", "1", "--bullet", "1030"},
       {"Bullets: 1030\n", "Bullets in the password: 6\n", "Encryption: 1\n",
        "Warning: Too many bullets (1030): the game keeps only the remainder after 1024.\n"}},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> arguments = c.Arguments;
    // Placed right after the command name, which moves the command's own first argument to index
    // 3, where the trace reads it. A case with a bare command would make that read run past the
    // end.
    arguments.insert(arguments.begin() + 1, {"--lang", "en"});
    SCOPED_TRACE(arguments[0] + " " + arguments[3]);
    const TRunResult run = RunWwpass(arguments);
    for (const std::string& line : c.Lines) {
      EXPECT_TRUE(Contains(run.Out, line)) << line << "\n" << run.Out;
    }
  }
}

// A record without what is rendered for people: its lines and the words of its edits.
json WithoutRenderedTexts(json record) {
  // The record is taken by value, so the caller's copy keeps its texts. Erasing a key that an
  // object does not have does nothing.
  record.erase("lines");
  // The check is needed because looking up a missing key in a non-const json object would insert
  // it as null and change the record.
  if (record.contains("edits")) {
    for (json& edit : record["edits"]) {
      edit.erase("text");
    }
  }
  // Only explain records have letters with bits; each bit keeps its name, index and value, and
  // loses just its wording.
  if (record.contains("letters")) {
    for (json& letter : record["letters"]) {
      for (json& bit : letter["bits"]) {
        bit.erase("words");
      }
    }
  }
  return record;
}

// Scripts read the same records whatever the language: only the rendered texts may differ.
TEST(WwpassLanguage, JsonRecordsKeepTheirFieldsAndValues) {
  // Each command runs twice and the results are compared, so fabricate gets a fixed seed and the
  // listings a small limit.
  const std::vector<std::vector<std::string>> commands = {
      {"analyze", "--json", RealPassword, MisreadPassword, FabricatedPassword},
      {"explain", "--json", MisreadPassword},
      {"fabricate", "--json", "--seed", "7", "PARTY_FUMA"},
      {"repair", "--json", MisreadPassword, "--limit", "3"},
      {"search", "--json", "コナミ？？？？？？？？？？？", "--limit", "2"},
  };
  // Taken by copy, because --lang is inserted between the two runs. The first run names no
  // language and supplies the Japanese side.
  for (std::vector<std::string> command : commands) {
    SCOPED_TRACE(command[0]);
    const TRunResult japanese = RunWwpass(command);
    command.insert(command.begin() + 1, {"--lang", "en"});
    const TRunResult english = RunWwpass(command);
    EXPECT_EQ(english.Status, japanese.Status);
    const std::vector<json> ja = JsonLines(japanese.Out);
    const std::vector<json> en = JsonLines(english.Out);
    // Both checks are fatal: unequal sizes would make the loop read past the end of ja, and two
    // empty outputs would agree without testing anything.
    ASSERT_EQ(en.size(), ja.size());
    ASSERT_FALSE(en.empty());
    for (std::size_t i = 0; i < en.size(); ++i) {
      EXPECT_EQ(WithoutRenderedTexts(en[i]), WithoutRenderedTexts(ja[i]));
      // Records without lines, such as the totals that close a listing, fall back to an empty
      // array. Every rendered line must open with one of two English words, which also shows that
      // --lang reached the JSON output.
      for (const json& line : en[i].value("lines", json::array())) {
        const std::string text = line.get<std::string>();
        EXPECT_TRUE(text.starts_with("Error: ") || text.starts_with("Warning: ")) << text;
      }
    }
  }
}

}  // namespace
}  // namespace ww::test
