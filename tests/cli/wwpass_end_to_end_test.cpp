// wwpass as a user runs it: arguments in, text or JSON Lines and an exit status out.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "codec/password_data.h"
#include "support/json_lines.h"
#include "support/wwpass_run.h"

namespace ww::test {
namespace {

using nlohmann::json;

constexpr const char* ReferencePassword = "ツソアタイツアヤアタエツツソ";
constexpr const char* Replacement = "\xEF\xBF\xBD";  // U+FFFD

int CountOccurrences(const std::string& text, const std::string& what) {
  int count = 0;
  // The search goes on one byte after each hit, so overlapping hits count: "\n\n" is found twice
  // in three line feeds.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// Runs fabricate and returns its one record. Text on standard error counts as a failure, so this
// suits arguments that draw no message. ASSERT cannot be used in a function that returns a value;
// without a record the result is a null json, not a read from an empty vector.
json FabricateJson(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"fabricate", "--json"});
  const TRunResult run = RunWwpass(arguments);
  EXPECT_TRUE(run.Err.empty()) << run.Err;
  const std::vector<json> lines = JsonLines(run.Out);
  EXPECT_EQ(lines.size(), 1u);
  return lines.empty() ? json() : lines.front();
}

// Status is expected both of fabricate and of analyze run on the password it made.
struct TStateCase {
  const char* Name;
  std::vector<std::string> Arguments;  // encryption, bullet and fields
  int Status;
};

// The names come from FlagTable, so a flag added there joins the "everything" case without a
// change here.
std::vector<std::string> EveryFieldName() {
  std::vector<std::string> names;
  for (const TFlagInfo& info : FlagTable) {
    names.emplace_back(info.Key);
  }
  return names;
}

std::vector<std::string> Joined(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Each case names its encryption number, because a random draw would make two runs with the same
// arguments differ. The list is filled before main runs and reads FlagTable while doing so, so
// that table must be ready by then.
const std::vector<TStateCase> StateCases = {
    {"nothing set", {"--encryption", "1"}, 0},
    {"both Konami heroes",
     {"--encryption", "2", "--bullet", "1000", "PARTY_KONAMIMAN", "party_konamilady=1"},
     0},
    {"everything", Joined({"--encryption", "3", "--bullet", "1000"}, EveryFieldName()), 0},
    {"Fuma's weapon without Fuma",
     {"--encryption", "4", "--bullet", "5", "KEY_FUMA", "WEAPON_FUMA"},
     1},
};

TEST(WwpassRoundTrip, FabricatedPasswordAnalysesBackToTheSameStateAndChecks) {
  for (const TStateCase& c : StateCases) {
    SCOPED_TRACE(c.Name);
    const json made = FabricateJson(c.Arguments);
    EXPECT_EQ(made["has_error"], c.Status == 1);

    // The password travels alone: analyze has to recover the state from its letters, without the
    // record it came from.
    const TRunResult run = RunWwpass({"analyze", "--json", made["password"]});
    EXPECT_EQ(run.Status, c.Status);
    const std::vector<json> lines = JsonLines(run.Out);
    ASSERT_EQ(lines.size(), 1u);
    const json& found = lines.front();
    EXPECT_EQ(found["ok"], true);
    // A password that was just made must score 0; the reference password, for comparison, scores
    // -2 in the tests below.
    EXPECT_EQ(found["score"], 0);
    EXPECT_EQ(found["encryption"], made["encryption"]);
    EXPECT_EQ(found["state"], made["state"]);
    // fabricate's checksum is a number while checksum_text is a string, so the number is turned
    // into decimal text first.
    EXPECT_EQ(found["checksum_text"], std::to_string(made["checksum"].get<int>()));
    EXPECT_EQ(found["display"], made["display"]);
    EXPECT_EQ(found["lines"], made["lines"]);
    EXPECT_EQ(found["marks"], made["marks"]);
    EXPECT_EQ(found["has_error"], made["has_error"]);
  }
}

TEST(WwpassRoundTrip, TextOfAFabricationEqualsTextOfItsAnalysis) {
  for (const TStateCase& c : StateCases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> arguments = c.Arguments;
    arguments.insert(arguments.begin(), "fabricate");
    const TRunResult made = RunWwpass(arguments);
    EXPECT_EQ(made.Status, c.Status);
    // The display form, separators and all, is what a user copies from the output.
    const std::string display = FabricateJson(c.Arguments)["display"];
    // The display form comes from another run of fabricate with the same arguments, which gives
    // the same password because the cases fix the encryption number.
    const TRunResult found = RunWwpass({"analyze", display});
    EXPECT_EQ(found.Status, c.Status);
    EXPECT_EQ(found.Out, made.Out);
    // Two empty outputs would be equal too, so a line label is looked for as well.
    EXPECT_NE(made.Out.find("鍵: "), std::string::npos);
  }
}

TEST(WwpassFabricate, FromPasswordKeepsItsStateAndEncryptionUnlessTold) {
  const json made = FabricateJson(
      {"--encryption", "3", "--bullet", "77", "PARTY_KONAMIMAN", "PARTY_KONAMILADY", "KEY_MOAI"});
  const std::string password = made["password"];

  const json again = FabricateJson({"--from", password});
  // The password itself must match, not just the state. That works only if the encryption number
  // is taken over from --from and not drawn again.
  EXPECT_EQ(again["password"], password);
  EXPECT_EQ(again["state"], made["state"]);

  // Arguments beside --from override what was carried over: KEY_MOAI=0 clears a field that was
  // set, "0012" is read as 12, and encryption 3 becomes 1. The other fields must stay as they
  // were.
  const json changed =
      FabricateJson({"--from", password, "KEY_MOAI=0", "--bullet", "0012", "--encryption", "1"});
  json expected = made["state"];
  expected["KEY_MOAI"] = false;
  expected["BULLET"] = 12;
  expected["ENCRYPTION"] = 1;
  EXPECT_EQ(changed["state"], expected);
  EXPECT_EQ(changed["encryption"], 1);
}

TEST(WwpassFabricate, RandomEncryptionIsOneToFourAndRecordedInTheState) {
  // Leaving the number out and giving 0 mean the same: draw one. The state must then record the
  // number drawn and not the 0 that was asked for.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--encryption", "0"}}) {
    const json made = FabricateJson(arguments);
    const int encryption = made["encryption"];
    EXPECT_GE(encryption, 1);
    EXPECT_LE(encryption, 4);
    EXPECT_EQ(made["state"]["ENCRYPTION"], encryption);
  }
}

// Scripts run wwpass many times a second; each run must draw anew unless told to repeat.
TEST(WwpassFabricate, EveryRunDrawsAnewAndASeedRepeatsTheDraw) {
  // If the four numbers are equally likely, 40 runs give two or fewer different ones with a chance
  // of about 6 / 2^40, so the check for three does not fail by bad luck.
  std::set<int> drawn;
  for (int run = 0; run < 40; ++run) {
    drawn.insert(FabricateJson({}).value("encryption", 0));
  }
  EXPECT_GE(drawn.size(), 3u) << "40 runs drew too few different encryption numbers";

  std::set<int> seeded;
  // 4294967295 is the largest seed accepted; one more is a usage error, as a later test checks.
  for (const char* seed : {"0", "1", "2", "3", "4", "5", "6", "7", "4294967295"}) {
    SCOPED_TRACE(seed);
    const json first = FabricateJson({"--seed", seed, "KEY_GOEMON"});
    EXPECT_EQ(FabricateJson({"--seed", seed, "KEY_GOEMON"}), first);
    seeded.insert(first.value("encryption", 0));
  }
  // Repeating alone would also hold if the seed were ignored and the number fixed. Two different
  // numbers among the nine seeds rule that out.
  EXPECT_GE(seeded.size(), 2u) << "the seed does not reach the draw";
}

TEST(WwpassFabricate, BulletBeyondTheFieldIsKeptInTheStateAndWarned) {
  // A state without the two Konami heroes earns marks of its own. Both are set so that BULLET,
  // where 2025 is above the 1023 a password can hold, is the one target marked.
  const json made = FabricateJson(
      {"--encryption", "1", "--bullet", "2025", "PARTY_KONAMIMAN", "PARTY_KONAMILADY"});
  EXPECT_EQ(made["state"]["BULLET"], 2025);
  EXPECT_EQ(made["marks"], json({{"BULLET", "Error"}}));
  EXPECT_EQ(made["lines"].size(), 2u);
  EXPECT_EQ(made["has_error"], true);
}

// A state record takes about a kilobyte: --state-json reads at most 1 MB and stops there with
// the reason, also of a file that never ends.
TEST(WwpassFabricate, StateJsonIsReadUpToOneMegabyte) {
  using namespace std::chrono_literals;
  constexpr std::size_t Limit = 1 << 20;
  std::string padded = FabricateJson({"--encryption", "1"})["state"].dump();
  padded.resize(Limit, ' ');
  const std::vector<std::string> arguments = {"fabricate", "--json", "--state-json", "-"};
  const TRunResult whole = RunWwpass(arguments, {.Input = padded, .GiveUpAfter = 60s});
  EXPECT_EQ(whole.Status, 0) << whole.Err;
  EXPECT_EQ(JsonLines(whole.Out).size(), 1u);

  const TRunResult over = RunWwpass(arguments, {.Input = padded + " ", .GiveUpAfter = 60s});
  EXPECT_EQ(over.Status, 3);
  EXPECT_EQ(over.Out, "");
  EXPECT_NE(over.Err.find("standard input holds more than 1 MB"), std::string::npos) << over.Err;

  const TRunResult endless =
      RunWwpass({"fabricate", "--state-json", "/dev/zero"}, {.GiveUpAfter = 60s});
  EXPECT_EQ(endless.Status, 3);
  EXPECT_NE(endless.Err.find("'/dev/zero' holds more than 1 MB"), std::string::npos) << endless.Err;
}

TEST(WwpassAnalyze, SeveralArgumentsGiveOneJsonLineEach) {
  const std::string good = FabricateJson({"PARTY_KONAMIMAN", "PARTY_KONAMILADY"})["display"];
  const TRunResult run = RunWwpass({"analyze", "--json", good, ReferencePassword, "あいう"});
  EXPECT_EQ(run.Status, 1);
  const std::vector<json> lines = JsonLines(run.Out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["input"], good);
  EXPECT_EQ(lines[0]["lines"], json::array());
  EXPECT_EQ(lines[0]["has_error"], false);

  EXPECT_EQ(lines[1]["score"], -2);
  EXPECT_EQ(lines[1]["checksum_text"], "0？ 0？");
  EXPECT_EQ(lines[1]["lines"][0], "（エラー）それは基準パスワードです。");
  EXPECT_EQ(lines[1]["marks"]["Password"], "Error");
  EXPECT_EQ(lines[1]["marks"]["CheckSum"], "Error");

  EXPECT_EQ(lines[2]["password"], "アイウ");
  EXPECT_EQ(lines[2]["display"], "アイウ");  // no group spaces after the last letter
  EXPECT_EQ(lines[2]["ok"], false);
  for (const char* member : {"score", "encryption", "checksum_text", "state"}) {
    EXPECT_TRUE(lines[2][member].is_null()) << member;
  }
  EXPECT_EQ(lines[2]["marks"], json({{"Password", "Error"}}));
  EXPECT_EQ(lines[2]["lines"].back(),
            "（エラー）文字数が足りません。全部で14文字入力してください。");
}

// Romaji that ends before its vowel is no letter: the record reads the letters before it, and
// wwpass says what it did not read. A lone n where ン cannot stand is the beginning of ナ … too.
TEST(WwpassAnalyze, RomajiShortOfItsVowelIsSaidToBeUnfinished) {
  const TRunResult run = RunWwpass({"analyze", "--json", "chiromiwochiwonochiinhochiter",
                                    "chiromiwochiwon", "chiromiwochiwonochiin"});
  const std::vector<json> records = JsonLines(run.Out);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["password"], "チロミヲチヲノチインホチテ");
  EXPECT_EQ(records[1]["password"], "チロミヲチヲ");
  EXPECT_EQ(records[2]["password"], "チロミヲチヲノチイン");  // ン stands in even places
  EXPECT_NE(run.Err.find("'chiromiwochiwonochiinhochiter': \u201Cr\u201D at the end is no letter "
                         "until its vowel follows."),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("'chiromiwochiwon': \u201Cn\u201D at the end"), std::string::npos)
      << run.Err;
  EXPECT_EQ(run.Err.find("chiromiwochiwonochiin'"), std::string::npos) << run.Err;
}

