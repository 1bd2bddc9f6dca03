/*
 * Checks the words and the selection with which repairs of a misread password are shown. Single
 * edits are turned into Japanese or English text, and the reasons for confusing two letters are
 * translated from the table of confusable pairs. The listing tests compare ListRepairs with the
 * full result of RepairPassword: a password that fits is listed alone unless the near ones are
 * asked for, and other lists are cut to a limit, with a note that gives the full count.
 */
#include "finder/repair_listing.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/sjis.h"
#include "finder/confusable_letters.h"

namespace ww {
namespace {

TEST(RepairListing, EditsInWords) {
  struct TCase {
    TRepairEdit Edit;
    std::string Text;
  };
  // Edits carry their letters in Shift_JIS while the text made from them is UTF-8. Positions count
  // from 1, and a swap names the first of its two letters, so position 3 reads as letters 3 and 4.
  const std::vector<TCase> cases = {
      {{TEditKind::Substitute, 4, Utf8ToSjis("マ"), Utf8ToSjis("ム"), 1, "形が似ている"},
       "4文字目「マ」→「ム」（形が似ている）"},
      {{TEditKind::Swap, 3, Utf8ToSjis("ア"), Utf8ToSjis("ソ"), 2, ""},
       "3・4文字目の入れ替え「アソ」→「ソア」"},
      {{TEditKind::Insert, 14, "", Utf8ToSjis("ロ"), 3, ""}, "14文字目に「ロ」を補う（抜け）"},
      {{TEditKind::Delete, 7, Utf8ToSjis("ア"), "", 3, ""}, "入力の7文字目「ア」を除く（余分）"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(RepairEditText(c.Edit), c.Text);
  }
}

TEST(RepairListing, EditsInEnglishWords) {
  struct TCase {
    TRepairEdit Edit;
    std::string Text;
  };
  // The reason is stored in Japanese in the edit and translated only when the text is made.
  const std::vector<TCase> cases = {
      {{TEditKind::Substitute, 4, Utf8ToSjis("マ"), Utf8ToSjis("ム"), 1, "線の向きが似ている"},
       "letter 4 マ → ム (the strokes point the same way)"},
      {{TEditKind::Swap, 3, Utf8ToSjis("ア"), Utf8ToSjis("ソ"), 2, ""},
       "letters 3 and 4 swapped アソ → ソア"},
      {{TEditKind::Insert, 14, "", Utf8ToSjis("ロ"), 3, ""},
       "letter 14 ロ put back (it was dropped)"},
      {{TEditKind::Delete, 7, Utf8ToSjis("ア"), "", 3, ""},
       "letter 7 as typed ア taken out (it was extra)"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(RepairEditText(c.Edit, TLanguage::English), c.Text);
  }
}

// Every reason the repair gives for two letters has its English, distinct from the others.
TEST(RepairListing, EveryConfusionReasonHasItsEnglish) {
  // Several pairs may share a reason, so the map gathers each reason once before the translations
  // are compared.
  std::map<std::string_view, std::string_view> englishOf;
  for (const TConfusablePair& pair : ConfusablePairs) {
    SCOPED_TRACE(pair.Reason);
    EXPECT_EQ(ConfusionReason(pair.Reason, TLanguage::Japanese), pair.Reason);
    const std::string_view english = ConfusionReason(pair.Reason, TLanguage::English);
    EXPECT_NE(english, pair.Reason);
    // Where char is signed, a byte from 0x80 up is negative and would pass the comparison without
    // the cast.
    EXPECT_TRUE(std::all_of(english.begin(), english.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
    englishOf.emplace(pair.Reason, english);
  }
  std::set<std::string_view> distinct;
  for (const auto& [reason, english] : englishOf) {
    EXPECT_TRUE(distinct.insert(english).second) << english;
  }
  // A reason without a translation is shown as it is.
  EXPECT_EQ(ConfusionReason("知らない理由", TLanguage::English), "知らない理由");
}

TEST(RepairListing, ClosingNotesInEnglish) {
  const TRepairListing listing =
      ListRepairs(Utf8ToSjis("チロミヲチヲノチイソホチテロ"), DefaultRepairEdits, 2);
  // The total comes from the listing, so a change in the number of candidates does not break the
  // wording test.
  EXPECT_EQ(RepairCutNote(listing, TLanguage::English),
            "2 of " + std::to_string(listing.Total) + " shown.");
  EXPECT_EQ(RepairNothingFound(1, TLanguage::English), "No fitting password within 1 edit(s).");
}

TEST(RepairListing, AFittingPasswordAloneTheRestCutToTheLimit) {
  const std::string fits = Utf8ToSjis("チロミヲチヲノチインホチテロ");
  const std::string misread = Utf8ToSjis("チロミヲチヲノチイソホチテロ");
  struct TCase {
    const char* Name;
    std::string Given;
    std::size_t Limit;
    bool NearOnesToo;
    bool Fits;
    std::size_t Shown;
  };
  // A limit of 0 means no cut, and 0 in Shown stands for the whole list.
  const std::vector<TCase> cases = {
      {"fits, alone", fits, 10, false, true, 1},
      {"fits, with the near ones", fits, 0, true, true, 0},
      {"misread, cut", misread, 3, false, false, 3},
      {"misread, all", misread, 0, false, false, 0},
  };
  const std::size_t all = RepairPassword(misread, DefaultRepairEdits).size();
  // With three candidates or fewer, the row that cuts to 3 would cut nothing and its note would be
  // empty.
  ASSERT_GT(all, 3u);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRepairListing listing = ListRepairs(c.Given, DefaultRepairEdits, c.Limit, c.NearOnesToo);
    EXPECT_EQ(listing.Fits, c.Fits);
    const std::size_t total = RepairPassword(c.Given, DefaultRepairEdits).size();
    if (c.Shown == 0) {  // everything
      EXPECT_EQ(listing.Candidates.size(), total);
      EXPECT_EQ(listing.Total, total);
      EXPECT_EQ(RepairCutNote(listing), "");
    } else {
      EXPECT_EQ(listing.Candidates.size(), c.Shown);
      // A fitting password shown alone counts as a total of 1, although the repair also finds near
      // ones, and so no note about a cut appears.
      EXPECT_EQ(listing.Total, c.Fits ? 1u : total);
      // The 3 in the expected note is written out, so a further row that cuts must use the same
      // limit or change this text.
      EXPECT_EQ(RepairCutNote(listing),
                c.Fits ? "" : "全部で " + std::to_string(total) + " 件のうち、先頭の 3 件です。");
    }
  }
  EXPECT_EQ(ListRepairs(Utf8ToSjis("アイウ"), DefaultRepairEdits, 10).Total, 0u);
  EXPECT_EQ(RepairNothingFound(2), "2 個以内の修正では、使えるパスワードが見つかりませんでした。");
}

}  // namespace
}  // namespace ww
