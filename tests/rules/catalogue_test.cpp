/*
 * Checks that findings of the rules turn into the exact Japanese line of the window and an English
 * one. A table holds findings made by the checks or from input faults, with the rule, level,
 * values and both texts expected of them, and several tests walk that same table, so a new rule is
 * covered by adding a row. The remaining tests look up names and words directly, compare the
 * Japanese with the window's captions, and fill named places in a text.
 */
#include "rules/catalogue.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/analysis.h"
#include "codec/password_data.h"
#include "codec/window_order.h"
#include "rules/consistency.h"
#include "support/sjis_oracle.h"
#include "support/state_codes.h"
#include "window_lines.h"

namespace ww {
namespace {

using namespace window_lines;
using enum TFindingRule;
using TTarget = THighlightTarget;

// The one finding of its rule that a report holds.
TFinding FindingOf(const TConsistencyReport& report, TFindingRule rule) {
  // Picks by rule because one state can raise several findings: 2025 bullets break the limit and
  // also wrap.
  const auto found = std::find_if(report.Findings.begin(), report.Findings.end(),
                                  [rule](const TFinding& f) { return f.Rule == rule; });
  // Without a match a default finding comes back, so end() is not dereferenced and the case's
  // comparisons show the difference.
  return found == report.Findings.end() ? TFinding{} : *found;
}

// Rule repeats what Finding should carry, so that a check returning another finding is noticed and
// coverage is counted from what the case expects.
struct TRuleCase {
  const char* Name;
  TFinding Finding;  // as the core gives it
  TFindingRule Rule;
  const char* RuleName;
  THighlightLevel Level;
  std::vector<TFindingValue> Values;
  std::string Japanese;  // today's line, byte for byte
  std::string English;
};

// The number is 1 for an odd position and 0 for an even one; the text stays empty.
TFindingValue Parity(bool odd) {
  return {"parity", TFindingValueKind::Parity, odd ? 1 : 0, {}};
}
TFindingValue Letters(std::string_view range) {
  return {"letters", TFindingValueKind::Letters, 0, range};
}

// Each call runs the checks again. TooFewLetters and TooFewKeys name a rule here through the using
// enum and also a window line, so the line is written with window_lines:: in front. The two
// checksum cases pass copies that differ in one bit: 0x01 against 0 gives bit 0, held in letters 1
// and 9, and 0x80 gives bit 7, held twice in letter 8. Their at(0) throws if no finding came,
// where [] would be undefined.
std::vector<TRuleCase> RuleCases() {
  using enum THighlightLevel;
  // The checksum copies are passed as equal and the score defaults to one that fits, so a case
  // that sets only a state gets findings about that state alone.
  const auto check = [](const TPasswordData& data, TFindingRule rule, int score = ScoreFits) {
    return FindingOf(CheckConsistency(data, score, 0, 0), rule);
  };
  // Both members whose absence gives a warning are in the party, so the score and checksum cases
  // carry no finding besides their own.
  const TPasswordData founders = test::StateWith({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY});
  return {
      {"too few letters",
       InputFinding({TInputFaultKind::TooFewLetters}),
       TooFewLetters,
       "too_few_letters",
       Error,
       {NumberValue("length", 14)},
       window_lines::TooFewLetters,
       "Error: Too few letters: a password has 14, type them all."},
      {"odd position out of range",
       InputFinding({TInputFaultKind::OutOfRange, 3}),
       LetterOutOfRange,
       "letter_out_of_range",
       Error,
       {NumberValue("position", 3), Parity(true), Letters("ア～ミ")},
       RangeLine3,
       "Error: Letter 3 is not one the game uses there: an odd position takes ア～ミ."},
      {"even position out of range",
       InputFinding({TInputFaultKind::OutOfRange, 14}),
       LetterOutOfRange,
       "letter_out_of_range",
       Error,
       {NumberValue("position", 14), Parity(false), Letters("ソ～ン")},
       RangeLine14,
       "Error: Letter 14 is not one the game uses there: an even position takes ソ～ン."},
      {"letters not separable",
       InputFinding({TInputFaultKind::SeparationFailed}),
       LettersNotSeparable,
       "letters_not_separable",
       Error,
       {},
       window_lines::SeparationFailed,
       "Error: The letters could not be told apart. This should never happen: please report it."},
      {"copies of bit 0",
       CheckConsistency(founders, ScoreNone, 0x01, 0).Findings.at(0),
       CheckSumCopiesDiffer,
       "checksum_copies_differ",
       Error,
       {NumberValue("checksum_bit", 0), NumberValue("first_letter", 1), NumberValue("first_bit", 4),
        NumberValue("second_letter", 9), NumberValue("second_bit", 4)},
       Pair1_9,
       "Error: Letters 1 and 9 disagree in the checksum: read them again on the screen."},
      {"copies of bit 7, both in letter 8",
       CheckConsistency(founders, ScoreNone, 0x80, 0).Findings.at(0),
       CheckSumCopiesDiffer,
       "checksum_copies_differ",
       Error,
       {NumberValue("checksum_bit", 7), NumberValue("first_letter", 8), NumberValue("first_bit", 4),
        NumberValue("second_letter", 8), NumberValue("second_bit", 1)},
       Pair8_8,
       "Error: Letter 8 disagrees with itself in the checksum: read it again on the screen."},
      {"reference password",
       check(founders, ReferencePassword, ScoreReference),
       ReferencePassword,
       "reference_password",
       Error,
       {},
       Reference,
       "Error: That is one of the game's reference passwords, not a saved game."},
      {"held keys",
       check(founders, HeldKeysMismatch, ScoreHeldKeys),
       HeldKeysMismatch,
       "held_keys_mismatch",
       Error,
       {},
       HeldKeys,
       "Error: The keys taken, the keys still held and the party do not add up: a letter is "
       "misread."},
      {"checksum distance",
       check(founders, CheckSumMismatch, 9),
       CheckSumMismatch,
       "checksum_mismatch",
       Error,
       {NumberValue("distance", 9)},
       Distance,
       "Error: The password does not match its own checksum: a letter is misread."},
      {"too few keys",
       check(test::StateWith({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON,
                              TFlag::PARTY_SIMON, TFlag::PARTY_FUMA}),
             TooFewKeys),
       TooFewKeys,
       "too_few_keys",
       Error,
       {NumberValue("keys", 0), NumberValue("party", 5), NumberValue("least_keys", 3)},
       window_lines::TooFewKeys,
       "Error: Too few keys: with 5 in the party you need at least 3, not 0."},
      {"bullets over the limit",
       check(test::StateWith({}, 1001), TooManyBullets),
       TooManyBullets,
       "too_many_bullets",
       Error,
       {NumberValue("bullets", 1001), NumberValue("limit", 1000)},
       BulletOver1000,
       "Error: Too many bullets (1001): 1000 at most."},
      {"weapon without member",
       check(test::StateWith({TFlag::WEAPON_FUMA}), WeaponWithoutMember),
       WeaponWithoutMember,
       "weapon_without_member",
       Error,
       {FlagValue("member", TFlag::PARTY_FUMA), FlagValue("weapon", TFlag::WEAPON_FUMA)},
       ShurikenWithoutFuma,
       "Error: You cannot have the Shuriken without Fuma in the party."},
      {"ship weapon without the party",
       check(test::StateWith({TFlag::ROCKET_PUNCH}), ShipWeaponWithoutParty),
       ShipWeaponWithoutParty,
       "ship_weapon_without_party",
       Error,
       {FlagValue("weapon", TFlag::ROCKET_PUNCH), NumberValue("party", 0),
        NumberValue("members", 8)},
       RocketPunchWithoutWholeParty,
       "Error: You cannot have the Rocket Punch before the whole party is together (0 of 8)."},
      {"required member",
       check(test::StateWith({TFlag::PARTY_KONAMILADY}), RequiredMemberMissing),
       RequiredMemberMissing,
       "required_member_missing",
       Warning,
       {FlagValue("member", TFlag::PARTY_KONAMIMAN)},
       NoKonamiMan,
       "Warning: Konami Man is not in the party: the game cannot be finished."},
      {"Fuma before Ryukotsuki",
       check(test::StateWith({TFlag::PARTY_FUMA}), FumaBeforeRyukotsuki),
       FumaBeforeRyukotsuki,
       "fuma_before_ryukotsuki",
       Warning,
       {},
       FumaWithoutKeyFuma,
       "Warning: Fuma joined before Ryukotsuki was beaten: you can still fight Ryukotsuki."},
      {"Ryukotsuki without Fuma",
       check(test::StateWith({TFlag::KEY_FUMA}), RyukotsukiWithoutFuma),
       RyukotsukiWithoutFuma,
       "ryukotsuki_without_fuma",
       Warning,
       {},
       KeyFumaWithoutFuma,
       "Warning: Ryukotsuki is beaten but Fuma never joined: the game cannot be finished."},
      {"objects not placed",
       check(test::StateWith({TFlag::KEY_DELETEOBJECT}), ObjectsNotPlaced),
       ObjectsNotPlaced,
       "objects_not_placed",
       Warning,
       {},
       ObjectsDeleted,
       "Warning: The objects fixed on the maps will not appear."},
      {"bullets wrapped",
       check(test::StateWith({}, 2025), BulletsWrapped),
       BulletsWrapped,
       "bullets_wrapped",
       Warning,
       {NumberValue("bullets", 2025), NumberValue("modulus", 1024)},
       BulletWrapsAt1024,
       "Warning: Too many bullets (2025): the game keeps only the remainder after 1024."},
  };
}

TEST(FindingCatalogue, EachRulesRecordRendersTheWindowsLineAndAnEnglishOne) {
  for (const TRuleCase& c : RuleCases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Finding.Rule, c.Rule);
    EXPECT_EQ(FindingRuleName(c.Finding.Rule), c.RuleName);
    EXPECT_EQ(c.Finding.Level, c.Level);
    // Vector equality makes the order of the values part of the contract: position, then parity,
    // then letters.
    EXPECT_EQ(c.Finding.Values, c.Values);
    EXPECT_EQ(FindingLine(c.Finding), c.Japanese);
    EXPECT_EQ(FindingLine(c.Finding, TLanguage::English), c.English);
  }
}

TEST(FindingCatalogue, EveryRuleIsCoveredWithADistinctStableName) {
  // Letter ranges and checksum copies have two cases each, and the set counts a rule once: 18
  // cases give 16 rules.
  std::set<TFindingRule> covered;
  for (const TRuleCase& c : RuleCases()) {
    covered.insert(c.Rule);
  }
  // A larger FindingRuleCount fails here until RuleCases gains a case for the new rule.
  EXPECT_EQ(covered.size(), FindingRuleCount);

  std::set<std::string_view> names;
  // The cast relies on the rules being numbered from 0 without gaps up to FindingRuleCount.
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    const std::string_view name = FindingRuleName(static_cast<TFindingRule>(i));
    SCOPED_TRACE(name);
    EXPECT_TRUE(names.insert(name).second);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos);
  }
}

