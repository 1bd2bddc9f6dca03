/*
 * Checks the JSON records made from notebook text, whose lines hold a password and optionally a
 * label and a time, parted by tabs. Text goes through a reader or an import planner first, and the
 * result is turned into a record with its entries, its bad lines and, for a file that is no
 * notebook, a refusal. The last test covers a separate path, which checks a stored JSON array of
 * entries and answers with indices into it.
 */
#include "json/notebook_json.h"

#include <string>

#include <gtest/gtest.h>

#include "entry/sjis.h"
#include "json/notebook_store_json.h"

namespace ww {
namespace {

constexpr const char* Real = "チロミヲチヲノチインホチテロ";

TEST(NotebookJson, ShiftJisFileGivesItsEntriesWithTheirLabelsAndNamesItsEncoding) {
  const std::string text = std::string("# パスワード帳\r\n") + Real +
                           "\t江戸の前\t2026-01-02T03:04:05Z\r\n" + Real + Real +
                           "\t長すぎる\t2026-01-02T03:04:05Z\r\n";
  const TJson json = NotebookFileToJson(ReadNotebookFile(Utf8ToSjis(text)));
  EXPECT_EQ(json["readable"], true);
  EXPECT_TRUE(json["refusal"].is_null());
  EXPECT_EQ(json["encoding"], "shift_jis");
  ASSERT_EQ(json["entries"].size(), 1U);
  EXPECT_EQ(json["entries"][0]["password"], Real);
  EXPECT_EQ(json["entries"][0]["label"], "江戸の前");
  // The time is rewritten with milliseconds, so 05Z comes back as 05.000Z.
  EXPECT_EQ(json["entries"][0]["saved_at"], "2026-01-02T03:04:05.000Z");
  EXPECT_EQ(json["bad_line_count"], 1);
  ASSERT_EQ(json["bad_lines"].size(), 1U);
  EXPECT_EQ(json["bad_lines"][0]["number"], 3);
  EXPECT_EQ(json["bad_lines"][0]["fault"], "password");
  EXPECT_TRUE(json["bad_lines"][0]["text"].get<std::string>().starts_with("3行目"));
}

TEST(NotebookJson, SpellsOutTheFirstBadLinesAndCountsThemAll) {
  TNotebookFile file{
      .Readable = true, .Encoding = TTextEncoding::Utf8, .Entries = {}, .BadLines = {}};
  const TNotebookLineFault faults[] = {TNotebookLineFault::Fields, TNotebookLineFault::Password,
                                       TNotebookLineFault::Label, TNotebookLineFault::Time};
  // Three more than are shown, so the list must be cut while bad_line_count still gives the full
  // number.
  const std::size_t count = NotebookBadLinesShown + 3;
  for (std::size_t i = 0; i < count; ++i) {
    file.BadLines.push_back({.Number = i + 2, .Fault = faults[i % 4], .Text = "x"});
  }
  const TJson json = NotebookFileToJson(file);
  EXPECT_EQ(json["bad_line_count"], count);
  ASSERT_EQ(json["bad_lines"].size(), NotebookBadLinesShown);
  // These follow the order of the faults array, so i % 4 picks a fault and its expected word
  // together.
  const char* names[] = {"fields", "password", "label", "time"};
  for (std::size_t i = 0; i < NotebookBadLinesShown; ++i) {
    EXPECT_EQ(json["bad_lines"][i]["number"], i + 2);
    EXPECT_EQ(json["bad_lines"][i]["fault"], names[i % 4]);
  }
}

TEST(NotebookJson, AFileThatIsNoNotebookCarriesOnlyItsRefusal) {
  std::string noise;
  for (int i = 0; i < 4096; ++i) {
    // 7919 is odd, so each run of 256 steps gives every byte value once: 13, 252, 235 and so on.
    // The noise is the same on each run and is neither valid UTF-8 nor plain text.
    noise.push_back(static_cast<char>((i * 7919 + 13) % 256));
  }
  const TJson json = NotebookFileToJson(ReadNotebookFile(noise));
  EXPECT_EQ(json["readable"], false);
  EXPECT_EQ(json["refusal"], NotebookRefusalText());
  // The lists stay empty arrays rather than null, so a reader can loop over them without looking
  // at readable first.
  EXPECT_EQ(json["entries"], TJson::array());
  EXPECT_EQ(json["bad_line_count"], 0);
  EXPECT_EQ(json["bad_lines"], TJson::array());
}

TEST(NotebookJson, AnImportNamesThePasswordsAloneByTheirStateAndCountsWhatIsThere) {
  const std::string known =
      std::string("# notebook\n") + Real + "\t江戸\t2026-01-02T03:04:05.000Z\n";
  const std::string file = std::string(Real) + "\nツソアタイツアヤアタエツツソ\n" + Real +
                           "\t江戸\t2026-01-02T03:04:05Z\nnonsense\n";
  const TJson json = NotebookImportToJson(PlanNotebookImport(file, known));
  EXPECT_EQ(json["readable"], true);
  EXPECT_EQ(json["already"], 2);
  ASSERT_EQ(json["entries"].size(), 1U);
  const TJson& alone = json["entries"][0];
  EXPECT_EQ(alone["password"], "ツソアタイツアヤアタエツツソ");
  EXPECT_TRUE(alone["label"].is_null());
  EXPECT_TRUE(alone["saved_at"].is_null());
  EXPECT_TRUE(alone.contains("summary"));
  EXPECT_EQ(json["bad_line_count"], 1);
  EXPECT_EQ(json["bad_lines"][0]["fault"], "password");
  // A known password under a new label is a new entry. It has a label to be known by, so it
  // carries no summary.
  const TJson named = NotebookImportToJson(
      PlanNotebookImport(std::string(Real) + "\t西\t2026-01-02T03:04:05Z\n", known));
  EXPECT_EQ(named["entries"][0]["label"], "西");
  EXPECT_FALSE(named["entries"][0].contains("summary"));
  EXPECT_EQ(NotebookHoldsToJson(known, Real, "江戸")["held"], true);
  EXPECT_EQ(NotebookHoldsToJson(known, Real, "西")["held"], false);
}

TEST(NotebookJson, StoredEntriesAreSetAsideMendedOrGivenIdsAndTheRestLeftAsTheyAre) {
  const std::string time = "2026-01-02T03:04:05.000Z";
  // By index: 0 is good and appears in no list. 1, 2 and 8 have a missing, repeated or non-text id
  // and get a new one. 3 and 4 have a line feed or loose spaces to mend. 5, 6 and 7 are no object,
  // have a password that is not text, or lack a time, and are set aside.
  const TJson stored = TJson::array({
      {{"id", "a"}, {"password", Real}, {"label", "good"}, {"savedAt", time}},
      {{"password", Real}, {"label", "no id"}, {"savedAt", time}},
      {{"id", "a"}, {"password", Real}, {"label", "the same id"}, {"savedAt", time}},
      {{"id", "b"},
       {"password", "チロミヲチヲノ\nチインホチテロ"},
       {"label", "line"},
       {"savedAt", time}},
      {{"id", "c"}, {"password", Real}, {"label", " wide  gap "}, {"savedAt", time}},
      "just a text",
      {{"id", "d"}, {"password", 14}, {"label", "number"}, {"savedAt", time}},
      {{"id", "e"}, {"password", Real}, {"label", "no time"}},
      {{"id", 5}, {"password", Real}, {"label", "numbered id"}, {"savedAt", time}},
  });
  const TJson check = StoredNotebookCheckToJson(stored.dump());
  EXPECT_EQ(check["set_aside"], TJson::array({5, 6, 7}));
  EXPECT_EQ(check["new_ids"], TJson::array({1, 2, 8}));
  ASSERT_EQ(check["mended"].size(), 2U);
  EXPECT_EQ(check["mended"][0]["index"], 3);
  EXPECT_EQ(check["mended"][0]["password"].get<std::string>().find('\n'), std::string::npos);
  EXPECT_EQ(check["mended"][1]["index"], 4);
  EXPECT_EQ(check["mended"][1]["label"], "wide gap");
  // Stored text that is valid JSON but no array gives an empty list, not an error.
  EXPECT_EQ(StoredNotebookCheckToJson("{}")["set_aside"], TJson::array());
}

}  // namespace
}  // namespace ww
