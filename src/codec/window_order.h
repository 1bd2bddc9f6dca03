#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "codec/password_data.h"

namespace ww {

// The state's check boxes as every front end arranges them, after the window: group box by
// group box (鍵 仲間 飛び道具 アイテム 不明, then the two ships), each top to bottom. The key
// group shows "謎Ａ" (KEY_UNKNOWN) above "謎Ｂ" (KEY_DELETEOBJECT), the other way round from the
// record.
inline constexpr std::array<TFlag, FlagCount> WindowFlagOrder = {
    TFlag::KEY_GOEMON,
    TFlag::KEY_SIMON,
    TFlag::KEY_FUMA,
    TFlag::KEY_MIKEY,
    TFlag::KEY_MOAI,
    TFlag::KEY_KONG,
    TFlag::KEY_UNKNOWN,
    TFlag::KEY_DELETEOBJECT,
    TFlag::PARTY_KONAMIMAN,
    TFlag::PARTY_KONAMILADY,
    TFlag::PARTY_GOEMON,
    TFlag::PARTY_SIMON,
    TFlag::PARTY_FUMA,
    TFlag::PARTY_MIKEY,
    TFlag::PARTY_MOAI,
    TFlag::PARTY_KONG,
    TFlag::WEAPON_KONAMIMAN,
    TFlag::WEAPON_KONAMILADY,
    TFlag::WEAPON_GOEMON,
    TFlag::WEAPON_SIMON,
    TFlag::WEAPON_FUMA,
    TFlag::WEAPON_MIKEY,
    TFlag::WEAPON_MOAI,
    TFlag::WEAPON_KONG,
    TFlag::RICE_BALL,
    TFlag::MANTLE,
    TFlag::ARMOR,
    TFlag::CAPSULE,
    TFlag::UNKNOWN,
    TFlag::UNKNOWN_1,
    TFlag::UNKNOWN_2,
    TFlag::UNKNOWN_3,
    TFlag::HOMING_MISSILE,
    TFlag::LASER,
    TFlag::ROCKET_PUNCH,
    TFlag::RIPPLE_LASER,
};

// The group boxes in the order the flags above visit them.
inline constexpr std::array<TFlagGroup, FlagGroupCount> WindowGroupOrder = {
    TFlagGroup::Key,     TFlagGroup::Party,    TFlagGroup::Weapon,  TFlagGroup::Item,
    TFlagGroup::Unknown, TFlagGroup::BigViper, TFlagGroup::TwinBee,
};

// The two ships' group boxes stand in a column of their own beside the bullet and encryption
// fields, apart from the other groups.
inline constexpr bool InShipColumn(TFlagGroup group) {
  return group == TFlagGroup::BigViper || group == TFlagGroup::TwinBee;
}

// The encryption list: item 0 draws the number at random, item e (1..EncryptionCount) is the
// encryption number e.
inline constexpr std::string_view RandomEncryptionCaption = "ランダム";
inline std::string EncryptionItemCaption(int item) {
  return item > 0 ? std::to_string(item) : std::string(RandomEncryptionCaption);
}

}  // namespace ww