// A tab, a hyphen, a slash, a dot or a comma keeps letters apart as a space does, in an argument
// and on a line; a line of the notebook's export is still read for its password alone.
TEST(WwpassAnalyze, SeparatorsInATypedPasswordAreNoLetters) {
  const std::string real = "チロミヲチヲノチインホチテロ";
  const TRunResult run =
      RunWwpass({"analyze", "--json", "チロミヲチ-ヲノチイン-ホチテロ",
                 "チロミヲチ/ヲノチイン.ホチテロ,", "-"},
                {.Input = "チロミヲチ\tヲノチイン\tホチテロ\n"
                          "チロミヲチヲノチインホチテロ\tmy save\t2026-12-16T22:03:42.000Z\n"});
  const std::vector<json> records = JsonLines(run.Out);
  ASSERT_EQ(records.size(), 4u);
  for (const json& record : records) {
    EXPECT_EQ(record["password"], real) << record["input"];
    EXPECT_EQ(record["has_error"], false) << record["input"];
  }
  EXPECT_EQ(records[3]["input"], real);
}

// However long a password's line, what the field cannot hold is left out, and said to be.
TEST(WwpassAnalyze, WhatTheFieldCannotHoldIsSaidToBeLeftOut) {
  std::string line;
  for (int i = 0; i < 100; ++i) {
    line += "-";
  }
  const TRunResult run =
      RunWwpass({"analyze", "--json"}, {.Input = line + "チロミヲチヲノチインホチテロ\n"});
  const std::vector<json> records = JsonLines(run.Out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["password"], "");
  EXPECT_NE(run.Err.find("line 1: The password field holds 64 bytes; the rest was left out."),
            std::string::npos)
      << run.Err;
}

