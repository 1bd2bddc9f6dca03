/*
 * Checks how the bytes of a notebook file end up as JSON. ReadNotebookFile finds the encoding and
 * sorts lines into entries and bad lines, and NotebookFileToJson renders the result. The cases
 * cover a readable file, a file with more bad lines than are spelled out, and bytes that are no
 * notebook.
 */
#include "json/notebook_json.h"

#include <string>

#include <gtest/gtest.h>

#include "entry/sjis.h"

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
  // The time is written out with milliseconds even though the file has none.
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
  const std::size_t count = NotebookBadLinesShown + 3;
  for (std::size_t i = 0; i < count; ++i) {
    // Numbers start at 2 so that they differ from the array index; writing the index instead would
    // be noticed.
    file.BadLines.push_back({.Number = i + 2, .Fault = faults[i % 4], .Text = "x"});
  }
  const TJson json = NotebookFileToJson(file);
  // The count covers the three lines beyond the cap, so a reader can tell that some are left out.
  EXPECT_EQ(json["bad_line_count"], count);
  ASSERT_EQ(json["bad_lines"].size(), NotebookBadLinesShown);
  const char* names[] = {"fields", "password", "label", "time"};
  for (std::size_t i = 0; i < NotebookBadLinesShown; ++i) {
    EXPECT_EQ(json["bad_lines"][i]["number"], i + 2);
    EXPECT_EQ(json["bad_lines"][i]["fault"], names[i % 4]);
  }
}

TEST(NotebookJson, AFileThatIsNoNotebookCarriesOnlyItsRefusal) {
  std::string noise;
  for (int i = 0; i < 4096; ++i) {
    // 7919 is odd, so each run of 256 steps meets every byte value once; 4096 bytes hold 16 such
    // rounds, NULs included.
    noise.push_back(static_cast<char>((i * 7919 + 13) % 256));
  }
  const TJson json = NotebookFileToJson(ReadNotebookFile(noise));
  EXPECT_EQ(json["readable"], false);
  EXPECT_EQ(json["refusal"], NotebookRefusalText());
  // The lists stay empty arrays instead of null, so a reader can loop over them even after a
  // refusal.
  EXPECT_EQ(json["entries"], TJson::array());
  EXPECT_EQ(json["bad_line_count"], 0);
  EXPECT_EQ(json["bad_lines"], TJson::array());
}

}  // namespace
}  // namespace ww
