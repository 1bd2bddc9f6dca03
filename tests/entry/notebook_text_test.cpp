/*
 * Checks the reading of a notebook, first line by line and then as a whole file. A line holds
 * password, label and time, parted by tabs, and comes back either as an entry in its cleaned form
 * or as the fault that spoils it. The file tests build on that: they feed bytes in several
 * encodings, expect good lines among the entries and a bad one reported by its line number, and
 * expect input that is not a notebook to be refused. Both levels share the same 14-letter password
 * and header line.
 */
#include "entry/notebook_text.h"

#include <random>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "entry/sjis.h"

namespace ww {
namespace {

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
  // The time cases trace by hand: 07:03:42 at +09:00 loses nine hours and falls back to 22:03:42
  // the day before, and 00:00:00.5 at -01:30 gains an hour and a half. A label of 100 letters is
  // the longest accepted here.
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
    // The ASSERT must come before std::get, which throws when the variant holds the fault instead.
    ASSERT_TRUE(std::holds_alternative<TNotebookEntry>(read)) << c.Line;
    EXPECT_EQ(std::get<TNotebookEntry>(read), c.Entry) << c.Line;
  }
}

TEST(NotebookText, ABadLineNamesWhatIsWrong) {
  struct TCase {
    std::string Line;
    TNotebookLineFault Fault;
  };
  const std::string time = "\t2026-12-16T22:03:42.000Z";
  // Each row spoils one field and leaves the others good, so the fault cannot depend on which
  // field is checked first.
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
  const std::string body = Header + "\n" + Password + "\tA\t2026-12-16T22:03:42.000Z\r\n" +
                           "junk\n# a comment\n" + Password + "\tB\t2026-12-16T22:03:43.000Z\n";
  for (const auto& [bytes, encoding] : {
           std::pair{body, TTextEncoding::Utf8},
           std::pair{"\xEF\xBB\xBF" + body, TTextEncoding::Utf8},
           std::pair{Utf8ToSjis(body), TTextEncoding::ShiftJis},
       }) {
    const TNotebookFile file = ReadNotebookFile(bytes);
    EXPECT_TRUE(file.Readable);
    EXPECT_EQ(file.Encoding, encoding);
    ASSERT_EQ(file.Entries.size(), 2U);
    EXPECT_EQ(file.Entries[1].Label, "B");
    ASSERT_EQ(file.BadLines.size(), 1U);
    // Lines that are skipped without fault still count, so the number matches what an editor
    // shows.
    EXPECT_EQ(file.BadLines[0].Number, 4U);
    EXPECT_EQ(NotebookBadLineText(file.BadLines[0]),
              "4行目: パスワード、名前、日時の3つがタブで区切られていません。");
  }
}

TEST(NotebookText, AFileThatIsNoNotebookIsRefusedWhole) {
  // The fixed seed makes the noise the same on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(1 << 16, '\0');
  for (char& c : noise) {
    c = static_cast<char>(random());
  }
  EXPECT_FALSE(ReadNotebookFile(noise).Readable);
  EXPECT_FALSE(ReadNotebookFile("just\nsome\nwords\n").Readable);
  // The length is given because a string built from the bare literal would stop at the NUL and
  // hold only "a".
  EXPECT_FALSE(ReadNotebookFile(std::string("a\0b", 3)).Readable);
  // An empty notebook is a notebook.
  EXPECT_TRUE(ReadNotebookFile(Header).Readable);
  EXPECT_TRUE(ReadNotebookFile("").Readable);
}

}  // namespace
}  // namespace ww