// A finding's Japanese line goes to error.txt and the window in Shift_JIS; its English line
// leaves no value unfilled and holds no Japanese besides the letters it quotes.
TEST(FindingCatalogue, LinesHaveTheirFormsInEveryLanguage) {
  for (const TRuleCase& c : RuleCases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(test::HasSjisForm(FindingLine(c.Finding)));
    std::string english = FindingLine(c.Finding, TLanguage::English);
    // A brace left over would be a named place that no value filled.
    EXPECT_EQ(english.find('{'), std::string::npos);
    for (const TFindingValue& value : c.Finding.Values) {
      if (value.Kind == TFindingValueKind::Letters) {
        // find and size both count bytes, so ア～ミ is cut out as 9 bytes of UTF-8. If the line does
        // not quote the letters, find gives npos and erase throws, which fails the test.
        english.erase(english.find(value.Text), value.Text.size());
      }
    }
    EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char ch) {
      // Without the cast a signed char would make the bytes of a Japanese character negative and
      // let them pass as below 0x80.
      return static_cast<unsigned char>(ch) < 0x80;
    })) << english;
  }
}

// The bytes are written out, so the conversion is held against fixed values. The digit 2 stands in
// a literal of its own because a hex escape takes in the hex digits that follow it: \x42 and 2
// together would be read as \x422. Position 2 is even and so takes ソ～ン; the second byte of ソ is
// 5C, the same as an ASCII backslash, and is written as an escape too.
TEST(FindingCatalogue, RangeLineConvertsToTheExactShiftJisBytes) {
  // 81 69 （, 83 47 エ ... 8B F4 偶 ... 81 75 「 83 5C ソ 81 60 ～ 83 93 ン 81 76 」 ...
  const std::string rangeLine2 =
      "\x81\x69\x83\x47\x83\x89\x81\x5b\x81\x6a\x8e\x67\x82\xa6\x82\xc8\x82\xa2\x95\xb6\x8e\x9a"
      "\x82\xf0\x8e\x67\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42"
      "2"
      "\x81\x69\x8b\xf4\x90\x94\x81\x6a\x95\xb6\x8e\x9a\x96\xda\x82\xc9\x8e\x67\x82\xa6\x82\xe9"
      "\x95\xb6\x8e\x9a\x82\xcd\x81\x75\x83\x5c\x81\x60\x83\x93\x81\x76\x82\xc5\x82\xb7\x81\x42";
  EXPECT_EQ(test::ToSjis(FindingLine(InputFinding({TInputFaultKind::OutOfRange, 2}))), rangeLine2);
}

