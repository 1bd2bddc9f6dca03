/*
 * Checks the search that recovers a password from a misread text. Known passwords are encoded
 * under each of four encryption numbers, damaged in a controlled way (look-alike or sound-alike
 * letters, dropped, swapped, extra or unread ones) and handed to RepairPassword, and the original
 * must come back within a stated rank. ExpectSound then holds the whole candidate list to rules
 * that do not depend on the damage, with Replay as an independent check of the edits. The last
 * test guards the table of confusable letters that the costs and the damage both draw on.
 */
#include "finder/repair.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "codec/analysis.h"
#include "codec/layout.h"
#include "entry/sjis.h"
#include "finder/confusable_letters.h"
#include "support/state_codes.h"

namespace ww {
namespace {

using test::CodeOf;
using test::StateWith;
using test::TextOf;
using enum TFlag;

std::string Letter(int position, const std::string& text) {
  return std::string(UnitOf(text, position));
}

// A letter is two bytes and positions count from 1, so position 3 starts at byte 4. The text is
// taken by value, which leaves the caller's copy as it was.
std::string Replace(std::string text, int position, std::string_view letter) {
  return text.replace(2 * (position - 1), 2, letter);
}

// The candidate's text rebuilt from the given text and the edits alone.
std::string Replay(const std::string& given, const std::vector<TRepairEdit>& edits) {
  std::string out;
  std::size_t i = 0;  // letters of the given text used
  // Copies untouched letters until the next edit is due. The bound on the given text ends the
  // copying even if an edit names a position that is never reached.
  auto copyWhile = [&](auto more) {
    while (i < given.size() / 2 && more()) {
      out += given.substr(2 * i++, 2);
    }
  };
  for (const TRepairEdit& edit : edits) {
    // A deleted letter has no place in the result, so its position counts in the given text and is
    // compared with i. For position 7, six letters are copied and the seventh is passed over.
    if (edit.Kind == TEditKind::Delete) {
      copyWhile([&] { return static_cast<int>(i) + 1 < edit.Position; });
      ++i;
      continue;
    }
    // The other edits count in the text being built, which shifts against the given one after a
    // delete or insert. An insert at 14 waits until 13 letters are out.
    copyWhile([&] { return static_cast<int>(out.size() / 2) + 1 < edit.Position; });
    switch (edit.Kind) {
      case TEditKind::Substitute:
        out += edit.To;
        ++i;
        break;
      case TEditKind::Insert:
        out += edit.To;
        break;
      case TEditKind::Swap:
        // The later letter goes out first, then the earlier one, and both count as used.
        out += given.substr(2 * i + 2, 2) + given.substr(2 * i, 2);
        i += 2;
        break;
      case TEditKind::Delete:
        break;
    }
  }
  // The letters after the last edit are still to be copied, or all of them when there are no
  // edits.
  copyWhile([] { return true; });
  return out;
}

// What every repair must hold, whatever the text: each candidate fits under its encryption
// number, its edits rebuild it from the given text and add up to its cost, and the list is
// ranked and free of repeats.
void ExpectSound(const std::string& given, const std::vector<TRepairCandidate>& candidates,
                 int maxEdits) {
  std::set<TPasswordCode> seen;
  for (const TRepairCandidate& c : candidates) {
    SCOPED_TRACE(SjisToUtf8(TextOf(c.Code)));
    // The variant is chosen anew from the code alone, so a candidate cannot pass with an
    // encryption number other than the one the analysis would pick.
    const TAnalysisResult fit = ChooseVariant(c.Code);
    EXPECT_EQ(fit.Score, ScoreFits);
    EXPECT_EQ(fit.Encryption, c.Encryption);
    EXPECT_EQ(c.State, DecodePassword(c.Code, c.Encryption));
    EXPECT_LE(static_cast<int>(c.Edits.size()), maxEdits);
    EXPECT_EQ(Replay(given, c.Edits), TextOf(c.Code));
    int cost = 0;
    for (const TRepairEdit& edit : c.Edits) {
      cost += edit.Cost;
    }
    EXPECT_EQ(c.Cost, cost);
    EXPECT_TRUE(seen.insert(c.Code).second) << "listed twice";
  }
  // Tuples compare from left to right and false sorts before true. The unedited password leads,
  // then those without errors, then the lower cost, then fewer warnings. The text comes last and
  // settles ties, so the order is the same on every run.
  auto rank = [](const TRepairCandidate& c) {
    const auto warnings =
        std::count_if(c.Report.Lines.begin(), c.Report.Lines.end(),
                      [](const std::string& l) { return l.starts_with("（警告）"); });
    return std::tuple(!c.Edits.empty(), c.Report.HasError, c.Cost, warnings, TextOf(c.Code));
  };
  EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end(),
                             [&](const auto& a, const auto& b) { return rank(a) < rank(b); }));
}

