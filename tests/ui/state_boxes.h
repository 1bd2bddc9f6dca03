/*
 * Pairs each flag in its table with the checkbox that shows it, and offers a lookup from a flag to
 * that row. A test can walk the whole table, as the settings tests do to check which boxes start
 * ticked, or ask for one flag and take the name, group, place or caption from the row returned.
 * The table is constant and inline, so the test files that include this header share a single copy
 * and none can alter it for another.
 */
#pragma once

// The window's 36 state boxes as a person finds them: by name, in their group, at their place,
// with their caption and the flag each one shows. The tests reach the boxes through this table
// and `findChild`, never through the window's own binding table.

#include <stdexcept>

#include <QRect>

#include "codec/password_data.h"

namespace ww {

// The 36 state boxes, each group in its tab order, as laid out at 96 dpi.
struct TStateBoxRow {
  // The rows are filled by position, so the order of these fields matters: this one, the group and
  // the caption have the same type, and swapping two of them would still compile.
  const char* Name;
  const char* Group;
  // Left, top, width and height, measured inside the group: the first party box and the first
  // weapon box both start at 16, 24.
  QRect Geometry;
  const char* Caption;
  // No two rows share a flag, which is what lets a lookup by flag stop at its first match.
  TFlag Flag;
};

// clang-format off
inline const TStateBoxRow StateBoxes[] = {
    {"CheckBox_KeyGoemon", "GroupBox_Key", {16, 72, 78, 17}, "江戸", TFlag::KEY_GOEMON},
    {"CheckBox_KeySimon", "GroupBox_Key", {16, 96, 78, 17}, "キャッスル", TFlag::KEY_SIMON},
    {"CheckBox_KeyFuma", "GroupBox_Key", {16, 120, 78, 17}, "地獄", TFlag::KEY_FUMA},
    {"CheckBox_KeyMikey", "GroupBox_Key", {16, 144, 78, 17}, "港町", TFlag::KEY_MIKEY},
    {"CheckBox_KeyMoai", "GroupBox_Key", {16, 168, 78, 17}, "怪獣", TFlag::KEY_MOAI},
    {"CheckBox_KeyKong", "GroupBox_Key", {16, 192, 78, 17}, "都会", TFlag::KEY_KONG},
    {"CheckBox_KeyUnknown", "GroupBox_Key", {16, 216, 78, 17}, "謎Ａ", TFlag::KEY_UNKNOWN},
    {"CheckBox_KeyDeleteObject", "GroupBox_Key", {16, 240, 78, 17}, "謎Ｂ", TFlag::KEY_DELETEOBJECT},
    {"CheckBox_PartyKonamiMan", "GroupBox_Party", {16, 24, 81, 17}, "コナミマン", TFlag::PARTY_KONAMIMAN},
    {"CheckBox_PartyKonamiLady", "GroupBox_Party", {16, 48, 81, 17}, "コナミレディ", TFlag::PARTY_KONAMILADY},
    {"CheckBox_PartyGoemon", "GroupBox_Party", {16, 72, 81, 17}, "ゴエモン", TFlag::PARTY_GOEMON},
    {"CheckBox_PartySimon", "GroupBox_Party", {16, 96, 81, 17}, "シモン", TFlag::PARTY_SIMON},
    {"CheckBox_PartyFuma", "GroupBox_Party", {16, 120, 81, 17}, "フウマ", TFlag::PARTY_FUMA},
    {"CheckBox_PartyMikey", "GroupBox_Party", {16, 144, 81, 17}, "マイキー", TFlag::PARTY_MIKEY},
    {"CheckBox_PartyMoai", "GroupBox_Party", {16, 168, 81, 17}, "モアイ", TFlag::PARTY_MOAI},
    {"CheckBox_PartyKong", "GroupBox_Party", {16, 192, 81, 17}, "コング", TFlag::PARTY_KONG},
    {"CheckBox_WeaponKonamiMan", "GroupBox_Weapon", {16, 24, 89, 17}, "ビームガン", TFlag::WEAPON_KONAMIMAN},
    {"CheckBox_WeaponKonamiLady", "GroupBox_Weapon", {16, 48, 91, 17}, "ヒートガン", TFlag::WEAPON_KONAMILADY},
    {"CheckBox_WeaponGoemon", "GroupBox_Weapon", {16, 72, 91, 17}, "小判", TFlag::WEAPON_GOEMON},
    {"CheckBox_WeaponSimon", "GroupBox_Weapon", {16, 96, 91, 17}, "クロス", TFlag::WEAPON_SIMON},
    {"CheckBox_WeaponFuma", "GroupBox_Weapon", {16, 120, 91, 17}, "手裏剣", TFlag::WEAPON_FUMA},
    {"CheckBox_WeaponMikey", "GroupBox_Weapon", {16, 144, 91, 17}, "パチンコ", TFlag::WEAPON_MIKEY},
    {"CheckBox_WeaponMoai", "GroupBox_Weapon", {16, 168, 89, 17}, "イオンリング", TFlag::WEAPON_MOAI},
    {"CheckBox_WeaponKong", "GroupBox_Weapon", {16, 192, 91, 17}, "岩", TFlag::WEAPON_KONG},
    {"CheckBox_RiceBall", "GroupBox_Item", {16, 24, 81, 17}, "おにぎり", TFlag::RICE_BALL},
    {"CheckBox_Mantle", "GroupBox_Item", {16, 48, 81, 17}, "マント", TFlag::MANTLE},
    {"CheckBox_Armor", "GroupBox_Item", {16, 72, 81, 17}, "鎧", TFlag::ARMOR},
    {"CheckBox_Capsule", "GroupBox_Item", {16, 96, 81, 17}, "カプセル", TFlag::CAPSULE},
    {"CheckBox_Unknown", "GroupBox_Unknown", {16, 24, 81, 17}, "不明その１", TFlag::UNKNOWN},
    {"CheckBox_Unknown_1", "GroupBox_Unknown", {16, 48, 81, 17}, "不明その２", TFlag::UNKNOWN_1},
    {"CheckBox_Unknown_2", "GroupBox_Unknown", {16, 72, 81, 17}, "不明その３", TFlag::UNKNOWN_2},
    {"CheckBox_Unknown_3", "GroupBox_Unknown", {16, 96, 81, 17}, "不明その４", TFlag::UNKNOWN_3},
    {"CheckBox_HomingMissile", "GroupBox_BigViper", {16, 24, 113, 17}, "ホーミングミサイル", TFlag::HOMING_MISSILE},
    {"CheckBox_Laser", "GroupBox_BigViper", {16, 48, 113, 17}, "レーザー", TFlag::LASER},
    {"CheckBox_RocketPunch", "GroupBox_TwinBee", {16, 24, 113, 17}, "ロケットパンチ", TFlag::ROCKET_PUNCH},
    {"CheckBox_RippleLaser", "GroupBox_TwinBee", {16, 48, 113, 17}, "リップルレーザー", TFlag::RIPPLE_LASER},

};
// clang-format on

// The row of a flag's box.
inline const TStateBoxRow& StateBoxOf(TFlag flag) {
  // Taken by reference because the row itself is returned; a copy made here would be gone once the
  // function ends. For LASER the loop passes 33 rows and stops at CheckBox_Laser in
  // GroupBox_BigViper.
  for (const TStateBoxRow& row : StateBoxes) {
    if (row.Flag == flag) {
      return row;
    }
  }
  // Reached when the table has no row for the flag. There is no row to refer to, so the caller
  // gets an exception instead of a null or default result.
  throw std::logic_error("a flag without a box");
}

}  // namespace ww
