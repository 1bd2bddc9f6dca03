// wwpass explain as a user runs it: what each letter of a password carries.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "codec/layout.h"
#include "codec/letters.h"
#include "codec/password_data.h"
#include "entry/sjis.h"
#include "support/wwpass_run.h"

namespace ww::test {
namespace {

using nlohmann::json;

// Only the first line is parsed. A second line is recorded as a failure without ending the test,
// and the final newline does not count as one. Empty output leaves the line empty, so json::parse
// throws and the calling test fails.
json OneJsonLine(const TRunResult& run) {
  std::istringstream stream(run.Out);
  std::string line;
  std::getline(stream, line);
  std::string rest;
  EXPECT_FALSE(std::getline(stream, rest)) << "more than one line: " << rest;
  return json::parse(line);
}

// The state options go after --json in the order given. The exit status is not looked at here, so
// a state that the game would object to still gives its record; callers read has_error from it.
json Fabricated(const std::vector<std::string>& state) {
  std::vector<std::string> arguments = {"fabricate", "--json"};
  arguments.insert(arguments.end(), state.begin(), state.end());
  return OneJsonLine(RunWwpass(arguments));
}

// The UTF-8 letter at a position of a password text of 14 full-width letters.
std::string PasswordText(const json& password, int position) {
  const std::string text = password.get<std::string>();
  // Positions count from 1 and each full-width kana takes three bytes in UTF-8, so position 4
  // starts at byte (4 - 1) * 3 = 9. The result is wrong for text holding spaces or half-width
  // letters.
  return text.substr(static_cast<std::size_t>(position - 1) * 3, 3);
}

// The bits of a fitting password differ from the reference exactly where the state is set:
// each flag's bit is the flag, the bullet bits spell the bullet count.
TEST(WwpassExplain, SetBitsSpellTheDecodedState) {
  // The bullet counts cover a mixed pattern (235 = 128 + 64 + 32 + 8 + 2 + 1), all ten bits set
  // (1023) and none set (0).
  const std::vector<std::vector<std::string>> states = {
      {"--encryption", "1", "--bullet", "235", "KEY_MIKEY", "PARTY_KONAMIMAN", "LASER"},
      {"--encryption", "3", "--bullet", "1023", "PARTY_GOEMON", "WEAPON_GOEMON", "UNKNOWN_2"},
      {"--encryption", "4", "--bullet", "0", "KEY_KONG", "KEY_MOAI", "MANTLE", "ARMOR"},
  };
  for (const std::vector<std::string>& state : states) {
    const json made = Fabricated(state);
    SCOPED_TRACE(made["password"].get<std::string>());
    const TRunResult run = RunWwpass({"explain", "--json", made["password"]});
    // Status 1 does not mean a misread password here: the letters fit with score 0, but the state
    // they carry may have errors.
    EXPECT_EQ(run.Status, made["has_error"].get<bool>() ? 1 : 0);
    const json record = OneJsonLine(run);
    EXPECT_EQ(record["ok"], true);
    EXPECT_EQ(record["score"], 0);
    EXPECT_EQ(record["encryption"], made["encryption"]);
    EXPECT_EQ(record["read_again"], json::array());
    // Fatal, because the loop below would otherwise check too few letters and could miss flags
    // without saying so.
    ASSERT_EQ(record["letters"].size(), static_cast<std::size_t>(PasswordLength));
    // Gathered over all letters, since the bullet bits are spread over several of them; compared
    // only after the last letter.
    int bullet = 0;
    for (const json& letter : record["letters"]) {
      const int position = letter["position"].get<int>();
      EXPECT_EQ(letter["letter"], PasswordText(made["password"], position));
      for (const json& bit : letter["bits"]) {
        const json& carries = bit["carries"];
        if (carries.is_null()) {
          continue;
        }
        const std::string name = carries.get<std::string>();
        // Names that are missing from the fabricated state match neither branch and go unchecked.
        // BULLET is in the state but is a number, so it must not be compared with a single bit.
        if (made["state"].contains(name) && name != "BULLET") {
          EXPECT_EQ(bit["set"], made["state"][name]) << name;
          // A flag is carried by one letter only, so its list of positions must hold just this
          // one.
          EXPECT_EQ(record["fields"][name], json::array({position})) << name;
        } else if (name == "BULLET" && bit["set"].get<bool>()) {
          // The index is the bit's place in the bullet count, not in the letter: index 3 adds 8.
          bullet |= 1 << bit["index"].get<int>();
        }
      }
    }
    // A password has room for ten bullet bits, so a count is compared by its remainder: 1030 would
    // leave 6.
    EXPECT_EQ(bullet, made["state"]["BULLET"].get<int>() % 1024);
  }
}

TEST(WwpassExplain, MisreadChecksumLetterIsNamedToReadAgain) {
  TPasswordData state;
  state[TFlag::KEY_MIKEY] = true;
  state.BULLET = 40;
  TPasswordCode code = EncodePassword(state, 2).Code;
  // Index 8 is position 9, as the array counts from 0. The XOR flips a single bit after encoding,
  // so the rest of the code still belongs to the original state.
  code[8] ^= 16;  // letter 9 holds bit 0 of copy B
  const std::string password = SjisToUtf8(CodeToLetters(code).View());

  const TRunResult run = RunWwpass({"explain", "--json", password});
  EXPECT_EQ(run.Status, 1);
  const json record = OneJsonLine(run);
  // Letter 1 was not touched, yet it is expected too: the advice covers more than the letter that
  // was changed.
  EXPECT_EQ(record["read_again"], json::array({1, 9}));

  const TRunResult text = RunWwpass({"explain", password});
  // The leading line break and the bracket right after the 9 pin the whole list, so an extra
  // position would fail the match.
  EXPECT_NE(text.Out.find("\n読み直す文字: 1 9（"), std::string::npos) << text.Out;
}

TEST(WwpassExplain, LettersThatDoNotPassStillShowWhatTheyWouldCarry) {
  // Five letters only, so positions 6 to 14 are missing from the input but must still appear in
  // the record.
  const TRunResult run = RunWwpass({"explain", "--json", "ツソアタイ"});
  EXPECT_EQ(run.Status, 1);
  const json record = OneJsonLine(run);
  EXPECT_EQ(record["ok"], false);
  EXPECT_TRUE(record["encryption"].is_null());
  EXPECT_EQ(record["letters"][0]["letter"], "ツ");
  EXPECT_EQ(record["letters"][13]["letter"], "");
  EXPECT_TRUE(record["letters"][13]["value"].is_null());
  // Letter 1 was typed, but its bit has no value either, as no encryption was settled on.
  EXPECT_TRUE(record["letters"][0]["bits"][0]["set"].is_null());
  // What a bit carries depends on its position, so it is known even for the missing letter 14.
  EXPECT_EQ(record["letters"][13]["bits"][0]["carries"], "BULLET");
  EXPECT_EQ(record["fields"]["BULLET"], json::array({7, 12, 14}));
}

TEST(WwpassExplain, TextShowsEveryLetterAndTheSharedFields) {
  // With no password argument the passwords come from standard input, one to a line, and a line
  // that fails does not keep the other from being explained.
  const TRunResult run = RunWwpass({"explain"}, {.Input = "ツソアタイツアヤアタエツツソ\nあ\n"});
  EXPECT_EQ(run.Status, 1);  // the second line is too short; the first is a reference password
  // The pieces that begin with a line break must stand at the start of a line. The line for bit 1
  // of letter 8 stops after the equals sign and leaves the value open.
  for (const char* line :
       {"暗号化: 1（",
        "\n8文字目「ヤ」\n  1つ目: 読み違いを見つける数（B）の一部（2 の 6 乗の位） = ",
        "\n  2つ目: ツインビー「リップルレーザー」（なし） = 0\n",
        "\n弾丸の数を運ぶ文字: 7 12 14\n",
        "\n読み違いを見つける数（A）を運ぶ文字: 1 2 3 4 5 6 7 8\n", "\n暗号化: なし（",
        "\n14文字目「なし」\n"}) {
    EXPECT_NE(run.Out.find(line), std::string::npos) << line << "\n" << run.Out;
  }
  // The words of the chosen language, not the core's identifiers.
  for (const char* identifier : {"ROCKET_PUNCH", "HELD_KEYS", "CHECKSUM_A", "BULLET"}) {
    EXPECT_EQ(run.Out.find(identifier), std::string::npos) << identifier;
  }
  const TRunResult help = RunWwpass({"--help"});
  EXPECT_NE(help.Out.find("explain"), std::string::npos);
}

}  // namespace
}  // namespace ww::test