TEST(WwpassAnalyze, ExitStatusSaysWhetherAnyErrorLineWasPrinted) {
  const std::string onlyWarnings = FabricateJson({})["display"];
  const std::string clean = FabricateJson({"PARTY_KONAMIMAN", "PARTY_KONAMILADY"})["display"];
  struct TCase {
    std::vector<std::string> Passwords;
    int Status;
  };
  // Warnings alone leave the status at 0. In the last row the bad password stands between two good
  // ones, so a status taken from just the first or last one would be wrong.
  for (const TCase& c : {TCase{{clean}, 0}, TCase{{onlyWarnings}, 0}, TCase{{ReferencePassword}, 1},
                         TCase{{"アイ"}, 1}, TCase{{clean, "アイ", clean}, 1}}) {
    // The trace shows the last password of the row, which for the three-password row is the good
    // one and not アイ.
    SCOPED_TRACE(c.Passwords.back());
    std::vector<std::string> arguments = {"analyze"};
    arguments.insert(arguments.end(), c.Passwords.begin(), c.Passwords.end());
    EXPECT_EQ(RunWwpass(arguments).Status, c.Status);
  }
}

// Every line of standard input but a blank one is one record, whatever it holds, and says
// which line it was; what could not be read whole is said on standard error.
TEST(WwpassAnalyze, StandardInputLinesOfAnyKindAreEachAnalysed) {
  const std::string good = FabricateJson({"PARTY_KONAMIMAN", "PARTY_KONAMILADY"})["display"];
  // 400000 letters of three bytes each make a line of 1.2 million bytes, which must not disturb
  // the lines after it.
  std::string longLine;
  for (int i = 0; i < 400000; ++i) {
    longLine += "あ";
  }
  // The length is needed because the text starts with a NUL, where a plain C string would already
  // end.
  const std::string junk("\0\x01\x02\x83\x41\x7f", 6);
  const std::string input = good + "\n" + "\n" + "\xff\xfe\xfd\n" + junk + "\n" + longLine + "\n" +
                            good + "\r\n" + ReferencePassword;

  const TRunResult run = RunWwpass({"analyze", "--json"}, {.Input = input});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("line 3 cannot be read"), std::string::npos) << run.Err;
  // 18 is what remains of the 32 letters kept from the long line once 14 are analysed.
  EXPECT_NE(run.Err.find("line 5: 18 letters after the 14th"), std::string::npos) << run.Err;
  const std::vector<json> records = JsonLines(run.Out);
  ASSERT_EQ(records.size(), 6u);
  std::vector<int> lines;
  for (const json& record : records) {
    lines.push_back(record["line"].get<int>());
  }
  EXPECT_EQ(lines, (std::vector<int>{1, 3, 4, 5, 6, 7}));

  EXPECT_EQ(records[0]["has_error"], false);
  // The raw bytes would not be valid in JSON, so the input member shows replacement characters in
  // their place.
  EXPECT_NE(records[1]["input"].get<std::string>().find(Replacement), std::string::npos);
  EXPECT_EQ(records[1]["ok"], false);
  // Not UTF-8, but Shift_JIS: its ア is read.
  EXPECT_EQ(records[2]["input"], std::string("\0\x01\x02\xE3\x82\xA2\x7f", 7));
  // Being decoded is not enough: the line still does not hold the 14 letters a password needs.
  EXPECT_EQ(records[2]["ok"], false);

  // The field would hold 64 bytes of the long line: 32 letters, of which 14 are analysed.
  std::string analysed;
  std::string leftOver;
  // The long line was made of あ, but the record holds ア, since hiragana is read as katakana.
  for (int i = 0; i < 32; ++i) {
    (i < 14 ? analysed : leftOver) += "ア";
  }
  EXPECT_EQ(records[3]["password"], analysed);
  EXPECT_EQ(records[3]["left_over"], leftOver);
  // The record repeats only the start of the input, about 4096 bytes, so a huge line does not make
  // a huge record.
  EXPECT_LE(records[3]["input"].get<std::string>().size(), 4096u + 3u);

  EXPECT_EQ(records[4]["input"], good);  // the CR of CR LF is gone
  EXPECT_EQ(records[4]["state"], records[0]["state"]);
  EXPECT_EQ(records[5]["score"], -2);
}

