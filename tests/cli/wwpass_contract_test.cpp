// What a scripter relies on: no silent wrong answer, the files players have, and records that
// say what they mean. Each case is a command line with its input, the records it writes and
// its exit status.
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/wwpass_run.h"

namespace ww::test {
namespace {

using nlohmann::json;

constexpr const char* ReferencePassword = "ツソアタイツアヤアタエツツソ";
// A real password, and the same read with one letter wrong: its checksum does not hold.
constexpr const char* RealPassword = "チロミヲチヲノチインホチテロ";
constexpr const char* MisreadPassword = "チロミヲチヲノチイソホチテロ";

std::vector<json> JsonLines(const std::string& out) {
  std::vector<json> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(json::parse(line));
  }
  return lines;
}

struct TContractCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::string Input;
  int Status;
  std::size_t Records;
  std::function<void(const std::vector<json>&, const std::string& err)> Check;
};

void RunCases(const std::vector<TContractCase>& cases) {
  for (const TContractCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRunResult run = RunWwpass(c.Arguments, {.Input = c.Input});
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    const std::vector<json> records = JsonLines(run.Out);
    ASSERT_EQ(records.size(), c.Records) << run.Out;
    c.Check(records, run.Err);
  }
}

TEST(WwpassContract, NoSilentWrongAnswer) {
  RunCases({
      {"a misread --from is refused with its findings",
       {"fabricate", "--json", "--from", MisreadPassword},
       "",
       1,
       0,
       [](const std::vector<json>&, const std::string& err) {
         EXPECT_NE(err.find("--from"), std::string::npos) << err;
         EXPECT_NE(err.find("--allow-errors"), std::string::npos) << err;
         EXPECT_NE(err.find("（エラー）"), std::string::npos) << err;
       }},
      {"a misread --from is used when told, its findings still said",
       {"fabricate", "--json", "--seed", "1", "--allow-errors", "--from", MisreadPassword},
       "",
       0,
       1,
       [](const std::vector<json>&, const std::string& err) {
         EXPECT_NE(err.find("（エラー）"), std::string::npos) << err;
       }},
      {"the real password's state carries over whole",
       {"fabricate", "--json", "--seed", "1", "--from", RealPassword},
       "",
       0,
       1,
       [](const std::vector<json>& records, const std::string& err) {
         EXPECT_EQ(err, "");
         const json real = JsonLines(RunWwpass({"analyze", "--json", RealPassword}).Out)[0];
         json state = real["state"];
         EXPECT_EQ(records[0]["state"], state);
       }},
      {"letters after the 14th are said to be left over",
       {"analyze", "--json", std::string(ReferencePassword) + "アイウエオカ"},
       "",
       1,
       1,
       [](const std::vector<json>& records, const std::string& err) {
         EXPECT_EQ(records[0]["password"], ReferencePassword);
         EXPECT_EQ(records[0]["left_over"], "アイウエオカ");
         EXPECT_NE(err.find("6 letters after the 14th"), std::string::npos) << err;
       }},
      {"a bullet count the password cannot hold is told beside the one asked for",
       {"fabricate", "--json", "--bullet", "99999"},
       "",
       0,
       1,
       [](const std::vector<json>& records, const std::string&) {
         EXPECT_EQ(records[0]["state"]["BULLET"], 99999);
         EXPECT_EQ(records[0]["stored_bullet"], 99999 % 1024);
         const json back = JsonLines(RunWwpass({"analyze", "--json",
                                                records[0]["password"].get<std::string>()})
                                         .Out)[0];
         EXPECT_EQ(back["state"]["BULLET"], records[0]["stored_bullet"]);
       }},
  });
}

TEST(WwpassContract, RecordsSayWhatTheyMean) {
  RunCases({
      {"fits is no error, ok only the letter check",
       {"analyze", "--json", ReferencePassword, RealPassword},
       "",
       1,
       2,
       [](const std::vector<json>& records, const std::string&) {
         EXPECT_EQ(records[0]["ok"], true);
         EXPECT_EQ(records[0]["fits"], false);
         EXPECT_EQ(records[1]["fits"], true);
         EXPECT_EQ(records[0]["checksum"], nullptr);
         EXPECT_EQ(records[1]["checksum_text"],
                   std::to_string(records[1]["checksum"].get<int>()));
       }},
      {"explain carries the analysis's state, findings and fits",
       {"explain", "--json", MisreadPassword},
       "",
       1,
       1,
       [](const std::vector<json>& records, const std::string&) {
         const json analysis = JsonLines(RunWwpass({"analyze", "--json", MisreadPassword}).Out)[0];
         for (const char* member : {"state", "lines", "has_error", "fits", "marks"}) {
           EXPECT_EQ(records[0][member], analysis[member]) << member;
         }
       }},
      {"fabricate gives its checksum as analyze does",
       {"fabricate", "--json", "--encryption", "3", "PARTY_KONAMIMAN"},
       "",
       0,
       1,
       [](const std::vector<json>& records, const std::string&) {
         const json analysis =
             JsonLines(RunWwpass({"analyze", "--json", records[0]["password"].get<std::string>()})
                           .Out)[0];
         EXPECT_EQ(records[0]["checksum"], analysis["checksum"]);
         EXPECT_EQ(records[0]["checksum_text"], analysis["checksum_text"]);
       }},
      {"a state read back from a record makes the same password",
       {"fabricate", "--json", "--state-json", "-"},
       JsonLines(RunWwpass({"analyze", "--json", RealPassword}).Out)[0].dump(),
       0,
       1,
       [](const std::vector<json>& records, const std::string&) {
         EXPECT_EQ(records[0]["password"], RealPassword);
       }},
      {"repair ends with its totals",
       {"repair", "--json", "--limit", "2", MisreadPassword},
       "",
       0,
       3,
       [](const std::vector<json>& records, const std::string&) {
         const json& totals = records[2]["totals"];
         EXPECT_EQ(totals["listed"], 2);
         EXPECT_EQ(totals["limit"], 2);
         EXPECT_GT(totals["matches"].get<int>(), 2);
         EXPECT_EQ(totals["pages"], (totals["matches"].get<int>() + 1) / 2);
         EXPECT_EQ(totals["cut"], true);
       }},
  });
}

TEST(WwpassContract, SearchListingEndsWithTotalsThatAgreeWithTheCount) {
  const std::vector<std::string> word = {"--anywhere", "コナミヲチヒ", "RICE_BALL"};
  for (const std::string limit : {"0", "3"}) {
    SCOPED_TRACE(limit);
    std::vector<std::string> arguments = {"search", "--json", "--limit", limit};
    arguments.insert(arguments.end(), word.begin(), word.end());
    const TRunResult run = RunWwpass(arguments);
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::vector<json> records = JsonLines(run.Out);
    ASSERT_GE(records.size(), 2u);
    std::vector<std::string> count = {"search", "--json", "--count"};
    count.insert(count.end(), word.begin(), word.end());
    const json total = JsonLines(RunWwpass(count).Out).at(0)["count"];
    const json& totals = records.back()["totals"];
    EXPECT_EQ(totals["matches"], total);
    EXPECT_EQ(totals["listed"], records.size() - 1);
    EXPECT_EQ(totals["cut"], limit != "0" && total.get<std::size_t>() > 3);
    std::set<std::string> passwords;
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
      EXPECT_TRUE(passwords.insert(records[i]["password"].get<std::string>()).second);
      EXPECT_NE(records[i]["password"].get<std::string>().find("コナミヲチヒ"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace ww::test