// Ranks count from 1, and 0 means the code is not in the list.
int RankOf(const std::vector<TRepairCandidate>& candidates, const TPasswordCode& code) {
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i].Code == code) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

// The order of the tests matters: the length is checked first, and the code must be filled from
// the letters before a variant is chosen for it.
bool Fits(const std::string& text) {
  TPasswordCode code{};
  return text.size() == PasswordTextBytes && LettersToCode(text, code) &&
         ChooseVariant(code).Score == ScoreFits;
}

// Misreadings of one confusable kind that the password's alphabets allow: (position, letter).
std::vector<std::pair<int, std::string>> Confusions(const std::string& text, TConfusion kind) {
  std::vector<std::pair<int, std::string>> found;
  for (int p = 1; p <= PasswordLength; ++p) {
    for (const TConfusablePair& pair : ConfusablePairs) {
      // The table lists a pair in one order only, but either letter can be misread as the other.
      for (auto [from, to] :
           {std::pair(pair.First, pair.Second), std::pair(pair.Second, pair.First)}) {
        const std::string misread = Utf8ToSjis(to);
        // Which letters are allowed depends on the position, so a misreading that could not stand
        // there is left out. Those have a test of their own.
        const TAlphabetLetters& letters = AlphabetOf(p).Letters;
        if (pair.Kind == kind && Letter(p, text) == Utf8ToSjis(from) &&
            std::find(letters.begin(), letters.end(), misread) != letters.end() &&
            !Fits(Replace(text, p, misread))) {  // letters 8 and 12 hold bits that carry nothing
          found.push_back({p, misread});
        }
      }
    }
  }
  return found;
}

// Gives eight codes, the two states in turn for each encryption number. Tests pick them by index:
// 0 is the first state under number 1, 1 the second state under number 1, and 2 the first state
// under number 2, so the order must stay.
std::vector<TPasswordCode> Originals() {
  const TPasswordData start = StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, KEY_GOEMON}, 300);
  const TPasswordData late = StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, PARTY_SIMON, PARTY_FUMA,
                                        WEAPON_SIMON, KEY_FUMA, KEY_SIMON, ARMOR, UNKNOWN_2},
                                       999);
  std::vector<TPasswordCode> codes;
  for (int e = 1; e <= 4; ++e) {
    codes.push_back(CodeOf(start, e));
    codes.push_back(CodeOf(late, e));
  }
  return codes;
}

struct TMisreading {
  std::string Name;
  std::string Text;
  TPasswordCode Original;
  // The lowest place in the ranking that still passes: 1 demands that the original is offered
  // first, 4 allows three others before it.
  int WorstRank;
};

