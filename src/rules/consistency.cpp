#include "rules/consistency.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codec/analysis.h"

namespace ww {
namespace {

using TTarget = THighlightTarget;
using TLevel = THighlightLevel;

// When the copies disagree under every number: one line per bit in which the nearest copies
// differ, bit 0 first.
constexpr std::array<std::string_view, 8> CopyMismatchLines = {
    "（エラー）１文字目４ビット目と９文字目４ビット目のチェックサムの値が一致しません。",
    "（エラー）２文字目４ビット目と10文字目４ビット目のチェックサムの値が一致しません。",
    "（エラー）３文字目４ビット目と11文字目４ビット目のチェックサムの値が一致しません。",
    "（エラー）４文字目４ビット目と12文字目４ビット目のチェックサムの値が一致しません。",
    "（エラー）５文字目４ビット目と13文字目４ビット目のチェックサムの値が一致しません。",
    "（エラー）６文字目４ビット目と14文字目４ビット目のチェックサムの値が一致しません。",
    "（エラー）７文字目４ビット目と８文字目０ビット目のチェックサムの値が一致しません。",
    "（エラー）８文字目４ビット目と８文字目１ビット目のチェックサムの値が一致しません。",
};

struct TScoreLine {
  std::int16_t Score;
  std::string_view Line;
};

constexpr std::array<TScoreLine, 2> NamedScoreLines = {{
    {ScoreReference, "（エラー）それは基準パスワードです。"},
    {ScoreHeldKeys,
     "（エラー）【取得した鍵の数－所持している鍵の数】と【仲間の数】の整合性が取れていません。"},
}};

constexpr std::string_view CheckSumDistanceLine =
    "（エラー）データの値とチェックサムの値が一致しません。";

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
  TLevel Severity;
  std::string_view Line;
  std::array<std::optional<TTarget>, 2> Marks;
};

// The rules about the state, in the order their lines appear: gate, flag that must be set,
// flag that must be clear, severity, line, marks. Key and party counts first, then each
// member's weapon without the member, the ship weapons that need the whole party, and last the
// warnings about states the game cannot be finished from.
// clang-format off
constexpr std::array<TRule, 20> Rules = {{
    {TGate::TooFewKeys, {}, {}, TLevel::Error,
     "（エラー）鍵の数が少な過ぎます。鍵の数は、（仲間の数－２）以上にしてください。",
     {TTarget::KeyGroup}},
    {TGate::StoredBulletOver1000, {}, {}, TLevel::Error,
     "（エラー）弾丸の数が多過ぎます。弾丸は1000以下にしてください。",
     {TTarget::BULLET}},

    {TGate::None, TFlag::WEAPON_KONAMIMAN, TFlag::PARTY_KONAMIMAN, TLevel::Error,
     "（エラー）コナミマンを仲間にしないと、ビームガンは入手できません。",
     {TTarget::PARTY_KONAMIMAN, TTarget::WEAPON_KONAMIMAN}},
    {TGate::None, TFlag::WEAPON_KONAMILADY, TFlag::PARTY_KONAMILADY, TLevel::Error,
     "（エラー）コナミレディを仲間にしないと、ヒートガンは入手できません。",
     {TTarget::PARTY_KONAMILADY, TTarget::WEAPON_KONAMILADY}},
    {TGate::None, TFlag::WEAPON_GOEMON, TFlag::PARTY_GOEMON, TLevel::Error,
     "（エラー）ゴエモンを仲間にしないと、小判は入手できません。",
     {TTarget::PARTY_GOEMON, TTarget::WEAPON_GOEMON}},
    {TGate::None, TFlag::WEAPON_SIMON, TFlag::PARTY_SIMON, TLevel::Error,
     "（エラー）シモンを仲間にしないと、クロスは入手できません。",
     {TTarget::PARTY_SIMON, TTarget::WEAPON_SIMON}},
    {TGate::None, TFlag::WEAPON_FUMA, TFlag::PARTY_FUMA, TLevel::Error,
     "（エラー）フウマを仲間にしないと、手裏剣は入手できません。",
     {TTarget::PARTY_FUMA, TTarget::WEAPON_FUMA}},
    {TGate::None, TFlag::WEAPON_MIKEY, TFlag::PARTY_MIKEY, TLevel::Error,
     "（エラー）マイキーを仲間にしないと、パチンコは入手できません。",
     {TTarget::PARTY_MIKEY, TTarget::WEAPON_MIKEY}},
    {TGate::None, TFlag::WEAPON_MOAI, TFlag::PARTY_MOAI, TLevel::Error,
     "（エラー）モアイを仲間にしないと、イオンリングは入手できません。",
     {TTarget::PARTY_MOAI, TTarget::WEAPON_MOAI}},
    {TGate::None, TFlag::WEAPON_KONG, TFlag::PARTY_KONG, TLevel::Error,
     "（エラー）コングを仲間にしないと、岩は入手できません。",
     {TTarget::PARTY_KONG, TTarget::WEAPON_KONG}},

    {TGate::PartyIncomplete, TFlag::HOMING_MISSILE, {}, TLevel::Error,
     "（エラー）仲間が全員揃っていないと、ホーミングミサイルは入手できません。",
     {TTarget::HOMING_MISSILE}},
    {TGate::PartyIncomplete, TFlag::LASER, {}, TLevel::Error,
     "（エラー）仲間が全員揃っていないと、レーザーは入手できません。",
     {TTarget::LASER}},
    {TGate::PartyIncomplete, TFlag::ROCKET_PUNCH, {}, TLevel::Error,
     "（エラー）仲間が全員揃っていないと、ロケットパンチは入手できません。",
     {TTarget::ROCKET_PUNCH}},
    {TGate::PartyIncomplete, TFlag::RIPPLE_LASER, {}, TLevel::Error,
     "（エラー）仲間が全員揃っていないと、リップルレーザーは入手できません。",
     {TTarget::RIPPLE_LASER}},

    {TGate::None, {}, TFlag::PARTY_KONAMIMAN, TLevel::Warning,
     "（警告）コナミマンが仲間にいません。クリア不可能です。",
     {TTarget::PARTY_KONAMIMAN}},
    {TGate::None, {}, TFlag::PARTY_KONAMILADY, TLevel::Warning,
     "（警告）コナミレディが仲間にいません。クリア不可能です。",
     {TTarget::PARTY_KONAMILADY}},
    {TGate::None, TFlag::PARTY_FUMA, TFlag::KEY_FUMA, TLevel::Warning,
     "（警告）龍骨鬼を倒さずに、フウマを仲間にしました。龍骨鬼と戦えます。",
     {TTarget::KEY_FUMA, TTarget::PARTY_FUMA}},
    {TGate::None, TFlag::KEY_FUMA, TFlag::PARTY_FUMA, TLevel::Warning,
     "（警告）龍骨鬼は倒しましたが、フウマを仲間にしていません。クリア不可能です。",
     {TTarget::KEY_FUMA, TTarget::PARTY_FUMA}},
    {TGate::None, TFlag::KEY_DELETEOBJECT, {}, TLevel::Warning,
     "（警告）マップ固定配置の各種オブジェクトが配置されません。",
     {TTarget::KEY_DELETEOBJECT}},
    {TGate::BulletOver1023, {}, {}, TLevel::Warning,
     "（警告）弾丸の数が多過ぎます。1024の剰余に丸められます。",
     {TTarget::BULLET}},
}};
// clang-format on

constexpr std::string_view ErrorPrefix = "（エラー）";
constexpr std::string_view WarningPrefix = "（警告）";

constexpr bool LinesMatchTheirSeverity() {
  return std::all_of(Rules.begin(), Rules.end(), [](const TRule& rule) {
    return rule.Line.starts_with(rule.Severity == TLevel::Error ? ErrorPrefix : WarningPrefix);
  });
}
constexpr bool ErrorsComeBeforeWarnings() {
  return std::is_partitioned(Rules.begin(), Rules.end(),
                             [](const TRule& rule) { return rule.Severity == TLevel::Error; });
}
static_assert(LinesMatchTheirSeverity());
static_assert(ErrorsComeBeforeWarnings());

struct TRuleInputs {
  const TPasswordData& Content;
  int KeyCount;
  int PartyCount;
};

// A password keeps only the low ten bits of the count; a negative count is taken in its
// two's-complement form, so -5 is stored as 1019.
std::uint32_t StoredBulletBits(std::int32_t bullet) {
  return static_cast<std::uint32_t>(bullet) & 1023u;
}

bool GatePasses(TGate gate, const TRuleInputs& in) {
  switch (gate) {
    case TGate::None:
      return true;
    case TGate::TooFewKeys:
      return in.KeyCount < in.PartyCount - 2;
    case TGate::StoredBulletOver1000:
      return StoredBulletBits(in.Content.BULLET) > 1000;
    case TGate::PartyIncomplete:
      return in.PartyCount < 8;
    case TGate::BulletOver1023:
      return in.Content.BULLET >= 1024;
  }
  return false;
}

bool RuleApplies(const TRule& rule, const TRuleInputs& in) {
  return GatePasses(rule.Gate, in) && (!rule.MustBeSet || in.Content[*rule.MustBeSet]) &&
         (!rule.MustBeClear || !in.Content[*rule.MustBeClear]);
}

// A warning never takes back the red of an error.
void Mark(TConsistencyReport& report, TTarget target, TLevel level) {
  THighlightLevel& mark = report.Marks[static_cast<std::size_t>(target)];
  mark = std::max(mark, level);
}

void AddError(TConsistencyReport& report, std::string_view line) {
  report.Lines.emplace_back(line);
  report.HasError = true;
}

// What the analysis score says about the password and its checksum.
void CheckScore(TConsistencyReport& report, int score, int nearCheckSumA, int nearCheckSumB) {
  if (score == ScoreNone) {
    const unsigned mask = static_cast<unsigned>(nearCheckSumA ^ nearCheckSumB) & 0xFFu;
    for (std::size_t bit = 0; bit < CopyMismatchLines.size(); ++bit) {
      if (mask & (1u << bit)) {
        report.Lines.emplace_back(CopyMismatchLines[bit]);
      }
    }
    // The copies disagree under every encryption number, whatever the mask shows.
    report.HasError = true;
  } else if (const auto named =
                 std::find_if(NamedScoreLines.begin(), NamedScoreLines.end(),
                              [score](const TScoreLine& row) { return row.Score == score; });
             named != NamedScoreLines.end()) {
    AddError(report, named->Line);
  } else if (score > 0) {
    AddError(report, CheckSumDistanceLine);
  } else {
    return;  // the password fits, or a score that reports nothing
  }
  Mark(report, TTarget::Password, TLevel::Error);
  Mark(report, TTarget::CheckSum, TLevel::Error);
}

void ApplyRule(TConsistencyReport& report, const TRule& rule) {
  report.Lines.emplace_back(rule.Line);
  if (rule.Severity == TLevel::Error) {
    report.HasError = true;
  }
  for (const std::optional<TTarget>& target : rule.Marks) {
    if (target) {
      Mark(report, *target, rule.Severity);
    }
  }
}

}  // namespace

TConsistencyReport CheckConsistency(const TPasswordData& content, int score, int nearCheckSumA,
                                    int nearCheckSumB) {
  TConsistencyReport report;
  CheckScore(report, score, nearCheckSumA, nearCheckSumB);
  const TRuleInputs inputs{content, KeyCount(content), PartyCount(content)};
  for (const TRule& rule : Rules) {
    if (RuleApplies(rule, inputs)) {
      ApplyRule(report, rule);
    }
  }
  return report;
}

TConsistencyReport CheckConsistency(const TPasswordData& content) {
  // A fabricated password fits, so the nearest copies are never read.
  return CheckConsistency(content, ScoreFits, 0, 0);
}

}  // namespace ww