std::string Utf16Le(const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// UTF-16 lines are read as UTF-16 whatever befalls them: a line longer than the reader keeps
// is cut between two units, dropping the half of a pair the cut parts, and a line with a unit
// that is no character (a lone surrogate, an odd byte at the end) is read as far as it
// decodes, so the password at its start is analysed and no NUL reaches the record.
TEST(WwpassAnalyze, Utf16LinesLongOrBrokenAreReadAsFarAsTheyDecode) {
  const std::u16string password = u"ツソアタイツアヤアタエツツソ";
  // 4096 bytes are kept: 2048 units, the last of them the first half of a pair.
  const std::u16string cutInsideAPair = password + std::u16string(2047 - password.size(), u'ア') +
                                        u"\U0001F600" + std::u16string(3000, u'ア');
  const std::u16string loneSurrogate = password + u'\xD800' + u"アア";
  const std::string input = "\xFF\xFE" +
                            Utf16Le(cutInsideAPair + u"\r\n" + loneSurrogate + u"\n" + password) +
                            "A";  // an odd byte at the very end

  const TRunResult run = RunWwpass({"analyze", "--json"}, {.Input = input});
  const std::vector<json> records = JsonLines(run.Out);
  ASSERT_EQ(records.size(), 3u) << run.Err;
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i]["line"], i + 1);
    EXPECT_EQ(records[i]["password"], ReferencePassword);
    EXPECT_EQ(records[i]["input"].get<std::string>().find('\0'), std::string::npos);
  }
  EXPECT_EQ(run.Err.find("line 1 cannot"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("line 2 cannot be read as utf-16le throughout"), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find("line 3 cannot be read as utf-16le throughout"), std::string::npos)
      << run.Err;
  EXPECT_NE(records[1]["input"].get<std::string>().find(Replacement), std::string::npos);
}

