// wwpass repair and wwpass search end to end: arguments in, text and JSON Lines out.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "codec/analysis.h"
#include "codec/layout.h"
#include "entry/sjis.h"
#include "finder/confusable_letters.h"
#include "finder/search.h"
#include "finder/search_pattern.h"
#include "support/json_lines.h"
#include "support/state_codes.h"
#include "support/wwpass_run.h"

namespace ww {
namespace {

using nlohmann::json;
using test::JsonLines;
using test::RunWwpass;
using enum TFlag;

// The records of a --json listing, without the totals that end it; those must count them.
std::vector<json> Listed(const std::string& out) {
  // Without a closing totals record the failure is noted and the records come back as they are.
  // Otherwise the totals are checked and dropped, so an empty result means a listing that found
  // nothing.
  std::vector<json> records = JsonLines(out);
  if (records.empty() || !records.back().contains("totals")) {
    ADD_FAILURE() << "no totals at the end of " << out;
    return records;
  }
  // The totals record does not count itself, hence size minus one.
  EXPECT_EQ(records.back()["totals"]["listed"], records.size() - 1);
  records.pop_back();
  return records;
}

// The original password in UTF-8, and the same with position 4 misread as a look-alike.
struct TPasswords {
  std::string Original;
  std::string Misread;
};

TPasswords Passwords() {
  const TPasswordData state = test::StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, KEY_GOEMON}, 300);
  const std::string original = test::TextOf(test::CodeOf(state, 1));  // ツソアムチ…
  std::string misread = original;
  // The text is still Shift_JIS, two bytes to a letter, so letter 4 starts at byte (4 - 1) * 2 =
  // 6. The swap has to come before the conversion to UTF-8, where letters take three bytes.
  misread.replace(6, 2, Utf8ToSjis("マ"));  // ム read as マ
  return {SjisToUtf8(original), SjisToUtf8(misread)};
}

// Whether a password text (UTF-8) fits under the given encryption number.
bool FitsUnder(const std::string& password, int encryption) {
  // Decodes the text again with the codec rather than believing the program's record. Text that
  // cannot be turned into a code does not fit, and a score that fits under another encryption
  // number is refused too.
  TPasswordCode code{};
  if (!LettersToCode(Utf8ToSjis(password), code)) {
    return false;
  }
  const TAnalysisResult result = ChooseVariant(code);
  return result.Score == ScoreFits && result.Encryption == encryption;
}

TEST(WwpassRepair, AFittingPasswordIsShownAlone) {
  const TPasswords p = Passwords();
  const auto run = RunWwpass({"repair", p.Original});
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Out.find("このパスワードはそのまま使えます（暗号化 1）"), std::string::npos);
  EXPECT_EQ(run.Out.find("候補"), std::string::npos);

  // An explicit --max-edits asks for the neighbours even though the password fits. The password
  // itself then comes first, at cost 0 and with no edits, and others must follow it.
  const auto asked = Listed(RunWwpass({"repair", p.Original, "--max-edits", "1", "--json"}).Out);
  ASSERT_GT(asked.size(), 1u);
  EXPECT_EQ(asked[0]["password"], p.Original);
  EXPECT_EQ(asked[0]["cost"], 0);
  EXPECT_TRUE(asked[0]["edits"].empty());
}

TEST(WwpassRepair, ListsCandidatesWithTheirEditsMostLikelyFirst) {
  const TPasswords p = Passwords();
  const auto run = RunWwpass({"repair", p.Misread, "--json", "--limit", "3"});
  EXPECT_EQ(run.Status, 0);
  const auto candidates = Listed(run.Out);
  // Fatal, as the first candidate is indexed right after.
  ASSERT_EQ(candidates.size(), 3u);
  const json& first = candidates[0];
  EXPECT_EQ(first["password"], p.Original);
  EXPECT_EQ(first["encryption"], 1);
  // One look-alike letter is the only edit, so the total cost is exactly that of this one kind.
  EXPECT_EQ(first["cost"], CostLooksAlike);
  ASSERT_EQ(first["edits"].size(), 1u);
  EXPECT_EQ(first["edits"][0]["kind"], "substitute");
  EXPECT_EQ(first["edits"][0]["position"], 4);
  EXPECT_EQ(first["edits"][0]["from"], "マ");
  EXPECT_EQ(first["edits"][0]["to"], "ム");
  EXPECT_TRUE(first["edits"][0]["reason"].is_string());
  EXPECT_EQ(first["changed"], json::array({4}));
  EXPECT_EQ(first["state"]["BULLET"], 300);
  EXPECT_EQ(first["state"]["PARTY_KONAMIMAN"], true);
  EXPECT_TRUE(first["lines"].is_array());
  for (const json& candidate : candidates) {
    EXPECT_TRUE(FitsUnder(candidate["password"], candidate["encryption"]));
    // Compares with the first candidate only; the order among the later ones is not checked.
    EXPECT_LE(first["cost"], candidate["cost"]);
  }

  const auto text = RunWwpass({"repair", p.Misread, "--limit", "1"});
  EXPECT_NE(text.Out.find("候補 1（コスト 1、暗号化 1）"), std::string::npos) << text.Out;
  // Three full-width spaces put the mark under the fourth letter.
  EXPECT_NE(text.Out.find("　　　＾"), std::string::npos) << text.Out;
  EXPECT_NE(text.Out.find("修正: 4文字目「マ」→「ム」"), std::string::npos) << text.Out;
  EXPECT_NE(text.Out.find("状態: 鍵[江戸] 仲間[コナミマン コナミレディ] 弾丸 300"),
            std::string::npos)
      << text.Out;
}

