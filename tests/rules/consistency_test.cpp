/*
 * Runs the consistency checks on hand-built states and compares the report's lines, findings,
 * marks and error flag. Small builders start from a state that reports nothing, so that a case
 * shows just the rules it sets off, and a table pairs each state, score and pair of checksum
 * copies with what must come out. Further tests raise many rules at once, to fix that errors come
 * before warnings and that the lines are distinct and have a Shift_JIS form.
 */
#include "rules/consistency.h"

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "codec/analysis.h"
#include "codec/password_data.h"
#include "rules/catalogue.h"
#include "support/sjis_oracle.h"
#include "support/state_codes.h"
#include "window_lines.h"

namespace ww {
namespace {

using namespace window_lines;
using TTarget = THighlightTarget;
using TLevel = THighlightLevel;

// The two members without whom the game cannot be finished; with them the warnings about
// their absence stay quiet and a case shows only its own lines.
TPasswordData Founders(std::initializer_list<TFlag> more = {}, std::int32_t bullet = 0) {
  TPasswordData data = test::StateWith(more, bullet);
  // Set last, so both are present whatever flags the caller passes in.
  data[TFlag::PARTY_KONAMIMAN] = data[TFlag::PARTY_KONAMILADY] = true;
  return data;
}

// An initializer_list at namespace scope keeps its array alive as long as itself, so the tests can
// use these lists at any time.
const std::initializer_list<TFlag> SixKeys = {TFlag::KEY_GOEMON, TFlag::KEY_SIMON, TFlag::KEY_FUMA,
                                              TFlag::KEY_MIKEY,  TFlag::KEY_MOAI,  TFlag::KEY_KONG};
const std::initializer_list<TFlag> ShipWeapons = {TFlag::HOMING_MISSILE, TFlag::LASER,
                                                  TFlag::ROCKET_PUNCH, TFlag::RIPPLE_LASER};

// Works on its own copy, so calls can be nested. With value false it clears flags, which is how a
// case takes KEY_KONG from the full party and leaves five keys.
TPasswordData WithFlags(TPasswordData data, std::initializer_list<TFlag> set, bool value = true) {
  for (const TFlag flag : set) {
    data[flag] = value;
  }
  return data;
}

// Party of eight with six keys: nothing to report on its own.
TPasswordData FullParty() {
  // KEY_FUMA together with PARTY_FUMA keeps both warnings about フウマ quiet.
  return WithFlags(WithFlags(Founders(), SixKeys),
                   {TFlag::PARTY_GOEMON, TFlag::PARTY_SIMON, TFlag::PARTY_FUMA, TFlag::PARTY_MIKEY,
                    TFlag::PARTY_MOAI, TFlag::PARTY_KONG});
}

// By default the score fits and the two checksum copies agree, so just the state is judged.
TConsistencyReport Check(const TPasswordData& data, int score = ScoreFits, int nearA = 0,
                         int nearB = 0) {
  return CheckConsistency(data, score, nearA, nearB);
}

using TMarkList = std::vector<std::pair<THighlightTarget, THighlightLevel>>;

struct TCase {
  const char* Name;
  TPasswordData State;
  // With 0 nothing is reported about the password; plain numbers such as 1 and 255 are distances
  // from the checksum.
  int Score;
  // Under ScoreNone the bits in which the two differ choose the lines: 0xF3 and 0x72 differ in
  // 0x81, bits 0 and 7, and so give the same lines as 0x81 against 0. ScoreReference and
  // ScoreCopiesDiffer give no pair line even when the copies differ.
  int NearA, NearB;
  std::vector<std::string> Lines;
  // Where an error and a warning fall on one target the error wins: the beam gun without KonamiMan
  // turns his box red, and the later warning leaves it so.
  TMarkList Marks;  // every target not named stays None
};

// Under ScoreNone with equal copies these marks stand without a line, so HasError can be true
// while Lines is empty.
const TMarkList PasswordRed = {{TTarget::Password, TLevel::Error},
                               {TTarget::CheckSum, TLevel::Error}};

// The key rule asks for two keys fewer than the party has members: a party of 3 fails with 0 keys,
// a party of 8 passes with 6 and fails with 5. The bullet limit judges the remainder after 1024:
// 2024 keeps 1000 and gets just the warning, 2025 keeps 1001 and gets the error as well, and -5
// keeps 1019. The wrap warning starts at 1024 and does not come for negative numbers, so
// INT32_MIN, which keeps 0, stays silent.
std::vector<TCase> Cases() {
  return {
      {"all clear: only the warnings about the two founders",
       test::StateWith({}),
       0,
       0,
       0,
       {NoKonamiMan, NoKonamiLady},
       {{TTarget::PARTY_KONAMIMAN, TLevel::Warning}, {TTarget::PARTY_KONAMILADY, TLevel::Warning}}},
      {"KonamiMan and Lady only: nothing", Founders(), 0, 0, 0, {}, {}},

      {"party 3, keys 0",
       Founders({TFlag::PARTY_GOEMON}),
       0,
       0,
       0,
       {TooFewKeys},
       {{TTarget::KeyGroup, TLevel::Error}}},
      {"party 8, keys 6", FullParty(), 0, 0, 0, {}, {}},
      {"party 8, keys 5",
       WithFlags(FullParty(), {TFlag::KEY_KONG}, false),
       0,
       0,
       0,
       {TooFewKeys},
       {{TTarget::KeyGroup, TLevel::Error}}},

      {"bullet 1000", Founders({}, 1000), 0, 0, 0, {}, {}},
      {"bullet 1001",
       Founders({}, 1001),
       0,
       0,
       0,
       {BulletOver1000},
       {{TTarget::BULLET, TLevel::Error}}},
      {"bullet 1023",
       Founders({}, 1023),
       0,
       0,
       0,
       {BulletOver1000},
       {{TTarget::BULLET, TLevel::Error}}},
      {"bullet 1024",
       Founders({}, 1024),
       0,
       0,
       0,
       {BulletWrapsAt1024},
       {{TTarget::BULLET, TLevel::Warning}}},
      {"bullet 2024 keeps 1000",
       Founders({}, 2024),
       0,
       0,
       0,
       {BulletWrapsAt1024},
       {{TTarget::BULLET, TLevel::Warning}}},
      {"bullet 2025 stays red",
       Founders({}, 2025),
       0,
       0,
       0,
       {BulletOver1000, BulletWrapsAt1024},
       {{TTarget::BULLET, TLevel::Error}}},
      {"bullet -5 keeps 1019",
       Founders({}, -5),
       0,
       0,
       0,
       {BulletOver1000},
       {{TTarget::BULLET, TLevel::Error}}},
      {"bullet INT32_MIN keeps 0", Founders({}, INT32_MIN), 0, 0, 0, {}, {}},
      {"bullet INT32_MAX keeps 1023",
       Founders({}, INT32_MAX),
       0,
       0,
       0,
       {BulletOver1000, BulletWrapsAt1024},
       {{TTarget::BULLET, TLevel::Error}}},

      {"party 8 with all ship weapons", WithFlags(FullParty(), ShipWeapons), 0, 0, 0, {}, {}},
      {"party 7 with all ship weapons",
       WithFlags(WithFlags(FullParty(), ShipWeapons), {TFlag::PARTY_KONG}, false),
       0,
       0,
       0,
       {HomingMissileWithoutWholeParty, LaserWithoutWholeParty, RocketPunchWithoutWholeParty,
        RippleLaserWithoutWholeParty},
       {{TTarget::HOMING_MISSILE, TLevel::Error},
        {TTarget::LASER, TLevel::Error},
        {TTarget::ROCKET_PUNCH, TLevel::Error},
        {TTarget::RIPPLE_LASER, TLevel::Error}}},

      {"ScoreNone, mask 0x81", Founders(), ScoreNone, 0x81, 0x00, {Pair1_9, Pair8_8}, PasswordRed},
      {"ScoreNone, mask 0x81 from both sides",
       Founders(),
       ScoreNone,
       0xF3,
       0x72,
       {Pair1_9, Pair8_8},
       PasswordRed},
      {"ScoreNone, copies equal: no line, still red", Founders(), ScoreNone, 7, 7, {}, PasswordRed},
      {"reference ignores stale copies",
       Founders(),
       ScoreReference,
       0xFF,
       0x00,
       {Reference},
       PasswordRed},
      {"held keys", Founders(), ScoreHeldKeys, 0, 0, {HeldKeys}, PasswordRed},
      {"distance 1", Founders(), 1, 0, 0, {Distance}, PasswordRed},
      {"distance 255", Founders(), 255, 0, 0, {Distance}, PasswordRed},
      {"copies-differ score reports nothing", Founders(), ScoreCopiesDiffer, 1, 0, {}, {}},

      {"KEY_FUMA and WEAPON_FUMA: shuriken without フウマ, no founders, key without フウマ",
       test::StateWith({TFlag::KEY_FUMA, TFlag::WEAPON_FUMA}),
       0,
       0,
       0,
       {ShurikenWithoutFuma, NoKonamiMan, NoKonamiLady, KeyFumaWithoutFuma},
       {{TTarget::PARTY_FUMA, TLevel::Error},
        {TTarget::WEAPON_FUMA, TLevel::Error},
        {TTarget::KEY_FUMA, TLevel::Warning},
        {TTarget::PARTY_KONAMIMAN, TLevel::Warning},
        {TTarget::PARTY_KONAMILADY, TLevel::Warning}}},
      {"beam gun without KonamiMan: the weapon error, later the missing-member warning",
       test::StateWith({TFlag::PARTY_KONAMILADY, TFlag::WEAPON_KONAMIMAN}),
       0,
       0,
       0,
       {BeamGunWithoutKonamiMan, NoKonamiMan},
       {{TTarget::PARTY_KONAMIMAN, TLevel::Error}, {TTarget::WEAPON_KONAMIMAN, TLevel::Error}}},
      {"Fuma without the hell key: 6c",
       Founders({TFlag::PARTY_FUMA, TFlag::KEY_GOEMON}),
       0,
       0,
       0,
       {FumaWithoutKeyFuma},
       {{TTarget::KEY_FUMA, TLevel::Warning}, {TTarget::PARTY_FUMA, TLevel::Warning}}},
      {"delete-object key: 6e",
       Founders({TFlag::KEY_DELETEOBJECT}),
       0,
       0,
       0,
       {ObjectsDeleted},
       {{TTarget::KEY_DELETEOBJECT, TLevel::Warning}}},
  };
}

TEST(CheckConsistency, LinesErrorAndMarksFollowTheRuleTable) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    const TConsistencyReport report = Check(c.State, c.Score, c.NearA, c.NearB);
    EXPECT_EQ(report.Lines, c.Lines);
    // Ends the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(report.Findings.size(), report.Lines.size());
    for (std::size_t i = 0; i < report.Findings.size(); ++i) {
      EXPECT_EQ(FindingLine(report.Findings[i]), report.Lines[i]);
    }