TEST(WwpassAnalyze, StandardInputInTextModeGivesOneBlockPerLine) {
  // Four lines, of which the second is blank, so three blocks are expected. The third line holds a
  // byte that is no text and still gets its block.
  const std::string input = std::string(ReferencePassword) + "\n\n\xff\n" + ReferencePassword;
  const TRunResult run = RunWwpass({"analyze"}, {.Input = input});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(CountOccurrences(run.Out, "パスワード: "), 3);
  // Three blocks have two gaps of one empty line. Because overlapping hits count, an extra line
  // feed in a gap would raise the number.
  EXPECT_EQ(CountOccurrences(run.Out, "\n\n"), 2);
  EXPECT_EQ(CountOccurrences(run.Out, "（エラー）それは基準パスワードです。"), 2);
}

TEST(WwpassAnalyze, EmptyStandardInputPrintsNothing) {
  // Without a password nothing is wrong, so empty input ends with status 0, and not even an empty
  // record is printed.
  const TRunResult run = RunWwpass({"analyze", "--json"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "");
}

TEST(WwpassUsage, UsageErrorsExitTwoWithAMessageAndNoOutput) {
  struct TCase {
    std::vector<std::string> Arguments;
    const char* Message;
  };
  // Several rows lie just outside a range: encryption 5 and -1 around 0 to 4, and seed 4294967296
  // above 32 bits. " -0001" is still read as a number and so gets the range message, whereas "12a"
  // is no number and is quoted back.
  const std::vector<TCase> cases = {
      {{}, "subcommand"},
      {{"decode"}, "decode"},
      {{"analyze", "--color"}, "--color"},
      {{"fabricate", "PARTY_BOWSER"}, "PARTY_BOWSER"},
      {{"fabricate", "PARTY_FUMA=2"}, "0 or 1"},
      {{"fabricate", "BULLET=5"}, "--bullet"},
      {{"fabricate", "--encryption", "x"}, "--encryption"},
      {{"fabricate", "--encryption", "5"}, "--encryption"},
      {{"fabricate", "--encryption", "-1"}, "--encryption"},
      {{"fabricate", "--bullet", "12a"}, "12a"},
      {{"fabricate", "--bullet", "99999999999"}, "99999999999"},
      {{"fabricate", "--from", "アイウ"}, "文字数が足りません"},
      {{"fabricate", "--bullet", "-5"}, "0 or more"},
      {{"fabricate", "--bullet", " -0001"}, "0 or more"},
      {{"fabricate", "--seed", "-1"}, "--seed"},
      {{"fabricate", "--seed", "4294967296"}, "--seed"},
      {{"search", "??????????????", "--limit", "-1"}, "0 (every match) or a positive count"},
      // An empty value (a script's unset variable) would otherwise list every match.
      {{"search", "??????????????", "--limit", ""}, "0 (every match) or a positive count"},
      {{"search", "??????????????", "--limit", "+5"}, "0 (every match) or a positive count"},
      {{"repair", "アアアアアアアアアアアアアア", "--limit", ""},
       "0 (every candidate) or a positive"},
      {{"repair", "アアアアアアアアアアアアアア", "--limit", "-1"},
       "0 (every candidate) or a positive"},
  };
  for (const TCase& c : cases) {
    // The arguments are joined because the first row has none, and front() on an empty vector is
    // undefined.
    std::string trace;
    for (const std::string& argument : c.Arguments) {
      trace += argument + " ";
    }
    SCOPED_TRACE(trace);
    const TRunResult run = RunWwpass(c.Arguments);
    EXPECT_EQ(run.Status, 2);
    // Nothing may be written before the arguments are found wrong, or a script would take a
    // partial result for an answer.
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    // The largest double is about 1.8e+308. A range message must not show such a bound to the
    // user.
    EXPECT_EQ(run.Err.find("e+308"), std::string::npos) << run.Err;
  }
}

// A full disk must not pass for success.
TEST(WwpassOutput, UnwritableOutputExitsThreeWithAMessage) {
  if (::access("/dev/full", W_OK) != 0) {
    GTEST_SKIP() << "no /dev/full here";
  }
  // The runs cover text, JSON and the version line. The reference password would give status 1 on
  // a working output, so the failed write has to take precedence over the finding.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"analyze", ReferencePassword},
        std::vector<std::string>{"fabricate", "--json"}, std::vector<std::string>{"--version"}}) {
    SCOPED_TRACE(arguments.front());
    const TRunResult run = RunWwpass(arguments, {.Stdout = "/dev/full"});
    EXPECT_EQ(run.Status, 3);
    EXPECT_NE(run.Err.find("could not be written"), std::string::npos) << run.Err;
  }
}

