// What a scripter relies on: no silent wrong answer, the files players have, and records that
// say what they mean. Each case is a command line with its input, the records it writes and
// its exit status.
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/json_lines.h"
#include "support/wwpass_run.h"

namespace ww::test {
namespace {

using nlohmann::json;

// Fourteen letters that all read, yet the password does not hold together: analyze gives it ok
// true, fits false and a null checksum, and exits with 1.
constexpr const char* ReferencePassword = "ツソアタイツアヤアタエツツソ";
// A real password, and the same read with one letter wrong: its checksum does not hold.
constexpr const char* RealPassword = "チロミヲチヲノチインホチテロ";
// The tenth letter is ソ where RealPassword has ン.
constexpr const char* MisreadPassword = "チロミヲチヲノチイソホチテロ";

// One run of wwpass and what it must give. Records is the exact number of JSON lines on standard
// output, so 0 means that nothing was written there; what goes to standard error is left to Check.
struct TContractCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::string Input;
  int Status;
  std::size_t Records;
  std::function<void(const std::vector<json>&, const std::string& err)> Check;
};

// Runs the cases in order and hands each one's parsed records to its Check. Check is called
// without a test for emptiness, so a case has to supply one: an empty std::function would throw.
void RunCases(const std::vector<TContractCase>& cases) {
  for (const TContractCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRunResult run = RunWwpass(c.Arguments, {.Input = c.Input});
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    const std::vector<json> records = JsonLines(run.Out);
    // This has to be an ASSERT, because the checks index the records without looking at the size.
    // On a mismatch it returns from RunCases, so the cases after the failed one do not run either.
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
         // The refusal has to name the option at fault, the option that overrides it and the
         // finding itself. With Records at 0 the case also proves that no password came out.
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
         // The same finding as in the refused case, but now beside a record and with status 0:
         // --allow-errors changes the outcome, not what is said.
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
         // The two states are compared as whole JSON objects, so a field that is dropped, added or
         // altered on the way through fabricate fails here without being named.
         EXPECT_EQ(records[0]["state"], state);
       }},
      {"letters after the 14th are said to be left over",
       {"analyze", "--json", std::string(ReferencePassword) + "アイウエオカ"},
       "",
       1,
       1,
       [](const std::vector<json>& records, const std::string& err) {
         // The input is 14 + 6 letters: the first fourteen are analysed as the password, and the
         // six others come back in left_over and are counted in the message.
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
         // The state keeps the number asked for, while stored_bullet tells what the password can
         // carry: 99999 % 1024 = 671, as 97 * 1024 = 99328 is taken off.
         EXPECT_EQ(records[0]["state"]["BULLET"], 99999);
         EXPECT_EQ(records[0]["stored_bullet"], 99999 % 1024);
         const json back = JsonLines(
             RunWwpass({"analyze", "--json", records[0]["password"].get<std::string>()}).Out)[0];
         // Reading the new password back must give 671, which shows that stored_bullet describes
         // the password itself and is not merely worked out for the record.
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
         // The two passwords part ok from fits: the letters of the first are in order, so ok is
         // true although it does not fit. That one misfit is enough to make the status of the
         // whole run 1.
         EXPECT_EQ(records[0]["ok"], true);
         EXPECT_EQ(records[0]["fits"], false);
         EXPECT_EQ(records[1]["fits"], true);
         // Without a fit there is no checksum to give, so the member is null and not 0, which
         // could be taken for a real sum.
         EXPECT_EQ(records[0]["checksum"], nullptr);
         // The text form is the plain decimal number, with no padding or sign added.
         EXPECT_EQ(records[1]["checksum_text"], std::to_string(records[1]["checksum"].get<int>()));
       }},
      {"explain carries the analysis's state, findings and fits",
       {"explain", "--json", MisreadPassword},
       "",
       1,
       1,
       [](const std::vector<json>& records, const std::string&) {
         const json analysis = JsonLines(RunWwpass({"analyze", "--json", MisreadPassword}).Out)[0];
         // Each member is compared with that of a separate analyze run on the same password, so
         // the two subcommands cannot drift apart. The misread password is used because it has
         // findings to compare.
         for (const char* member : {"state", "lines", "findings", "has_error", "fits", "marks"}) {
           EXPECT_EQ(records[0][member], analysis[member]) << member;
         }
       }},
      {"fabricate gives its checksum as analyze does",
       {"fabricate", "--json", "--encryption", "3", "PARTY_KONAMIMAN"},
       "",
       0,
       1,
       [](const std::vector<json>& records, const std::string&) {
         const json analysis = JsonLines(
             RunWwpass({"analyze", "--json", records[0]["password"].get<std::string>()}).Out)[0];
         // The checksum fabricate reports is held against the one analyze reads out of the
         // finished password, so both the number and its text have to survive the trip.
         EXPECT_EQ(records[0]["checksum"], analysis["checksum"]);
         EXPECT_EQ(records[0]["checksum_text"], analysis["checksum_text"]);
       }},
      {"a state read back from a record makes the same password",
       {"fabricate", "--json", "--state-json", "-"},
       JsonLines(RunWwpass({"analyze", "--json", RealPassword}).Out)[0].dump(),
       0,
       1,
       [](const std::vector<json>& records, const std::string&) {
         // The input was analyze's whole record of this password, not just its state, so
         // --state-json has to find the state inside a record. Getting the same letters back shows
         // that the state holds all that makes up the password.
         EXPECT_EQ(records[0]["password"], RealPassword);
       }},
      {"repair ends with its totals",
       {"repair", "--json", "--limit", "2", MisreadPassword},
       "",
       0,
       3,
       [](const std::vector<json>& records, const std::string&) {
         // With a limit of 2 the records are two repairs and then the totals, hence index 2.
         const json& totals = records[2]["totals"];
         EXPECT_EQ(totals["listed"], 2);
         EXPECT_EQ(totals["limit"], 2);
         // More than two matches are needed for the case to mean anything: otherwise nothing would
         // be cut off and the last check could not hold.
         EXPECT_GT(totals["matches"].get<int>(), 2);
         // Pages of two, rounded up: 5 matches give (5 + 1) / 2 = 3 pages, and 6 give 7 / 2 = 3 as
         // well.
         EXPECT_EQ(totals["pages"], (totals["matches"].get<int>() + 1) / 2);
         EXPECT_EQ(totals["cut"], true);
       }},
  });
}