TEST(FindingCatalogue, EveryBoxHasANameInEachLanguage) {
  std::set<std::string_view> english;
  for (const TFlagInfo& info : FlagTable) {
    EXPECT_EQ(BoxName(info.Flag, TLanguage::Japanese), info.Caption);
    // insert gives false in second when the name is already taken, so two boxes sharing an English
    // name fail here; the Japanese captions are not required to differ.
    EXPECT_TRUE(english.insert(BoxName(info.Flag, TLanguage::English)).second) << info.Key;
  }
}

TEST(WordCatalogue, GroupsTakeTheWindowsCaptionsAndDistinctEnglishNames) {
  std::set<std::string_view> english;
  for (const TFlagGroupInfo& group : FlagGroupTable) {
    EXPECT_EQ(GroupName(group.Group, TLanguage::Japanese), group.Caption);
    EXPECT_TRUE(english.insert(GroupName(group.Group, TLanguage::English)).second) << group.Name;
  }
}

// WordOf falls back to the key when nothing is found, so a missing word shows as no.such.word and
// not as an empty text.
TEST(WordCatalogue, AKeyGivesItsTextAndAnUnknownKeyShowsItself) {
  EXPECT_EQ(Word("group.Party", TLanguage::English), "Party");
  EXPECT_EQ(WordOf("group.Party", TLanguage::Japanese), "仲間");
  EXPECT_EQ(WordOf("no.such.word", TLanguage::English), "no.such.word");
}