    std::array<THighlightLevel, HighlightTargetCount> expected{};
    for (const auto& [target, level] : c.Marks) {
      expected[static_cast<std::size_t>(target)] = level;
    }
    // Every error line marks something red; warnings alone report no error.
    EXPECT_EQ(report.HasError,
              std::find(expected.begin(), expected.end(), TLevel::Error) != expected.end());
    // Walks all targets, so a mark where none was expected fails as well.
    for (std::size_t i = 0; i < HighlightTargetCount; ++i) {
      SCOPED_TRACE(HighlightTargetName(static_cast<THighlightTarget>(i)));
      EXPECT_EQ(report.Marks[i], expected[i]);
    }
  }
}

// A state that breaks every rule at once lists all errors before all warnings.
TEST(CheckConsistency, EveryErrorComesBeforeEveryWarning) {
  // The nine errors are the distance from score 3, too few keys for a party of five, the bullet
  // limit, two weapons without their members and four ship weapons. The five warnings are the two
  // missing founders, the key of フウマ without フウマ, the objects and the wrapped bullets.
  TPasswordData data =
      test::StateWith({TFlag::KEY_FUMA, TFlag::KEY_DELETEOBJECT, TFlag::PARTY_GOEMON,
                       TFlag::PARTY_SIMON, TFlag::PARTY_MIKEY, TFlag::PARTY_MOAI, TFlag::PARTY_KONG,
                       TFlag::WEAPON_KONAMIMAN, TFlag::WEAPON_FUMA},
                      2025);
  data = WithFlags(data, ShipWeapons);
  const TConsistencyReport report = Check(data, 3);
  ASSERT_EQ(report.Lines.size(), 14u);
  const auto firstWarning =
      std::find_if(report.Lines.begin(), report.Lines.end(),
                   [](const std::string& l) { return l.starts_with("（警告）"); });
  EXPECT_EQ(firstWarning - report.Lines.begin(), 9);
  EXPECT_TRUE(std::all_of(firstWarning, report.Lines.end(),
                          [](const std::string& l) { return l.starts_with("（警告）"); }));
}

