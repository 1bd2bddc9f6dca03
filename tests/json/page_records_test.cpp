// The records the page asks the core for, built where wwpass's are: the state boxes' table, what
// its fields make of typed text, the colours of a record's marks, the notebook's rows and the
// repair list.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/password_data.h"
#include "entry/password_field.h"
#include "json/analysis_json.h"
#include "json/flag_table_json.h"
#include "json/marks_json.h"
#include "json/notebook_rows_json.h"
#include "json/repair_json.h"
#include "json/typed_text_json.h"

namespace ww {
namespace {

// A real password, and the same read with one letter wrong (ン as ソ).
constexpr const char* Real = "チロミヲチヲノチインホチテロ";
// Only letter 10 differs from Real, so replacing that one letter leads back to it.
constexpr const char* Misread = "チロミヲチヲノチイソホチテロ";

TEST(FlagTableJson, EveryFlagOnceAndTheShipsAColumnAfterTheRest) {
  const TJson groups = FlagTableToJson();
  // The set drops repeated keys while the counter does not. Only when both equal FlagCount is each
  // flag listed exactly once.
  std::set<std::string> keys;
  std::size_t flags = 0;
  bool inShips = false;
  for (const TJson& group : groups) {
    const std::string column = group["column"];
    ASSERT_TRUE(column == "state" || column == "ships") << column;
    // Two containers show the groups; the window's order holds only when the ships come last.
    EXPECT_FALSE(inShips && column == "state") << group["name"];
    inShips = column == "ships";
    for (const TJson& flag : group["flags"]) {
      keys.insert(flag["key"].get<std::string>());
      ++flags;
    }
  }
  // After the loop this tells of the last group, so it also fails when the table is empty or has
  // no ships.
  EXPECT_TRUE(inShips);
  EXPECT_EQ(flags, FlagCount);
  EXPECT_EQ(keys.size(), FlagCount);
  EXPECT_EQ(groups.size(), FlagGroupCount);
}

TEST(TypedTextJson, TheFieldKeepsWhatFitsAndSaysWhenItCut) {
  const std::string fits = "つそあた";
  // Ten bytes more than the field holds. The check below is an upper bound in bytes, so a cut may
  // also end earlier.
  const std::string tooLong(PasswordFieldBytes + 10, 'a');
  EXPECT_EQ(FittedFieldToJson(fits), (TJson{{"text", fits}, {"cut", false}}));
  const TJson cut = FittedFieldToJson(tooLong);
  EXPECT_EQ(cut["cut"], true);
  EXPECT_LE(cut["text"].get<std::string>().size(), PasswordFieldBytes);
}

TEST(TypedTextJson, LeavingTheFieldFoldsHiraganaToTheLetters) {
  // The 14 hiragana are the reading of Real, letter for letter.
  const TJson folded = FoldedFieldToJson("ちろみをちをのちいんほちてろ");
  EXPECT_EQ(folded["password"], Real);
  EXPECT_NE(folded["display"], "");
}

TEST(TypedTextJson, TheBulletFieldReadsItsText) {
  struct TCase {
    const char* Text;
    const char* Normal;
    bool WasEmpty;
  };
  // Leading zeros go and a leading space is skipped, but a minus sign is kept. "0x10" is read as
  // decimal and stops at the x, giving 0. Both it and the empty text give "0", so was_empty is
  // what tells an untouched field from a typed zero.
  const std::vector<TCase> cases = {
      {"007", "7", false}, {"", "0", true}, {"0x10", "0", false}, {" -12", "-12", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TJson json = BulletNormalizationToJson(c.Text);
    EXPECT_EQ(json["text"], c.Normal);
    EXPECT_EQ(json["was_empty"], c.WasEmpty);
  }
}

TEST(ShownMarksJson, AWarningInsideAnErrorGroupShowsItsGroupsColourAndNoTextShowsNothing) {
  // The key's warning is weaker than the error on its group, so only the group's mark is left. A
  // mark with no such group over it, as BULLET below, passes through.
  EXPECT_EQ(ShownMarksOfTextToJson(R"({"KeyGroup":"Error","KEY_FUMA":"Warning"})"),
            TJson::parse(R"({"KeyGroup":"Error"})"));
  EXPECT_EQ(ShownMarksOfTextToJson(R"({"BULLET":"Warning"})"),
            TJson::parse(R"({"BULLET":"Warning"})"));
  // Nothing, plain words, an array and an object cut short all give an empty object, so the caller
  // needs no error path.
  for (const char* text : {"", "not json", "[1,2]", "{\"Password\":"}) {
    EXPECT_EQ(ShownMarksOfTextToJson(text), TJson::object()) << text;
  }
}

TEST(NotebookRowsJson, OneRowALineWithItsCountsAndNoRowAfterTheLastLineFeed) {
  // The second line has too few letters, and its ア at position 2 is out of range there. A line
  // with errors keeps its row but has a null summary.
  const std::string text = std::string(Real) + "\n" + "アアア\n";
  const TJson rows = NotebookRowsToJson(text);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["errors"], 0);
  EXPECT_TRUE(rows[0]["summary"].is_string());
  EXPECT_GT(rows[1]["errors"], 0);
  EXPECT_TRUE(rows[1]["summary"].is_null());
  EXPECT_EQ(NotebookRowsToJson(""), TJson::array());
  // A last line without a line feed still counts as a row.
  EXPECT_EQ(NotebookRowsToJson(Real).size(), 1u);
}

TEST(RepairListingJson, ListsAtMostTheLimitWithEachStateAndSaysWhenNothingWasFound) {
  // The last argument caps the candidates, while total counts what was found, so total may be the
  // larger.
  const TJson listing = RepairListingToJson(Misread, 1, 1);
  ASSERT_GE(listing["total"].get<std::size_t>(), 1u);
  ASSERT_EQ(listing["candidates"].size(), 1u);
  EXPECT_EQ(listing["candidates"][0]["password"], Real);
  EXPECT_TRUE(listing["candidates"][0]["summary"].is_string());
  // A limit below 0 keeps them all, as 0 does.
  EXPECT_EQ(RepairListingToJson(Misread, 1, -3), RepairListingToJson(Misread, 1, 0));
  // With no candidates the note has to say why the list is empty.
  const TJson nothing = RepairListingToJson("", 1, 5);
  EXPECT_EQ(nothing["total"], 0);
  EXPECT_NE(nothing["note"], "");
}

// A candidate says what it changes of the state the typed letters decode to, and nothing else.
TEST(RepairListingJson, EachCandidateNamesOnlyTheStateItChanges) {
  // The state of the typed letters comes from the analysis record, a separate path from the
  // listing, so the two are checked against each other.
  const TJson typed = AnalysisOfTextToJson(Misread)["state"];
  const TJson listing = RepairListingToJson(Misread, 2, 10);
  ASSERT_GE(listing["candidates"].size(), 2u);
  for (const TJson& candidate : listing["candidates"]) {
    std::set<std::string> changed;
    // First each listed change is checked for true values on both sides. The loop after it goes
    // the other way, over the whole state, and finds a difference that was not listed.
    for (const TJson& change : candidate["changes"]) {
      const std::string key = change["key"];
      changed.insert(key);
      EXPECT_EQ(change["from"], typed[key]) << key;
      EXPECT_EQ(change["to"], candidate["state"][key]) << key;
    }
    for (const auto& [key, value] : candidate["state"].items()) {
      // ENCRYPTION is exempt, so a candidate may differ in it without naming a change.
      if (key != "ENCRYPTION") {
        EXPECT_EQ(changed.count(key) == 1, value != typed[key]) << key;
      }
    }
    EXPECT_TRUE(candidate["short_summary"].is_string());
  }
  // Letters that decode to no state leave nothing to compare.
  const TJson unreadable = RepairListingToJson("ンロミヲチヲノチインホチテロ", 1, 1);
  ASSERT_EQ(unreadable["candidates"].size(), 1u);
  EXPECT_TRUE(unreadable["candidates"][0]["changes"].is_null());
}

TEST(RepairListingJson, AChangeIsWordedInEitherLanguage) {
  TPasswordData typed;
  TPasswordData fixed;
  // The typed state has a key the fixed one lacks, and the fixed one gains a member. Losses take a
  // minus, gains a plus, and a number shows both values.
  typed.BULLET = 235;
  fixed.BULLET = 747;
  fixed[TFlag::PARTY_FUMA] = true;
  typed[TFlag::KEY_GOEMON] = true;
  struct TCase {
    TLanguage Language;
    std::vector<std::string> Texts;
  };
  // The order is part of the check: key, member, bullets, whatever order the fields were set in
  // above. The minus is the sign −, not the ASCII hyphen.
  for (const TCase& c :
       {TCase{TLanguage::Japanese, {"−鍵[江戸]", "＋仲間[フウマ]", "弾丸 235 → 747"}},
        TCase{TLanguage::English, {"−Keys: Edo", "+Party: Fuma", "Bullets 235 → 747"}}}) {
    std::vector<std::string> texts;
    for (const TJson& change : StateChangesToJson(typed, fixed, c.Language)) {
      texts.push_back(change["text"]);
    }
    EXPECT_EQ(texts, c.Texts);
  }
  EXPECT_EQ(StateChangesToJson(typed, typed), TJson::array());
}

}  // namespace
}  // namespace ww