// Places are named in braces. A name may occur twice, an unknown one such as {missing} stays as it
// is while the filling goes on to {a} behind it, and an opening brace without its partner is plain
// text.
TEST(WordCatalogue, FillingPutsEachValueInItsPlaceAndLeavesAnUnknownNameShowing) {
  struct TCase {
    std::string_view Text;
    std::string Filled;
  };
  const std::vector<TCase> cases = {
      {"{a} and {b}", "1 and two"},
      {"{b}{b}", "twotwo"},
      {"no names", "no names"},
      {"{missing} {a}", "{missing} 1"},
      {"an open { brace", "an open { brace"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(FillWord(c.Text, {{"a", "1"}, {"b", "two"}}), c.Filled) << c.Text;
  }
  // Word looks the text up and then fills it, so the 3 given for edits appears in the finished
  // sentence.
  EXPECT_EQ(Word("repair.nothing_found", TLanguage::English, {{"edits", "3"}}),
            "No fitting password within 3 edit(s).");
}

// The fields' captions and the random encryption are the window's words in Japanese.
TEST(WordCatalogue, FieldsTakeTheWindowsCaptions) {
  EXPECT_EQ(Word("encryption.random", TLanguage::Japanese), RandomEncryptionCaption);
  EXPECT_EQ(Word("field.encryption", TLanguage::Japanese), "暗号化");
  EXPECT_EQ(Word("field.bullets", TLanguage::Japanese), "弾丸");
  EXPECT_EQ(Word("field.checksum", TLanguage::Japanese), "チェックサム");
}

}  // namespace
}  // namespace ww