// The password as UTF-16 of one byte order, each unit's bytes in that order.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // ツ is U+30C4, so it becomes 30 C4 in big-endian order and C4 30 in little-endian. Building a
    // string from the two chars keeps a zero byte, which the high half of a line feed needs; a C
    // string would end there.
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// The passwords of the records, and their lines.
std::vector<std::pair<std::string, int>> PasswordsAndLines(const std::vector<json>& records) {
  std::vector<std::pair<std::string, int>> found;
  for (const json& record : records) {
    // A password given as an argument has a null line, which is turned into 0 here. Lines of
    // standard input count from 1, so the two cannot be confused.
    found.emplace_back(record["password"],
                       record["line"].is_null() ? 0 : record["line"].get<int>());
  }
  return found;
}

TEST(WwpassContract, ReadsTheFilesPlayersHave) {
  using TFound = std::vector<std::pair<std::string, int>>;
  const std::u16string reference16 = u"ツソアタイツアヤアタエツツソ";
  // ツソアタイツアヤアタエツツソ in Shift_JIS, as the window writes its files.
  const std::string referenceSjis =
      "\x83\x63\x83\x5C\x83\x41\x83\x5E\x83\x43\x83\x63\x83\x41\x83\x84\x83\x41\x83\x5E"
      "\x83\x47\x83\x63\x83\x63\x83\x5C";
  // Makes a Check that wants exactly these pairs in this order. The inner lambda copies `wanted`,
  // since the parameter is gone by the time RunCases calls the check; a reference would dangle.
  const auto expect = [](TFound wanted) {
    return [wanted](const std::vector<json>& records, const std::string&) {
      EXPECT_EQ(PasswordsAndLines(records), wanted);
    };
  };
  RunCases({
      {"a UTF-8 byte order mark is skipped",
       {"analyze", "--json"},
       "\xEF\xBB\xBF" + std::string(RealPassword) + "\n",
       0,
       1,
       expect({{RealPassword, 1}})},
      {"UTF-16LE with its mark, CR LF lines",
       {"analyze", "--json"},
       "\xFF\xFE" + Utf16(reference16 + u"\r\n" + reference16, false),
       1,
       2,
       expect({{ReferencePassword, 1}, {ReferencePassword, 2}})},
      {"UTF-16BE with its mark",
       {"analyze", "--json"},
       "\xFE\xFF" + Utf16(reference16 + u"\n", true),
       1,
       1,
       expect({{ReferencePassword, 1}})},
      {"Shift_JIS found by its bytes",
       {"analyze", "--json"},
       referenceSjis + "\r\n",
       1,
       1,
       expect({{ReferencePassword, 1}})},
      {"Shift_JIS named",
       {"analyze", "--json", "--encoding", "cp932"},
       referenceSjis + "\n",
       1,
       1,
       expect({{ReferencePassword, 1}})},
      {"blank and # lines are skipped and still counted",
       {"analyze", "--json"},
       std::string("# passwords\n\n   \n") + RealPassword + "\n",
       0,
       1,
       expect({{RealPassword, 4}})},
      {"a line of the notebook's export gives its password",
       {"explain", "--json"},
       "# wwanalyzer notebook\n" + std::string(RealPassword) +
           "\tお城の前\t2026-12-16T22:03:42.000Z\n",
       0,
       1,
       expect({{RealPassword, 2}})},
      {"- reads standard input among the arguments",
       {"analyze", "--json", RealPassword, "-", RealPassword},
       std::string(ReferencePassword) + "\n",
       1,
       3,
       expect({{RealPassword, 0}, {ReferencePassword, 1}, {RealPassword, 0}})},
      {"a line that is no text in the encoding asked for says so",
       {"analyze", "--json", "--encoding", "utf-8"},
       referenceSjis + "\n",
       1,
       1,
       [](const std::vector<json>& records, const std::string& err) {
         // The unreadable line still yields a record, so the output keeps one record for it and a
         // script can see which line failed. The bytes are good Shift_JIS; only the encoding asked
         // for makes them unreadable.
         EXPECT_EQ(records[0]["ok"], false);
         EXPECT_NE(err.find("line 1 cannot be read as utf-8"), std::string::npos) << err;
       }},
  });
}