// A search of every password runs for minutes; a full disk must end it at the first write.
TEST(WwpassOutput, SearchStopsAtTheFirstFailedWrite) {
  if (::access("/dev/full", W_OK) != 0) {
    GTEST_SKIP() << "no /dev/full here";
  }
  // Inside this loop the name json means the flag and hides the type.
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    // Fourteen question marks leave every letter open and a limit of 0 lists every match, so only
    // the failed write can end this search early.
    std::vector<std::string> arguments = {"search", "??????????????", "--limit", "0"};
    if (json)
      arguments.push_back("--json");
    // The 60 seconds separate a search that stops at its first write from one that carries on to
    // the end.
    const TRunResult run =
        RunWwpass(arguments, {.Stdout = "/dev/full", .GiveUpAfter = std::chrono::seconds(60)});
    EXPECT_EQ(run.Status, 3);
    EXPECT_NE(run.Err.find("could not be written"), std::string::npos) << run.Err;
  }
}

// wwpass with its standard output into a pipe that this test holds and never reads, so that
// the output fills the pipe and waits; its standard error into another.
class TBlockedOutputRun {
 public:
  explicit TBlockedOutputRun(std::vector<std::string> arguments) {
    if (pipe2(out_, O_CLOEXEC) != 0 || pipe2(err_, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    arguments.insert(arguments.begin(), WWPASS_PATH);
    std::vector<std::string> environment = Environment({});
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    for (std::string& entry : environment)
      envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(out_[1]);
    close(err_[1]);
  }
  ~TBlockedOutputRun() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_[0]);
    close(err_[0]);
  }
  TBlockedOutputRun(const TBlockedOutputRun&) = delete;
  TBlockedOutputRun& operator=(const TBlockedOutputRun&) = delete;

