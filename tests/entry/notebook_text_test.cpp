/*
 * Checks the text form of a notebook at four levels: one line, a whole file, an import into an
 * existing notebook, and a single entry that comes back from storage. A line holds a password, a
 * label and a time separated by tabs, and reading it gives either a cleaned entry or the one fault
 * that names what is wrong. File reading adds the encoding, line numbers and lines that hold a
 * password alone, and import planning compares such a file with the text of a known notebook. Most
 * tests walk a table of cases, and the tests share nothing but two constants, so they can run in
 * any order.
 */
#include "entry/notebook_text.h"

#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "entry/sjis.h"
#include "entry/utf8_character.h"

namespace ww {
namespace {

// Fourteen katakana without spaces, which is already the folded form. It therefore serves both as
// input and as the expected result for the hiragana and romaji spellings.
const std::string Password = "チロミヲチヲノチインホチテロ";
const std::string Header = "# wwanalyzer notebook\n";

std::variant<TNotebookEntry, TNotebookLineFault> Read(const std::string& line) {
  return ReadNotebookLine(line);
}

TEST(NotebookText, AGoodLineGivesItsEntryCleaned) {
  struct TCase {
    std::string Line;
    TNotebookEntry Entry;
  };
  // The zone cases show the arithmetic: 07:03:42 at +09:00 is 22:03:42 UTC on the day before, and
  // half a second past midnight at -0130 becomes 01:30:00.500. The label of 100 letters is the
  // longest one accepted; the next test has 101 refused.
  for (const TCase& c : {
           TCase{Password + "\tボス前\t2026-12-16T22:03:42.123Z",
                 {Password, "ボス前", "2026-12-16T22:03:42.123Z"}},
           // Folded as the field folds, white space collapsed, the time made UTC.
           TCase{"ちろみをち　をのちいん　ほちてろ\t  ボス  前 \t2026-12-17T07:03:42+09:00",
                 {Password, "ボス 前", "2026-12-16T22:03:42.000Z"}},
           TCase{"chiromiwochiwonochiinhochitero\tromaji\t2026-12-16 22:03Z",
                 {Password, "romaji", "2026-12-16T22:03:00.000Z"}},
           TCase{Password + "\t" + std::string(100, 'x') + "\t2024-02-29T00:00:00.5-0130",
                 {Password, std::string(100, 'x'), "2024-02-29T01:30:00.500Z"}},
       }) {
    const auto read = Read(c.Line);
    // This must stay an ASSERT: std::get throws when the variant holds the other alternative.
    ASSERT_TRUE(std::holds_alternative<TNotebookEntry>(read)) << c.Line;
    EXPECT_EQ(std::get<TNotebookEntry>(read), c.Entry) << c.Line;
  }
}

TEST(NotebookText, ABadLineNamesWhatIsWrong) {
  struct TCase {
    std::string Line;
    TNotebookLineFault Fault;
  };
  // The leading tab belongs to the constant. A case that puts another tab before it gets an empty
  // label, not a missing field.
  const std::string time = "\t2026-12-16T22:03:42.000Z";
  // Each line is meant to break one rule only. The password with the full-width mark still has
  // fourteen characters, so its length cannot be the reason, and the two password lines before it
  // fail by length, with 28 and 5 characters.
  for (const TCase& c : {
           TCase{Password, TNotebookLineFault::Fields},
           TCase{Password + "\ta\tb\tc", TNotebookLineFault::Fields},
           TCase{Password + Password + "\tlong" + time, TNotebookLineFault::Password},
           TCase{"チロミヲチ\tshort" + time, TNotebookLineFault::Password},
           TCase{"チロミヲチヲノチイン！チテロ\tmark" + time, TNotebookLineFault::Password},
           TCase{Password + "\t" + time, TNotebookLineFault::Label},
           TCase{Password + "\t" + std::string(101, 'x') + time, TNotebookLineFault::Label},
           TCase{Password + "\t" + std::string(5000, 'x') + time, TNotebookLineFault::Label},
           TCase{Password + "\tbell\x07" + time, TNotebookLineFault::Label},
           TCase{Password + "\tlabel\t0", TNotebookLineFault::Time},
           TCase{Password + "\tlabel\t2026-02-30T00:00:00Z", TNotebookLineFault::Time},
           TCase{Password + "\tlabel\t2026-12-16T24:00:00Z", TNotebookLineFault::Time},
           TCase{Password + "\tlabel\t2026-12-16T22:03:42", TNotebookLineFault::Time},  // zone
           TCase{Password + "\tlabel\tDec 16 2026", TNotebookLineFault::Time},
       }) {
    const auto read = Read(c.Line);
    ASSERT_TRUE(std::holds_alternative<TNotebookLineFault>(read)) << c.Line.substr(0, 60);
    EXPECT_EQ(std::get<TNotebookLineFault>(read), c.Fault) << c.Line.substr(0, 60);
  }
}

TEST(NotebookText, AFileIsReadInItsEncodingWithItsBadLinesNumbered) {
  // Blank lines and comments are skipped but still counted: header 1, blank 2, entry A 3, junk 4,
  // comment 5, entry B 6. That is why the bad line below must report number 4.
  const std::string body = Header + "\n" + Password + "\tA\t2026-12-16T22:03:42.000Z\r\n" +
                           "junk\tjunk\n# a comment\n" + Password +
                           "\tB\t2026-12-16T22:03:43.000Z\n";
  for (const auto& [bytes, encoding] : {
           std::pair{body, TTextEncoding::Utf8},
           std::pair{"\xEF\xBB\xBF" + body, TTextEncoding::Utf8},
           std::pair{Utf8ToSjis(body), TTextEncoding::ShiftJis},
       }) {
    const TNotebookFile file = ReadNotebookFile(bytes);
    EXPECT_TRUE(file.Readable);
    EXPECT_EQ(file.Encoding, encoding);
    // The size is asserted first because the next lines index into the vector.
    ASSERT_EQ(file.Entries.size(), 2U);
    EXPECT_EQ(file.Entries[1].Label, "B");
    ASSERT_EQ(file.BadLines.size(), 1U);
    EXPECT_EQ(file.BadLines[0].Number, 4U);
    EXPECT_EQ(NotebookBadLineText(file.BadLines[0]),
              "4行目: パスワード、名前、日時の3つがタブで区切られていません。");
  }
}

TEST(NotebookText, AFileThatIsNoNotebookIsRefusedWhole) {
  std::mt19937 random(7);
  std::string noise(1 << 16, '\0');
  for (char& c : noise) {
    c = static_cast<char>(random());
  }
  EXPECT_FALSE(ReadNotebookFile(noise).Readable);
  EXPECT_FALSE(ReadNotebookFile("just\nsome\nwords\n").Readable);
  // The explicit length keeps the NUL and the letter after it; built from the literal alone, the
  // string would end after the first letter.
  EXPECT_FALSE(ReadNotebookFile(std::string("a\0b", 3)).Readable);
  // An empty notebook is a notebook.
  EXPECT_TRUE(ReadNotebookFile(Header).Readable);
  EXPECT_TRUE(ReadNotebookFile("").Readable);
}

// UTF-16 in either byte order, its byte order mark first, as a Windows editor saves text.
std::string Utf16(std::string_view utf8, bool bigEndian) {
  // The byte order mark is written as raw bytes, since it precedes the text and does not pass
  // through the conversion below.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const TUtf8Character c = ReadUtf8Character(utf8.substr(at));
    if (c.CodePoint > 0xFFFF) {
      // Code points above 0xFFFF take two units. For U+1F600 the remainder is 0xF600, whose upper
      // part 0x3D gives 0xD83D and whose low ten bits 0x200 give 0xDE00.
      unit(0xD800 + ((c.CodePoint - 0x10000) >> 10));
      unit(0xDC00 + ((c.CodePoint - 0x10000) & 0x3FF));
    } else {
      unit(c.CodePoint);
    }
    at += c.Length;
  }
  return out;
}

TEST(NotebookText, APlainListOfPasswordsIsReadInEveryEncodingAPlayerHas) {
  // Unlike the single-line reader, which reports a lone password as a Fields fault, the file
  // reader accepts it as an entry with empty label and time. The line of three spaces counts as
  // blank, so the only bad line is number 6, and its fault is Password because it was tried as a
  // lone password.
  const std::string list = "# my passwords\n\n" + Password + "\r\n" +
                           "ちろみをち　をのちいん　ほちてろ\n   \nnot a password\n" + Password +
                           "\tnamed\t2026-12-16T22:03:42.000Z\n";
  for (const auto& [bytes, encoding] : {
           std::pair{list, TTextEncoding::Utf8},
           std::pair{"\xEF\xBB\xBF" + list, TTextEncoding::Utf8},
           std::pair{Utf16(list, false), TTextEncoding::Utf16Le},
           std::pair{Utf16(list, true), TTextEncoding::Utf16Be},
           std::pair{Utf8ToSjis(list), TTextEncoding::ShiftJis},
       }) {
    const TNotebookFile file = ReadNotebookFile(bytes);
    EXPECT_TRUE(file.Readable);
    EXPECT_EQ(file.Encoding, encoding);
    ASSERT_EQ(file.Entries.size(), 3U);
    EXPECT_EQ(file.Entries[0], (TNotebookEntry{Password, "", ""}));
    EXPECT_TRUE(file.Entries[1].PasswordAlone());
    EXPECT_EQ(file.Entries[1].Password, Password);  // folded as the field folds it
    EXPECT_FALSE(file.Entries[2].PasswordAlone());
    ASSERT_EQ(file.BadLines.size(), 1U);
    EXPECT_EQ(file.BadLines[0].Number, 6U);
    EXPECT_EQ(file.BadLines[0].Fault, TNotebookLineFault::Password);
  }
}

TEST(NotebookText, AnImportAddsWhatTheNotebookDoesNotHoldOnce) {
  const std::string other = "ツソアタイツアヤアタエツツソ";
  const std::string known = Header + Password + "\tボス前\t2026-12-16T22:03:42.000Z\n";
  struct TCase {
    std::string File;
    std::vector<std::string> FreshLabels;
    std::size_t Already;
  };
  // Already counts lines the notebook holds as well as repeats inside the file. In the fourth case
  // the same password stands three times, once in hiragana, so one is fresh and two are counted.
  // In the last case the differing times do not make the second line new.
  for (const TCase& c : {
           // The same password under the same name, whenever it was saved.
           TCase{Password + "\tボス前\t2027-01-01T00:00:00Z\n", {}, 1},
           TCase{Password + "\tボス後\t2026-12-16T22:03:42Z\n", {"ボス後"}, 0},
           // A password alone is there when any entry holds it.
           TCase{Password + "\n" + other + "\n", {""}, 1},
           // What the file repeats is added once.
           TCase{other + "\n" + other + "\nつそあたいつあやあたえつつそ\n", {""}, 2},
           TCase{other + "\ta\t2026-12-16T22:03:42Z\n" + other + "\ta\t2026-12-17T22:03:42Z\n",
                 {"a"},
                 1},
       }) {
    const TNotebookImport plan = PlanNotebookImport(c.File, known);
    std::vector<std::string> labels;
    for (const TNotebookEntry& entry : plan.Fresh) {
      labels.push_back(entry.Label);
    }
    EXPECT_EQ(labels, c.FreshLabels) << c.File;
    EXPECT_EQ(plan.Already, c.Already) << c.File;
  }
  EXPECT_TRUE(NotebookHolds(known, Password, "ボス前"));
  // The label has to match as a whole; the beginning of a stored one is not enough.
  EXPECT_FALSE(NotebookHolds(known, Password, "ボス"));
  EXPECT_FALSE(NotebookHolds(known, other, "ボス前"));
  // The header line of the known notebook is not taken for an entry.
  EXPECT_FALSE(NotebookHolds(known, "#", ""));
}

TEST(NotebookText, AStoredEntryIsCheckedAsALineIs) {
  const std::string time = "2026-12-16T22:03:42.000Z";
  // A line end in a stored password never reaches the rows that are drawn from it.
  const auto broken = CheckStoredNotebookEntry("チロミヲチヲノ\r\nチインホチテロ", "a", time);
  ASSERT_TRUE(broken.has_value());
  EXPECT_EQ(broken->Password, Password);
  // Four characters pass here, while the line reader refuses five. The line break inside the label
  // collapses to a single space together with the blanks around it.
  const auto mended =
      CheckStoredNotebookEntry("ちろみを", "  two\n lines ", "2026-12-17T07:03:42+09:00");
  ASSERT_TRUE(mended.has_value());
  EXPECT_EQ(*mended, (TNotebookEntry{"チロミヲ", "two lines", time}));  // short, as saved
  using TFields = std::tuple<std::string, std::string, std::string>;
  for (const auto& [password, label, savedAt] : {
           TFields{"", "a", time},
           TFields{Password, "", time},
           TFields{Password, "bell\x07", time},
           TFields{Password, "a", "yesterday"},
       }) {
    EXPECT_FALSE(CheckStoredNotebookEntry(password, label, savedAt)) << label << savedAt;
  }
}

// Every time is kept as UTC with milliseconds, whatever zone and precision it was written in;
// a zone can move it across a day, a month, a year or a leap day, and a time that would fall
// outside the years the form writes is no time.
TEST(NotebookText, ATimeIsKeptAsUtcWithMilliseconds) {
  using TTime = std::pair<std::string, std::string>;
  // Extra digits of a second are cut, not rounded: .98765 gives .987. Eleven minutes back from
  // 00:10 on 1 March reach 29 February in 2024 but 28 February in 2023.
  for (const auto& [written, kept] : {
           TTime{"2026-12-16T22:03:42.1Z", "2026-12-16T22:03:42.100Z"},
           TTime{"2026-12-16t22:03:42.98765z", "2026-12-16T22:03:42.987Z"},
           TTime{"2026-12-16 22:03-00:00", "2026-12-16T22:03:00.000Z"},
           TTime{"2027-01-01T08:59:59.999+09:00", "2026-12-31T23:59:59.999Z"},
           TTime{"2026-12-31T20:00:00-0530", "2027-01-01T01:30:00.000Z"},
           TTime{"2024-03-01T00:10:00+00:11", "2024-02-29T23:59:00.000Z"},
           TTime{"2023-03-01T00:10:00+00:11", "2023-02-28T23:59:00.000Z"},
           TTime{"2026-04-30T23:00:00-23:59", "2026-05-01T22:59:00.000Z"},
           TTime{"0000-01-01T12:00:00+12:00", "0000-01-01T00:00:00.000Z"},
           TTime{"9999-12-31T23:59:59.999Z", "9999-12-31T23:59:59.999Z"},
       }) {
    const auto entry = CheckStoredNotebookEntry(Password, "a", written);
    ASSERT_TRUE(entry.has_value()) << written;
    EXPECT_EQ(entry->SavedAt, kept) << written;
  }
  // The first two are well formed but leave the years 0000 to 9999 once moved to UTC, each by the
  // smallest step: one minute before year 0, and midnight of year 10000. The others break the form
  // or a range, such as a zone of 24 hours or a trailing space.
  for (const std::string written : {
           "0000-01-01T00:00:00+00:01",
           "9999-12-31T23:59:00-00:01",
           "2026-02-29T00:00:00Z",
           "2026-12-16T22:60:00Z",
           "2026-12-16T22:03:60Z",
           "2026-12-16T22:03:42.Z",
           "2026-12-16T22:03:42+24:00",
           "2026-12-16T22:03:42+09:60",
           "2026-12-16T22:03:42+9:00",
           "2026-13-16T22:03:42Z",
           "2026-12-16T22:03:42Z ",
           "+026-12-16T22:03:42Z",
       }) {
    // Password and label are the ones accepted in the loop above, so a refusal can only come from
    // the time.
    EXPECT_FALSE(CheckStoredNotebookEntry(Password, "a", written)) << written;
  }
}

}  // namespace
}  // namespace ww