TEST(WwpassContract, UsageErrorsSayWhatIsWrongAndWhereTheHelpIs) {
  struct TCase {
    std::vector<std::string> Arguments;
    // Looked for as a part of standard error. Where it ends in a line feed, the list of words must
    // end there too, so an extra word would fail the case.
    const char* Message;
    const char* Help;
  };
  // Several values lie just outside a limit: 2147483648 is one more than a 32-bit int holds, and 4
  // edits are one more than the 3 allowed. The help named is that of the subcommand, or the
  // general one when the subcommand itself is unknown.
  const std::vector<TCase> cases = {
      {{"search", "??????????????", "--limit", "2147483648"}, "2147483648", "wwpass search --help"},
      {{"fabricate", "--seed", "1", "--seed", "2"},
       "--seed was given more than once",
       "wwpass fabricate --help"},
      {{"fabricate", "--encryption", "7"},
       "'7' is not an encryption number",
       "wwpass fabricate --help"},
      {{"repair", "--max-edits", "4", ReferencePassword},
       "'4' is not a count of edits from 0 to 3",
       "wwpass repair --help"},
      {{"analyze", "--encoding", "latin1"}, "'latin1' is not auto, utf-8", "wwpass analyze --help"},
      {{"fabricate", "--state-json", "-", "--from", ReferencePassword},
       "--state-json",
       "wwpass fabricate --help"},
      {{"help", "decode"}, "unknown subcommand 'decode'", "wwpass --help"},
      {{"search", "--bullet", "5000", "??????????????"},
       "弾丸の数は0～1023で",
       "wwpass search --help"},
      // Words not expected are named in the order given.
      {{"repair", ReferencePassword, "イ", "ウ"},
       "The following arguments were not expected: イ ウ\n",
       "wwpass repair --help"},
      {{"analyze", "--bogus", "--other"},
       "The following arguments were not expected: --bogus --other\n",
       "wwpass analyze --help"},
      // After "--" nothing is an option, whatever came before it.
      {{"fabricate", "PARTY_FUMA", "--", "-h"}, "unknown field '-h'", "wwpass fabricate --help"},
      {{"fabricate", "--", "-h"}, "unknown field '-h'", "wwpass fabricate --help"},
      {{"search", "??????????????", "PARTY_FUMA", "--", "--count"},
       "unknown field '--count'",
       "wwpass search --help"},
      {{"repair", ReferencePassword, "--", "-x", "-y"},
       "The following arguments were not expected: -x -y\n",
       "wwpass repair --help"},
      {{"repair", "--"}, "PASSWORD is required", "wwpass repair --help"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    const TRunResult run = RunWwpass(c.Arguments);
    EXPECT_EQ(run.Status, 2);
    // A usage error leaves standard output empty, so a script that reads records never meets half
    // a result.
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(std::string("Run '") + c.Help + "'"), std::string::npos) << run.Err;
    // Phrases that must not reach the user, whichever mistake was made. They are looked for in
    // each case, as the right message could be present and still have one of these beside it.
    for (const char* leak : {"Could not convert", "At Most", "INT:INT", "required but received"}) {
      EXPECT_EQ(run.Err.find(leak), std::string::npos) << run.Err;
    }
  }
}