  pid_t Pid() const { return pid_; }
  // Until the pipe holds all it can; false when the program ended first.
  bool WaitUntilTheOutputWaits() {
    const int capacity = fcntl(out_[0], F_GETPIPE_SZ);
    for (int pending = 0; ioctl(out_[0], FIONREAD, &pending) == 0 && pending < capacity;) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        reaped_ = true;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The exit status, -1 for a signal; -2 when it has not ended within `guard` (then killed).
  int Wait(std::chrono::seconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!reaped_ && std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_)
        reaped_ = true;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!reaped_) {
      kill(pid_, SIGKILL);  // so that its standard error ends
      waitpid(pid_, &status_, 0);
      reaped_ = true;
      return -2;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  std::string Err() const {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(err_[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

 private:
  int out_[2] = {-1, -1};
  int err_[2] = {-1, -1};
  pid_t pid_ = -1;
  int status_ = 0;
  bool reaped_ = false;
};

// Ctrl-C ends a listing whose reader stopped reading (a pager left open): the write that waits
// is interrupted rather than restarted, and the run ends with 130 at once.
TEST(WwpassOutput, CtrlCWhileTheOutputWaitsForItsReaderEndsTheRun) {
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    std::vector<std::string> arguments = {"search", "??????????????", "--limit", "0"};
    if (json)
      arguments.push_back("--json");
    TBlockedOutputRun run(arguments);
    ASSERT_GT(run.Pid(), 0);
    ASSERT_TRUE(run.WaitUntilTheOutputWaits()) << run.Err();
    ASSERT_EQ(kill(run.Pid(), SIGINT), 0);
    EXPECT_EQ(run.Wait(std::chrono::seconds(20)), 130) << "Ctrl-C did not end it";
    EXPECT_NE(run.Err().find("wwpass: interrupted after "), std::string::npos);
  }
}

TEST(WwpassOutput, UnreadableInputExitsThree) {
  // A directory opens but cannot be read. Taken for an empty input, it would end with status 0.
  const TRunResult run = RunWwpass({"analyze"}, {.Stdin = "/"});
  EXPECT_EQ(run.Status, 3);
  EXPECT_NE(run.Err.find("could not be read"), std::string::npos) << run.Err;
}

// After "--" every word is a positional of the subcommand, after those given before it.
TEST(WwpassUsage, WordsAfterTheOptionEndAreThePositionals) {
  const json made = FabricateJson({"--encryption", "1", "PARTY_FUMA", "--", "KEY_FUMA"});
  EXPECT_EQ(made["state"]["PARTY_FUMA"], true);
  EXPECT_EQ(made["state"]["KEY_FUMA"], true);
  const TRunResult analysed = RunWwpass({"analyze", "--json", ReferencePassword, "--", "-h"});
  EXPECT_EQ(analysed.Status, 1);
  const std::vector<json> records = JsonLines(analysed.Out);
  ASSERT_EQ(records.size(), 2u) << analysed.Out;
  EXPECT_EQ(records[1]["input"], "-h");
  const TRunResult repaired = RunWwpass({"repair", "--limit", "1", "--", ReferencePassword});
  EXPECT_EQ(repaired.Status, 0) << repaired.Err;
}

// The warning of letters after the 14th counts them in good English, and names a long
// argument by its start and how much of it was left out rather than echo it whole.
TEST(WwpassAnalyze, LeftOverLettersAreCountedAndALongArgumentIsCut) {
  const TRunResult one = RunWwpass({"analyze", std::string(ReferencePassword) + "ア"});
  EXPECT_NE(one.Err.find("'ツソアタイツアヤアタエツツソア': 1 letter after the 14th was left out"),
            std::string::npos)
      << one.Err;
  const TRunResult two = RunWwpass({"analyze", std::string(ReferencePassword) + "アア"});
  EXPECT_NE(two.Err.find(": 2 letters after the 14th were left out"), std::string::npos) << two.Err;

  std::string huge = ReferencePassword;
  while (huge.size() < 120 * 1024) {  // a single argument may hold 128 KB at the most
    huge += "ア";
  }
  const TRunResult cut = RunWwpass({"analyze", huge});
  EXPECT_LT(cut.Err.size(), 400u) << cut.Err.substr(0, 400);
  EXPECT_NE(cut.Err.find("'ツソアタイツアヤアタエツツソアア"), std::string::npos) << cut.Err;
  EXPECT_NE(cut.Err.find("…' (" + std::to_string(huge.size() - 96) + " more bytes left out)"),
            std::string::npos)
      << cut.Err;
}

TEST(WwpassUsage, VersionAndHelp) {
  const TRunResult version = RunWwpass({"--version"});
  EXPECT_EQ(version.Status, 0);
  // The whole line is compared, so this text has to change together with the version.
  EXPECT_EQ(version.Out, "wwpass 0.4.4.55\n");

  const TRunResult help = RunWwpass({"--help"});
  EXPECT_EQ(help.Status, 0);
  for (const char* word : {"analyze", "fabricate", "--version"}) {
    EXPECT_NE(help.Out.find(word), std::string::npos) << word;
  }
  const TRunResult analyzeHelp = RunWwpass({"analyze", "--help"});
  EXPECT_EQ(analyzeHelp.Status, 0);
  // 64 bytes is the length at which a long line is cut, 32 letters of two bytes, so the help must
  // tell the user about it.
  EXPECT_NE(analyzeHelp.Out.find("64 bytes"), std::string::npos);
  const TRunResult fabricateHelp = RunWwpass({"fabricate", "--help"});
  // One field name stands for the list of names the help must offer, since fabricate refuses a
  // name it does not know.
  EXPECT_NE(fabricateHelp.Out.find("RIPPLE_LASER"), std::string::npos);
  // "none" is refused as an encryption number, so the help must not offer it.
  EXPECT_NE(fabricateHelp.Out.find("--encryption, 0 or leave it out"), std::string::npos);
  EXPECT_EQ(fabricateHelp.Out.find("none"), std::string::npos);
}

}  // namespace
}  // namespace ww::test
