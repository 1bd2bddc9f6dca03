/*
 * Stores the wording of findings and box names as compile-time tables and stops the build when a
 * table does not line up with its enum. FindingTexts is indexed by a rule's number, so its rows
 * must stand in enum order, which RowsInRuleOrder proves. Box names work differently: each row
 * carries its flag, InFlagOrder sorts the rows into EnglishBoxNames, and EveryFlagNamed proves
 * that no slot stayed empty. A new rule or flag therefore needs its row here before the program
 * compiles again.
 */
#pragma once

// The catalogue's texts as data, in both languages; catalogue.cpp renders them. A template's
// "{name}" is the finding's value of that name, "{name:wide}" writes a one-digit number in
// full-width digits as the window's older lines do.

#include <array>
#include <string_view>

#include "codec/password_data.h"
#include "rules/finding.h"
#include "rules/highlight_target.h"

namespace ww::catalogue {

// One rule's texts. The placeholder names must match the values consistency.cpp and other makers
// of findings supply, but a template need not use them all: the Japanese line of TooFewKeys has no
// placeholder, while the English one uses three.
struct TFindingTexts {
  // Repeats the row's own index, so that RowsInRuleOrder has something to compare.
  TFindingRule Rule;
  std::string_view Name;
  // FindingLevel hands this to new findings. The static_assert in consistency.cpp also reads it
  // and wants errors before warnings in its rule list, so changing a level here may mean moving
  // rules there.
  THighlightLevel Level;
  // AddFinding renders its report lines with FindingLine's default language, so an edit to this
  // text changes those lines.
  std::string_view Japanese;
  std::string_view English;
  // The English line when both letters a finding names are the same letter, if it differs.
  std::string_view EnglishOneLetter = {};
};

// A prefix joined straight to the sentence after it. The English texts therefore end in a space of
// their own, while the Japanese ones close with a full-width bracket and need none.
struct TLevelTexts {
  std::string_view Japanese;
  std::string_view English;
};

// One row per rule, in TFindingRule order.
using enum TFindingRule;
using enum THighlightLevel;

// clang-format off
inline constexpr std::array<TFindingTexts, FindingRuleCount> FindingTexts = {{
    {TooFewLetters, "too_few_letters", Error,
     "文字数が足りません。全部で{length}文字入力してください。",
     "Too few letters: a password has {length}, type them all."},
    {LetterOutOfRange, "letter_out_of_range", Error,
     "使えない文字を使っています。{position}（{parity}数）文字目に使える文字は「{letters}」です。",
     "Letter {position} is not one the game uses there: an {parity} position takes {letters}."},
    {LettersNotSeparable, "letters_not_separable", Error,
     "文字の切り分けに失敗しました。不明なエラーです。作者にお問い合わせ下さい。",
     "The letters could not be told apart. This should never happen: please report it."},
    {CheckSumCopiesDiffer, "checksum_copies_differ", Error,
     "{first_letter:wide}文字目{first_bit:wide}ビット目と{second_letter:wide}文字目"
     "{second_bit:wide}ビット目のチェックサムの値が一致しません。",
     "Letters {first_letter} and {second_letter} disagree in the checksum: read them again on "
     "the screen.",
     "Letter {first_letter} disagrees with itself in the checksum: read it again on the screen."},
    {ReferencePassword, "reference_password", Error,
     "それは基準パスワードです。",
     "That is one of the game's reference passwords, not a saved game."},
    {HeldKeysMismatch, "held_keys_mismatch", Error,
     "【取得した鍵の数－所持している鍵の数】と【仲間の数】の整合性が取れていません。",
     "The keys taken, the keys still held and the party do not add up: a letter is misread."},
    {CheckSumMismatch, "checksum_mismatch", Error,
     "データの値とチェックサムの値が一致しません。",
     "The password does not match its own checksum: a letter is misread."},
    {TooFewKeys, "too_few_keys", Error,
     "鍵の数が少な過ぎます。鍵の数は、（仲間の数－２）以上にしてください。",
     "Too few keys: with {party} in the party you need at least {least_keys}, not {keys}."},
    {TooManyBullets, "too_many_bullets", Error,
     "弾丸の数が多過ぎます。弾丸は{limit}以下にしてください。",
     "Too many bullets ({bullets}): {limit} at most."},
    {WeaponWithoutMember, "weapon_without_member", Error,
     "{member}を仲間にしないと、{weapon}は入手できません。",
     "You cannot have the {weapon} without {member} in the party."},
    {ShipWeaponWithoutParty, "ship_weapon_without_party", Error,
     "仲間が全員揃っていないと、{weapon}は入手できません。",
     "You cannot have the {weapon} before the whole party is together ({party} of {members})."},
    {RequiredMemberMissing, "required_member_missing", Warning,
     "{member}が仲間にいません。クリア不可能です。",
     "{member} is not in the party: the game cannot be finished."},
    {FumaBeforeRyukotsuki, "fuma_before_ryukotsuki", Warning,
     "龍骨鬼を倒さずに、フウマを仲間にしました。龍骨鬼と戦えます。",
     "Fuma joined before Ryukotsuki was beaten: you can still fight Ryukotsuki."},
    {RyukotsukiWithoutFuma, "ryukotsuki_without_fuma", Warning,
     "龍骨鬼は倒しましたが、フウマを仲間にしていません。クリア不可能です。",
     "Ryukotsuki is beaten but Fuma never joined: the game cannot be finished."},
    {ObjectsNotPlaced, "objects_not_placed", Warning,
     "マップ固定配置の各種オブジェクトが配置されません。",
     "The objects fixed on the maps will not appear."},
    {BulletsWrapped, "bullets_wrapped", Warning,
     "弾丸の数が多過ぎます。{modulus}の剰余に丸められます。",
     "Too many bullets ({bullets}): the game keeps only the remainder after {modulus}."},
}};
// clang-format on

inline constexpr TLevelTexts ErrorPrefix = {"（エラー）", "Error: "};
inline constexpr TLevelTexts WarningPrefix = {"（警告）", "Warning: "};

// Both words begin with a vowel, which lets the English templates write "an {parity} position" for
// either one.
inline constexpr std::string_view EnglishOdd = "odd";
inline constexpr std::string_view EnglishEven = "even";

namespace detail {

// Pairs a name with its flag, so that a row can be read and checked without counting its place.
struct TBoxName {
  TFlag Flag;
  std::string_view English;
};

using enum TFlag;

// The rows may stand in any order, since InFlagOrder places them by flag. More than FlagCount rows
// do not compile; fewer leave blank rows at the end, which EveryFlagNamed catches.
constexpr std::array<TBoxName, FlagCount> BoxNameRows = {{
    {KEY_GOEMON, "Edo"},
    {KEY_SIMON, "Castle"},
    {KEY_FUMA, "Hell"},
    {KEY_MIKEY, "Harbor Town"},
    {KEY_MOAI, "Monster Island"},
    {KEY_KONG, "City"},
    {KEY_DELETEOBJECT, "Mystery B"},
    {KEY_UNKNOWN, "Mystery A"},
    {PARTY_KONAMIMAN, "Konami Man"},
    {PARTY_KONAMILADY, "Konami Lady"},
    {PARTY_GOEMON, "Goemon"},
    {PARTY_SIMON, "Simon"},
    {PARTY_FUMA, "Fuma"},
    {PARTY_MIKEY, "Mikey"},
    {PARTY_MOAI, "Moai"},
    {PARTY_KONG, "King Kong"},
    {WEAPON_KONAMIMAN, "Beam Gun"},
    {WEAPON_KONAMILADY, "Heat Gun"},
    {WEAPON_GOEMON, "Gold Coins"},
    {WEAPON_SIMON, "Cross"},
    {WEAPON_FUMA, "Shuriken"},
    {WEAPON_MIKEY, "Slingshot"},
    {WEAPON_MOAI, "Ion Ring"},
    {WEAPON_KONG, "Rock"},
    {RICE_BALL, "Rice Ball"},
    {MANTLE, "Cape"},
    {ARMOR, "Armor"},
    {CAPSULE, "Capsule"},
    {HOMING_MISSILE, "Homing Missile"},
    {LASER, "Laser"},
    {ROCKET_PUNCH, "Rocket Punch"},
    {RIPPLE_LASER, "Ripple Laser"},
    {UNKNOWN, "Unknown 1"},
    {UNKNOWN_1, "Unknown 2"},
    {UNKNOWN_2, "Unknown 3"},
    {UNKNOWN_3, "Unknown 4"},
}};

constexpr std::array<std::string_view, FlagCount> InFlagOrder() {
  // The braces start every name as an empty view, the mark by which EveryFlagNamed recognises a
  // flag that no row filled.
  std::array<std::string_view, FlagCount> names{};
  for (const TBoxName& row : BoxNameRows) {
    // A later row for the same flag overwrites the earlier one. A blank row left at the end
    // carries flag number 0, so it also wipes the name in slot 0.
    names[static_cast<std::size_t>(row.Flag)] = row.English;
  }
  return names;
}

// Catches duplicates as well as gaps: there are as many rows as flags, so a flag named twice
// leaves another without a name.
constexpr bool EveryFlagNamed() {
  for (const std::string_view name : InFlagOrder()) {
    if (name.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(EveryFlagNamed());

// Swapping the first two rows would fail at i = 0, where the row's rule would be LetterOutOfRange,
// number 1. A forgotten row fails too, because the blank row left at the end has rule number 0.
constexpr bool RowsInRuleOrder() {
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    if (static_cast<std::size_t>(FindingTexts[i].Rule) != i) {
      return false;
    }
  }
  return true;
}
// TextsOf and the level check in consistency.cpp index the table without looking at Rule, so
// without this assertion a misplaced row would give a finding another rule's name, level and text.
static_assert(RowsInRuleOrder());

}  // namespace detail

// English box names, in TFlag order; the Japanese ones are the window's captions.
inline constexpr std::array<std::string_view, FlagCount> EnglishBoxNames = detail::InFlagOrder();

}  // namespace ww::catalogue