TEST(WwpassContract, AnInputOrOutputFailureNamesItsCause) {
  // A directory can be opened but not read, so this reaches the failure of the read itself; the
  // missing file below fails on opening. Both give status 3, apart from the 2 of a usage error.
  const TRunResult unreadable = RunWwpass({"analyze"}, {.Stdin = "/"});
  EXPECT_EQ(unreadable.Status, 3);
  EXPECT_NE(unreadable.Err.find("standard input could not be read: Is a directory"),
            std::string::npos)
      << unreadable.Err;
  const TRunResult missing = RunWwpass({"fabricate", "--state-json", "/nonexistent/state.json"});
  EXPECT_EQ(missing.Status, 3);
  EXPECT_NE(missing.Err.find("'/nonexistent/state.json' could not be read: No such file"),
            std::string::npos)
      << missing.Err;
  // Writes to /dev/full fail with "no space left", which stands for a full disk. Systems without
  // the device skip this part and still pass.
  if (::access("/dev/full", W_OK) == 0) {
    const TRunResult full = RunWwpass({"fabricate"}, {.Stdout = "/dev/full"});
    EXPECT_EQ(full.Status, 3);
    EXPECT_NE(full.Err.find("could not be written: No space left on device"), std::string::npos)
        << full.Err;
  }
}

TEST(WwpassContract, EachSubcommandsHelpHasAnExampleAndEveryExitStatus) {
  for (const char* subcommand : {"analyze", "explain", "fabricate", "repair", "search"}) {
    SCOPED_TRACE(subcommand);
    const TRunResult help = RunWwpass({"help", subcommand});
    EXPECT_EQ(help.Status, 0);
    // Both ways of asking must print the same text, so the checks that follow hold for either.
    EXPECT_EQ(help.Out, RunWwpass({subcommand, "--help"}).Out);
    // The first example has to come straight after the heading and begin with this very
    // subcommand.
    EXPECT_NE(help.Out.find("Examples:\n  wwpass " + std::string(subcommand)), std::string::npos)
        << help.Out;
    for (const char* status : {"0 when", "1 when", "2 for a usage error", "3 when"}) {
      EXPECT_NE(help.Out.find(status), std::string::npos) << status;
    }
  }
}

TEST(WwpassContract, SearchListingEndsWithTotalsThatAgreeWithTheCount) {
  // Shared by the listing and the count, so that both ask the same question and their numbers can
  // be compared.
  const std::vector<std::string> word = {"--anywhere", "コナミヲチヒ", "RICE_BALL"};
  // A limit of 0 sets no limit, so that round lists all the matches; 3 may cut the list short.
  for (const std::string limit : {"0", "3"}) {
    SCOPED_TRACE(limit);
    std::vector<std::string> arguments = {"search", "--json", "--limit", limit};
    arguments.insert(arguments.end(), word.begin(), word.end());
    const TRunResult run = RunWwpass(arguments);
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::vector<json> records = JsonLines(run.Out);
    // At least one password and the totals: with no match at all the loop below would check
    // nothing and pass.
    ASSERT_GE(records.size(), 2u);
    std::vector<std::string> count = {"search", "--json", "--count"};
    count.insert(count.end(), word.begin(), word.end());
    // The number comes from a run of its own that lists nothing, so it does not depend on the
    // limit.
    const json total = JsonLines(RunWwpass(count).Out).at(0)["count"];
    const json& totals = records.back()["totals"];
    EXPECT_EQ(totals["matches"], total);
    // The totals are themselves the last record, so one is taken off.
    EXPECT_EQ(totals["listed"], records.size() - 1);
    // With 5 matches a limit of 3 cuts the list and 0 does not; with exactly 3 matches neither
    // does.
    EXPECT_EQ(totals["cut"], limit != "0" && total.get<std::size_t>() > 3);
    std::set<std::string> passwords;
    // Stops before the totals, which have no password. insert gives false in `second` for a
    // password already seen, so a repeat fails; then the word itself must be found somewhere in
    // the letters.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
      EXPECT_TRUE(passwords.insert(records[i]["password"].get<std::string>()).second);
      EXPECT_NE(records[i]["password"].get<std::string>().find("コナミヲチヒ"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace ww::test
