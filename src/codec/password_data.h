#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ww {

// The 36 flags of a password, in the order of the record and of the settings file.
enum class TFlag : std::uint8_t {
  KEY_GOEMON,
  KEY_SIMON,
  KEY_FUMA,
  KEY_MIKEY,
  KEY_MOAI,
  KEY_KONG,
  KEY_DELETEOBJECT,
  KEY_UNKNOWN,
  PARTY_KONAMIMAN,
  PARTY_KONAMILADY,
  PARTY_GOEMON,
  PARTY_SIMON,
  PARTY_FUMA,
  PARTY_MIKEY,
  PARTY_MOAI,
  PARTY_KONG,
  WEAPON_KONAMIMAN,
  WEAPON_KONAMILADY,
  WEAPON_GOEMON,
  WEAPON_SIMON,
  WEAPON_FUMA,
  WEAPON_MIKEY,
  WEAPON_MOAI,
  WEAPON_KONG,
  RICE_BALL,
  MANTLE,
  ARMOR,
  CAPSULE,
  HOMING_MISSILE,
  LASER,
  ROCKET_PUNCH,
  RIPPLE_LASER,
  UNKNOWN,
  UNKNOWN_1,
  UNKNOWN_2,
  UNKNOWN_3,
};
inline constexpr std::size_t FlagCount = 36;

// The group box a flag's check box sits in.
enum class TFlagGroup : std::uint8_t { Key, Party, Weapon, Item, BigViper, TwinBee, Unknown };
inline constexpr std::size_t FlagGroupCount = 7;

struct TFlagInfo {
  TFlag Flag;
  std::string_view Key;  // settings key and field name, ASCII
  TFlagGroup Group;
  std::string_view Caption;  // caption of the check box, UTF-8
};

// One row per flag, in TFlag order.
extern const std::array<TFlagInfo, FlagCount> FlagTable;

struct TFlagGroupInfo {
  TFlagGroup Group;
  std::string_view Caption;  // caption of the group box, UTF-8
  std::string_view Name;     // the box's name after "GroupBox_", ASCII
};
// One row per group, in TFlagGroup order.
extern const std::array<TFlagGroupInfo, FlagGroupCount> FlagGroupTable;

// The caption and name of a group box.
const TFlagGroupInfo& FlagGroupInfo(TFlagGroup group);

// A password is written under one of the encryption numbers 1..EncryptionCount; 0 asks for
// one drawn at random.
inline constexpr int EncryptionCount = 4;

// The content of a password. `BULLET` is the signed count as the bullet field holds it;
// `ENCRYPTION` is the encryption list's item index (0 random, 1..EncryptionCount, -1 none
// selected).
struct TPasswordData {
  std::array<bool, FlagCount> Flags{};
  std::int32_t BULLET = 0;
  std::int32_t ENCRYPTION = 0;

  bool& operator[](TFlag f) { return Flags[static_cast<std::size_t>(f)]; }
  bool operator[](TFlag f) const { return Flags[static_cast<std::size_t>(f)]; }
  friend bool operator==(const TPasswordData&, const TPasswordData&) = default;
};

// Number of the eight key flags set, 0..8.
int KeyCount(const TPasswordData& data);
// Number of the eight party flags set, 0..8.
int PartyCount(const TPasswordData& data);
// Keys held as a password stores them: keys - party + 2, never below 0.
int HeldKeyCount(int keyCount, int partyCount);

// Looks a flag up by its settings key, ignoring letter case. Returns false when unknown.
bool FlagFromKey(std::string_view key, TFlag& flag);

}  // namespace ww