// Misreadings of each kind, a few per password, with the rank the original must reach.
std::vector<TMisreading> Misreadings() {
  std::vector<TMisreading> cases;
  for (const TPasswordCode& code : Originals()) {
    const std::string text = TextOf(code);
    const std::string name = SjisToUtf8(text) + ": ";
    const auto looks = Confusions(text, TConfusion::LooksAlike);
    // Taking every fourth look-alike keeps the number of searches down while still spreading them
    // over the password.
    for (std::size_t k = 0; k < looks.size(); k += 4) {
      cases.push_back({name + "one look-alike at " + std::to_string(looks[k].first),
                       Replace(text, looks[k].first, looks[k].second), code, 1});
    }
    for (std::size_t k = 1; k < looks.size(); k += 5) {
      // Two misreadings at the same position would overwrite each other and leave only one wrong
      // letter.
      if (looks[k].first != looks[0].first) {
        cases.push_back({name + "look-alikes at " + std::to_string(looks[0].first) + " and " +
                             std::to_string(looks[k].first),
                         Replace(Replace(text, looks[0].first, looks[0].second), looks[k].first,
                                 looks[k].second),
                         code, 3});
      }
    }
    for (const auto& [p, letter] : Confusions(text, TConfusion::SoundsAlike)) {
      cases.push_back(
          {name + "sound-alike at " + std::to_string(p), Replace(text, p, letter), code, 3});
    }
    // The first and the last letter are the ends of the text, where an insert has a neighbour on
    // one side only.
    for (int p : {1, 14}) {
      cases.push_back({name + "dropped " + std::to_string(p),
                       std::string(text).erase(2 * (p - 1), 2), code, 4});
    }
    for (int p : {3, 10}) {
      // Both letters are read from the untouched text, so the first replacement cannot spoil the
      // second.
      std::string swapped = Replace(Replace(text, p, Letter(p + 1, text)), p + 1, Letter(p, text));
      // Two equal neighbours give the same text again, which is no misreading.
      if (swapped != text) {
        cases.push_back({name + "swapped " + std::to_string(p), swapped, code, 2});
      }
    }
    // Byte 12 lies after six letters, so the extra one becomes the seventh of 15.
    cases.push_back({name + "extra letter", std::string(text).insert(12, "\x83\x41"), code, 1});
    cases.push_back({name + "unread letter", Replace(text, 6, UnknownLetter), code, 4});
  }
  return cases;
}

TEST(Repair, FindsTheOriginalOfEveryKindOfMisreading) {
  for (const TMisreading& m : Misreadings()) {
    SCOPED_TRACE(m.Name);
    // Two edits are allowed because the cases with a pair of look-alikes need both.
    const auto candidates = RepairPassword(m.Text, 2);
    const int rank = RankOf(candidates, m.Original);
    EXPECT_GE(rank, 1) << "not found";
    EXPECT_LE(rank, m.WorstRank);
    ExpectSound(m.Text, candidates, 2);
  }
}

// Misreadings of a password a player wrote down, where a cheaper candidate decodes to a state
// with errors: the one without errors is the one to offer first.
TEST(Repair, APasswordWithoutErrorsComesBeforeCheaperOnesWithErrors) {
  struct TCase {
    const char* Misread;
    const char* Original;
  };
  const std::vector<TCase> cases = {
      {"チロミラチヲノチインホチテロ", "チロミヲチヲノチインホチテロ"},  // ヲ read as ラ
      {"チロミヲチヲノチイソホチテロ", "チロミヲチヲノチインホチテロ"},  // ン read as ソ
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Misread);
    const auto candidates = RepairPassword(Utf8ToSjis(c.Misread), 2);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(SjisToUtf8(TextOf(candidates[0].Code)), c.Original);
    EXPECT_FALSE(candidates[0].Report.HasError);
    // Looks for a candidate that costs less than the winner but decodes with errors. Without one,
    // ranking by cost alone could also put the original first, and the row would not show that
    // errors weigh more than cost.
    const bool cheaperWithErrors =
        std::any_of(candidates.begin(), candidates.end(), [&](const TRepairCandidate& other) {
          return other.Report.HasError && other.Cost < candidates[0].Cost;
        });
    // The string_view makes this a comparison of the text; two plain char pointers would compare
    // addresses.
    if (std::string_view(c.Misread) == "チロミラチヲノチインホチテロ") {
      EXPECT_TRUE(cheaperWithErrors) << "the case no longer tells the two rankings apart";
    }
    ExpectSound(Utf8ToSjis(c.Misread), candidates, 2);
  }
}