std::set<std::string> EveryLine() {
  std::set<std::string> lines;
  const auto collect = [&lines](const TConsistencyReport& report) {
    lines.insert(report.Lines.begin(), report.Lines.end());
  };
  // No party: every weapon without its member, every ship weapon without the whole party, and
  // every warning but the one about フウマ without his key.
  TPasswordData noParty =
      WithFlags(test::StateWith({TFlag::KEY_FUMA, TFlag::KEY_DELETEOBJECT, TFlag::WEAPON_KONAMIMAN,
                                 TFlag::WEAPON_KONAMILADY, TFlag::WEAPON_GOEMON,
                                 TFlag::WEAPON_SIMON, TFlag::WEAPON_FUMA, TFlag::WEAPON_MIKEY,
                                 TFlag::WEAPON_MOAI, TFlag::WEAPON_KONG},
                                2025),
                ShipWeapons);
  // 0xFF against 0 raises all eight copy pairs, and with the state this report gives 26 lines. The
  // party is empty and needs no keys, so the key count line has to come from the next report.
  collect(Check(noParty, ScoreNone, 0xFF, 0x00));
  // A report is made for one score, so each score line needs a call of its own. Four members
  // without keys add the key count line, and フウマ without his key adds the warning that cannot
  // stand beside its opposite in the first report.
  collect(Check(Founders({TFlag::PARTY_FUMA, TFlag::PARTY_GOEMON}), ScoreReference));
  collect(Check(Founders(), ScoreHeldKeys));
  collect(Check(Founders(), 9));
  return lines;
}

TEST(CheckConsistency, EveryLineIsDistinctAndHasAShiftJisForm) {
  // Lines that turn up in several reports fall together in the set, so two rules with the same
  // text would lower the count.
  const std::set<std::string> lines = EveryLine();
  // 8 copy pairs, 3 score lines, the key count, the bullet limit, eight member weapons, four
  // ship weapons and six warnings.
  EXPECT_EQ(lines.size(), 31u);

  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(line.starts_with("（エラー）") || line.starts_with("（警告）"));
    EXPECT_TRUE(test::HasSjisForm(line));
  }
}

}  // namespace
}  // namespace ww
