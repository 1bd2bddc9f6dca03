#include "rules/consistency.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "codec/analysis.h"
#include "codec/bit_layout.h"
#include "rules/catalogue.h"
#include "rules/catalogue_texts.h"

namespace ww {
namespace {

using TTarget = THighlightTarget;
using TLevel = THighlightLevel;

using enum TFindingRule;

struct TScoreRule {
  std::int16_t Score;
  TFindingRule Rule;
};

constexpr std::array<TScoreRule, 2> NamedScoreRules = {{
    {ScoreReference, ReferencePassword},
    {ScoreHeldKeys, HeldKeysMismatch},
}};

constexpr int BulletLimit = 1000;
constexpr int StoredBulletModulus = 1024;
constexpr int FullParty = 8;

// The test on the counts that a rule needs besides its flags.
enum class TGate : std::uint8_t {
  None,
  TooFewKeys,            // key count < party count - 2
  StoredBulletOver1000,  // the ten bits a password keeps of the count exceed 1000
  PartyIncomplete,       // party count < 8
  BulletOver1023,        // the signed count itself is 1024 or more
};

struct TRule {
  TGate Gate;
  std::optional<TFlag> MustBeSet;
  std::optional<TFlag> MustBeClear;
  TFindingRule Finding;
  std::array<std::optional<TTarget>, 2> Marks;
};

// The rules about the state, in the order their lines appear: gate, flag that must be set,
// flag that must be clear, finding, marks. Key and party counts first, then each
// member's weapon without the member, the ship weapons that need the whole party, and last the
// warnings about states the game cannot be finished from.
// clang-format off
constexpr std::array<TRule, 20> Rules = {{
    {TGate::TooFewKeys, {}, {}, TooFewKeys,
     {TTarget::KeyGroup}},
    {TGate::StoredBulletOver1000, {}, {}, TooManyBullets,
     {TTarget::BULLET}},

    {TGate::None, TFlag::WEAPON_KONAMIMAN, TFlag::PARTY_KONAMIMAN, WeaponWithoutMember,
     {TTarget::PARTY_KONAMIMAN, TTarget::WEAPON_KONAMIMAN}},
    {TGate::None, TFlag::WEAPON_KONAMILADY, TFlag::PARTY_KONAMILADY, WeaponWithoutMember,
     {TTarget::PARTY_KONAMILADY, TTarget::WEAPON_KONAMILADY}},
    {TGate::None, TFlag::WEAPON_GOEMON, TFlag::PARTY_GOEMON, WeaponWithoutMember,
     {TTarget::PARTY_GOEMON, TTarget::WEAPON_GOEMON}},
    {TGate::None, TFlag::WEAPON_SIMON, TFlag::PARTY_SIMON, WeaponWithoutMember,
     {TTarget::PARTY_SIMON, TTarget::WEAPON_SIMON}},
    {TGate::None, TFlag::WEAPON_FUMA, TFlag::PARTY_FUMA, WeaponWithoutMember,
     {TTarget::PARTY_FUMA, TTarget::WEAPON_FUMA}},
    {TGate::None, TFlag::WEAPON_MIKEY, TFlag::PARTY_MIKEY, WeaponWithoutMember,
     {TTarget::PARTY_MIKEY, TTarget::WEAPON_MIKEY}},
    {TGate::None, TFlag::WEAPON_MOAI, TFlag::PARTY_MOAI, WeaponWithoutMember,
     {TTarget::PARTY_MOAI, TTarget::WEAPON_MOAI}},
    {TGate::None, TFlag::WEAPON_KONG, TFlag::PARTY_KONG, WeaponWithoutMember,
     {TTarget::PARTY_KONG, TTarget::WEAPON_KONG}},

    {TGate::PartyIncomplete, TFlag::HOMING_MISSILE, {}, ShipWeaponWithoutParty,
     {TTarget::HOMING_MISSILE}},
    {TGate::PartyIncomplete, TFlag::LASER, {}, ShipWeaponWithoutParty,
     {TTarget::LASER}},
    {TGate::PartyIncomplete, TFlag::ROCKET_PUNCH, {}, ShipWeaponWithoutParty,
     {TTarget::ROCKET_PUNCH}},
    {TGate::PartyIncomplete, TFlag::RIPPLE_LASER, {}, ShipWeaponWithoutParty,
     {TTarget::RIPPLE_LASER}},

    {TGate::None, {}, TFlag::PARTY_KONAMIMAN, RequiredMemberMissing,
     {TTarget::PARTY_KONAMIMAN}},
    {TGate::None, {}, TFlag::PARTY_KONAMILADY, RequiredMemberMissing,
     {TTarget::PARTY_KONAMILADY}},
    {TGate::None, TFlag::PARTY_FUMA, TFlag::KEY_FUMA, FumaBeforeRyukotsuki,
     {TTarget::KEY_FUMA, TTarget::PARTY_FUMA}},
    {TGate::None, TFlag::KEY_FUMA, TFlag::PARTY_FUMA, RyukotsukiWithoutFuma,
     {TTarget::KEY_FUMA, TTarget::PARTY_FUMA}},
    {TGate::None, TFlag::KEY_DELETEOBJECT, {}, ObjectsNotPlaced,
     {TTarget::KEY_DELETEOBJECT}},
    {TGate::BulletOver1023, {}, {}, BulletsWrapped,
     {TTarget::BULLET}},
}};
// clang-format on

constexpr bool ErrorsComeBeforeWarnings() {
  return std::is_partitioned(Rules.begin(), Rules.end(), [](const TRule& rule) {
    return catalogue::FindingTexts[static_cast<std::size_t>(rule.Finding)].Level == TLevel::Error;
  });
}
static_assert(ErrorsComeBeforeWarnings());

struct TRuleInputs {
  const TPasswordData& Content;
  int KeyCount;
  int PartyCount;
};

// A password keeps only the low ten bits of the count; a negative count is taken in its
// two's-complement form, so -5 is stored as 1019.
std::uint32_t StoredBulletBits(std::int32_t bullet) {
  return static_cast<std::uint32_t>(bullet) & (StoredBulletModulus - 1u);
}

bool GatePasses(TGate gate, const TRuleInputs& in) {
  switch (gate) {
    case TGate::None:
      return true;
    case TGate::TooFewKeys:
      return in.KeyCount < in.PartyCount - 2;
    case TGate::StoredBulletOver1000:
      return StoredBulletBits(in.Content.BULLET) > static_cast<std::uint32_t>(BulletLimit);
    case TGate::PartyIncomplete:
      return in.PartyCount < FullParty;
    case TGate::BulletOver1023:
      return in.Content.BULLET >= StoredBulletModulus;
  }
  return false;
}

bool RuleApplies(const TRule& rule, const TRuleInputs& in) {
  return GatePasses(rule.Gate, in) && (!rule.MustBeSet || in.Content[*rule.MustBeSet]) &&
         (!rule.MustBeClear || !in.Content[*rule.MustBeClear]);
}

TFinding ScoreFinding(TFindingRule rule, std::vector<TFindingValue> values = {}) {
  return {rule, FindingLevel(rule), std::move(values), {TTarget::Password, TTarget::CheckSum}};
}

// Where the two copies of checksum bit `bit` sit, as a player counts letters and bits.
TFinding CopyMismatch(int bit) {
  const TBitPlace a = CheckSumAPlaces[static_cast<std::size_t>(bit)];
  const TBitPlace b = CheckSumBPlaces[static_cast<std::size_t>(bit)];
  return ScoreFinding(CheckSumCopiesDiffer, {
                                                NumberValue("checksum_bit", bit),
                                                NumberValue("first_letter", a.Index + 1),
                                                NumberValue("first_bit", std::countr_zero(a.Mask)),
                                                NumberValue("second_letter", b.Index + 1),
                                                NumberValue("second_bit", std::countr_zero(b.Mask)),
                                            });
}

// What the analysis score says about the password and its checksum.
void CheckScore(TConsistencyReport& report, int score, int nearCheckSumA, int nearCheckSumB) {
  if (score == ScoreNone) {
    const unsigned mask = static_cast<unsigned>(nearCheckSumA ^ nearCheckSumB) & 0xFFu;
    for (int bit = 0; bit < CheckSumBits; ++bit) {
      if (mask & (1u << bit)) {
        AddFinding(report, CopyMismatch(bit));
      }
    }
    // The copies disagree under every encryption number, whatever the mask shows.
    report.HasError = true;
    report.Marks[static_cast<std::size_t>(TTarget::Password)] = TLevel::Error;
    report.Marks[static_cast<std::size_t>(TTarget::CheckSum)] = TLevel::Error;
  } else if (const auto named =
                 std::find_if(NamedScoreRules.begin(), NamedScoreRules.end(),
                              [score](const TScoreRule& row) { return row.Score == score; });
             named != NamedScoreRules.end()) {
    AddFinding(report, ScoreFinding(named->Rule));
  } else if (score > 0) {
    AddFinding(report, ScoreFinding(CheckSumMismatch, {NumberValue("distance", score)}));
  }
  // Otherwise the password fits, or the score reports nothing.
}

// What a finding of the rule says in numbers and names, beside its rule.
std::vector<TFindingValue> RuleValues(const TRule& rule, const TRuleInputs& in) {
  switch (rule.Finding) {
    case TooFewKeys:
      return {NumberValue("keys", in.KeyCount), NumberValue("party", in.PartyCount),
              NumberValue("least_keys", in.PartyCount - 2)};
    case TooManyBullets:
      return {NumberValue("bullets", static_cast<int>(StoredBulletBits(in.Content.BULLET))),
              NumberValue("limit", BulletLimit)};
    case WeaponWithoutMember:
      return {FlagValue("member", *rule.MustBeClear), FlagValue("weapon", *rule.MustBeSet)};
    case ShipWeaponWithoutParty:
      return {FlagValue("weapon", *rule.MustBeSet), NumberValue("party", in.PartyCount),
              NumberValue("members", FullParty)};
    case RequiredMemberMissing:
      return {FlagValue("member", *rule.MustBeClear)};
    case BulletsWrapped:
      return {NumberValue("bullets", in.Content.BULLET),
              NumberValue("modulus", StoredBulletModulus)};
    default:
      return {};
  }
}

TFinding RuleFinding(const TRule& rule, const TRuleInputs& in) {
  return {rule.Finding, FindingLevel(rule.Finding), RuleValues(rule, in), rule.Marks};
}

}  // namespace

void AddFinding(TConsistencyReport& report, TFinding finding) {
  report.Lines.push_back(FindingLine(finding));
  if (finding.Level == TLevel::Error) {
    report.HasError = true;
  }
  for (const std::optional<TTarget>& target : finding.Marks) {
    if (target) {
      THighlightLevel& mark = report.Marks[static_cast<std::size_t>(*target)];
      mark = std::max(mark, finding.Level);
    }
  }
  report.Findings.push_back(std::move(finding));
}

TConsistencyReport CheckConsistency(const TPasswordData& content, int score, int nearCheckSumA,
                                    int nearCheckSumB) {
  TConsistencyReport report;
  CheckScore(report, score, nearCheckSumA, nearCheckSumB);
  const TRuleInputs inputs{content, KeyCount(content), PartyCount(content)};
  for (const TRule& rule : Rules) {
    if (RuleApplies(rule, inputs)) {
      AddFinding(report, RuleFinding(rule, inputs));
    }
  }
  return report;
}

TConsistencyReport CheckConsistency(const TPasswordData& content) {
  // A fabricated password fits, so the nearest copies are never read.
  return CheckConsistency(content, ScoreFits, 0, 0);
}

}  // namespace ww