TEST(Repair, AFittingPasswordComesFirstWithoutEdits) {
  const TPasswordCode code = Originals()[1];
  // With no edits allowed, only the given text itself can be a candidate.
  const auto alone = RepairPassword(TextOf(code), 0);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].Code, code);
  EXPECT_EQ(alone[0].Cost, 0);
  EXPECT_TRUE(alone[0].Edits.empty());

  const auto near = RepairPassword(TextOf(code), 1);
  ASSERT_GT(near.size(), 1u);  // letters 8 and 12 have three stand-ins each
  EXPECT_EQ(near[0].Code, code);
  ExpectSound(TextOf(code), near, 1);
}

TEST(Repair, ReplacesLettersThatCannotStandWhereTheyAre) {
  const TPasswordCode code = Originals()[2];
  const std::string text = TextOf(code);
  struct TCase {
    const char* Name;
    std::string Given;
    int Position;
  };
  const std::vector<TCase> cases = {
      {"even letter at an odd position", Replace(text, 3, "\x83\x93"), 3},  // ン
      {"odd letter at an even position", Replace(text, 4, "\x83\x41"), 4},  // ア
      {"unread letter", Replace(text, 9, UnknownLetter), 9},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto candidates = RepairPassword(c.Given, 1);
    EXPECT_GE(RankOf(candidates, code), 1);
    // The wrong letter rules the text out as it stands, so the single edit must be spent on it:
    // every candidate has exactly one substitution, at that position. Changed counts from 0, hence
    // the minus one.
    for (const TRepairCandidate& candidate : candidates) {
      ASSERT_EQ(candidate.Edits.size(), 1u);
      EXPECT_EQ(candidate.Edits[0].Kind, TEditKind::Substitute);
      EXPECT_EQ(candidate.Edits[0].Position, c.Position);
      EXPECT_TRUE(candidate.Changed[c.Position - 1]);
    }
    ExpectSound(c.Given, candidates, 1);
  }
}

TEST(Repair, FindsNothingBeyondReach) {
  const std::string text = TextOf(Originals()[0]);
  struct TCase {
    const char* Name;
    std::string Given;
  };
  // Each text needs at least three edits where two are allowed. The first has 17 letters and the
  // second 11 instead of 14, the third has three letters to replace, and the empty one lacks them
  // all.
  const std::vector<TCase> cases = {
      {"three letters too many", text + text.substr(0, 6)},
      {"three letters too few", text.substr(0, 22)},
      {"three unread letters",
       Replace(Replace(Replace(text, 2, UnknownLetter), 5, UnknownLetter), 9, UnknownLetter)},
      {"empty", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(RepairPassword(c.Given, 2).empty());
  }
}

TEST(ConfusableLetters, PairsArePasswordLettersListedOnceAndCheaperThanOthers) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const TConfusablePair& pair : ConfusablePairs) {
    SCOPED_TRACE(std::string(pair.First) + std::string(pair.Second));
    for (std::string_view letter : {pair.First, pair.Second}) {
      const std::string sjis = Utf8ToSjis(letter);
      // Odd and even positions have separate alphabets, and a letter of the table may come from
      // either.
      const bool known =
          std::find(OddLetters.begin(), OddLetters.end(), sjis) != OddLetters.end() ||
          std::find(EvenLetters.begin(), EvenLetters.end(), sjis) != EvenLetters.end();
      EXPECT_TRUE(known);
    }
    // Minmax puts the two letters in a fixed order, so a pair listed again the other way round
    // counts as a repeat. It returns references to the temporary strings, which live until the
    // insert has copied them.
    EXPECT_TRUE(seen.insert(std::minmax(std::string(pair.First), std::string(pair.Second))).second);
    const std::string a = Utf8ToSjis(pair.First);
    const std::string b = Utf8ToSjis(pair.Second);
    // The cost must not depend on which letter was typed and which was meant.
    EXPECT_EQ(SubstitutionCost(a, b).Cost, SubstitutionCost(b, a).Cost);
    EXPECT_LT(SubstitutionCost(a, b).Cost, CostOtherLetter);
    EXPECT_FALSE(SubstitutionCost(a, b).Reason.empty());
  }
  // An unread letter resembles nothing, so replacing it costs as much as replacing an unrelated
  // letter.
  EXPECT_EQ(SubstitutionCost(UnknownLetter, "\x83\x41").Cost, CostOtherLetter);
}

}  // namespace
}  // namespace ww