TEST(WwpassRepair, ExitStatusSaysWhetherAnythingWasFound) {
  struct TCase {
    std::vector<std::string> Arguments;
    int Status;
  };
  // Status 1 means the request was understood but nothing was found, as with only three letters.
  // Status 2 is a usage error: too many edits asked for, or no password at all.
  const std::vector<TCase> cases = {
      {{"repair", "アイウ"}, 1},
      {{"repair", "アイウ", "--json"}, 1},
      {{"repair", Passwords().Misread, "--max-edits", "4"}, 2},
      {{"repair"}, 2},
  };
  for (const TCase& c : cases) {
    // The guard is needed because some cases have fewer than three arguments.
    SCOPED_TRACE(c.Arguments.size() > 2 ? c.Arguments[2] : "");
    const auto run = RunWwpass(c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    // Even with no candidates the JSON output ends with a totals record, whose listed count must
    // then be 0.
    if (c.Status == 1 && c.Arguments.back() == "--json") {
      EXPECT_TRUE(Listed(run.Out).empty());
    }
  }
}

TEST(WwpassSearch, CountAgreesWithTheListingAndEveryMatchFits) {
  const std::string pattern = "ツ？ア？チタ？ヤア？エヨイ？";  // 923 matches
  const auto count = JsonLines(RunWwpass({"search", pattern, "--count", "--json"}).Out);
  ASSERT_EQ(count.size(), 1u);
  // A limit of 0 lists every match, which is what makes the listing comparable with --count.
  const auto listing = RunWwpass({"search", pattern, "--limit", "0", "--json"});
  EXPECT_EQ(listing.Status, 0);
  const auto matches = Listed(listing.Out);
  EXPECT_EQ(count[0]["count"], matches.size());
  // Without this, an empty listing and a count of 0 would agree and the loop would check nothing.
  ASSERT_FALSE(matches.empty());
  for (const json& match : matches) {
    EXPECT_TRUE(FitsUnder(match["password"], match["encryption"])) << match["password"];
    // Error states are left out unless --allow-errors is given.
    EXPECT_FALSE(match["has_error"]);
    EXPECT_TRUE(match["state"].is_object());
  }
}

TEST(WwpassSearch, HonoursFieldsBulletAndErrors) {
  const std::string pattern = "？？？？？？？？？？？？？？";
  // A bare field name asks for a set flag and "=0" for a clear one; the names may be in lower
  // case.
  const auto run = RunWwpass({"search", pattern, "PARTY_FUMA", "weapon_fuma=0", "--bullet", "777",
                              "--json", "--limit", "50"});
  EXPECT_EQ(run.Status, 0);
  const auto matches = Listed(run.Out);
  // The pattern leaves all letters open, so the limit alone decides how many are listed.
  ASSERT_EQ(matches.size(), 50u);
  for (const json& match : matches) {
    EXPECT_EQ(match["state"]["PARTY_FUMA"], true);
    EXPECT_EQ(match["state"]["WEAPON_FUMA"], false);
    EXPECT_EQ(match["state"]["BULLET"], 777);
    EXPECT_FALSE(match["has_error"]);
  }

  // The core's count, which the exhaustive tests check, is what --count prints.
  TSearchQuery query;
  // The query must mirror the command line below: the same letters, and errors allowed in both, or
  // the two counts would differ. Without --json the count is printed as a bare number and a line
  // break.
  query.Letters = ParseSearchPattern("ツ？？？？？？？？？？？？ン").Letters;
  query.AllowErrors = true;
  const auto withErrors =
      RunWwpass({"search", "ツ？？？？？？？？？？？？ン", "--count", "--allow-errors"});
  EXPECT_EQ(withErrors.Out, std::to_string(CountMatches(query)) + "\n");
}

// A pattern written down in groups reads as the same pattern, whatever keeps its groups apart.
TEST(WwpassSearch, SeparatorsInAPatternTakeNoPlace) {
  const std::string plain = RunWwpass({"search", "ツ？ア？チタ？ヤア？エヨイ？", "--count"}).Out;
  ASSERT_NE(plain, "0\n");
  for (const char* pattern :
       {"ツ？ア？チ-タ？ヤア？-エヨイ？", "ツ？ア？チ\tタ？ヤア？\tエヨイ？",
        "ツ？ア？チ/タ？ヤア？.エヨイ？,", "ツ？ア？チ、タ？ヤア？・エヨイ？"}) {
    SCOPED_TRACE(pattern);
    const auto run = RunWwpass({"search", pattern, "--count"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, plain);
  }
}

TEST(WwpassSearch, RefusesPatternsItCannotUse) {
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {{"search", "??ン???????????"}, "3文字目（奇数）に使える文字は「ア～ミ」です"},
      {{"search", ""}, "パターンは1～14文字にしてください（0文字あります）"},
      {{"search", "???????????????"}, "パターンは1～14文字にしてください（15文字あります）"},
      {{"search", "kx"}, "2文字目の「x」はパスワードの文字ではありません"},
      {{"search", "??????????????", "NO_SUCH_FIELD"}, "unknown field"},
      {{"search", "??????????????", "--bullet", "1024"}, "0 to 1023"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    const auto run = RunWwpass(c.Arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty());
  }
}

// A pattern typed as the password field takes it: romaji, and fewer than 14 letters read from
// the first on, which a note on standard error says; the output is that of the whole pattern.
TEST(WwpassSearch, TakesRomajiAndAShortPatternFromTheFirstLetter) {
  struct TCase {
    std::vector<std::string> Arguments;
    std::vector<std::string> Same;
    std::string Note;
  };
  const std::string note = "1文字目からの3文字として読み";
  const std::vector<TCase> cases = {
      {{"search", "konami", "--limit", "3"},
       {"search", "コナミ？？？？？？？？？？？", "--limit", "3"},
       note},
      {{"search", "コナミ", "--count"},
       {"search", "コナミ？？？？？？？？？？？", "--count"},
       note},
      {{"search", "--anywhere", "nana", "--count"},
       {"search", "--anywhere", "ナナ", "--count"},
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arguments[1]);
    const auto run = RunWwpass(c.Arguments);
    const auto same = RunWwpass(c.Same);
    EXPECT_EQ(run.Status, 0);
    EXPECT_FALSE(run.Out.empty());
    EXPECT_EQ(run.Out, same.Out);
    if (c.Note.empty()) {
      EXPECT_EQ(run.Err, "");
    } else {
      EXPECT_NE(run.Err.find(c.Note), std::string::npos) << run.Err;
    }
  }
}

TEST(WwpassSearch, NothingFoundExitsWithOne) {
  // Letters 1..4 fixed so that a member's weapon comes without him under every number.
  const auto run = RunWwpass({"search", "コナミマ??????????"});
  // The pattern itself is valid, so this is status 1 and not the 2 of a refused pattern.
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Out.find("見つかりませんでした。"), std::string::npos);
}

// Ctrl-C ends a long listing with 130, as shells expect of an interrupted program.
TEST(WwpassSearch, CtrlCStopsWithTheMatchesFoundSoFar) {
  // The limit of 0 with every letter open makes the listing long enough for the interrupt to
  // arrive while it is still running.
  const auto run =
      RunWwpass({"search", "??????????????", "--limit", "0", "--json"}, {.InterruptAfter = 200000});
  EXPECT_EQ(run.Status, 130);
  EXPECT_NE(run.Err.find("interrupted after"), std::string::npos) << run.Err;
  ASSERT_FALSE(run.Out.empty());
  EXPECT_EQ(run.Out.back(), '\n');  // whole records only
  // Uses JsonLines rather than Listed, so no totals record is demanded of an interrupted run. The
  // lower bound shows that matches found before the interrupt were kept.
  EXPECT_GE(JsonLines(run.Out).size(), 100u);
}

}  // namespace
}  // namespace ww
