/*
 * Describes the password's flags and flag groups in constant tables and derives the key and party
 * counts from a set of flags. Both tables are indexed directly by enum value, so their row order
 * is part of the contract, and compile-time checks stop the build when a table, a block of eight
 * or the window order drifts from the enums. EncodePassword feeds KeyCount and PartyCount into
 * HeldKeyCount and stores the result in the code. FlagFromKey goes the other way, from a textual
 * key to its flag.
 */
#include "codec/password_data.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "codec/window_order.h"

namespace ww {

namespace {

using enum TFlag;
using enum TFlagGroup;

// The key and party flags each run as one block of eight in TFlag order.
constexpr std::size_t KeyFirst = static_cast<std::size_t>(KEY_GOEMON);
constexpr std::size_t PartyFirst = static_cast<std::size_t>(PARTY_KONAMIMAN);
constexpr std::size_t BlockSize = 8;

// Counts the set flags among the eight starting at `first`. The range is not checked at run time,
// so `first` has to leave eight flags before the end of the array.
int CountSet(const TPasswordData& data, std::size_t first) {
  const auto block = std::span(data.Flags).subspan(first, BlockSize);
  return static_cast<int>(std::count(block.begin(), block.end(), true));
}

// Texts of different length never match, because both ends are passed to std::equal. Taking the
// characters as unsigned char keeps bytes above 127 from reaching std::toupper as negative values,
// which would be undefined.
bool SameKeyIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::toupper(x) == std::toupper(y);
  });
}

}  // namespace

// Row i must describe the flag with value i, since CarriedName reads a row by flag number. The
// second column is the text that FlagFromKey accepts, so renaming an entry changes which input is
// recognised.
constexpr std::array<TFlagInfo, FlagCount> FlagTable = {{
    {KEY_GOEMON, "KEY_GOEMON", Key, "江戸"},
    {KEY_SIMON, "KEY_SIMON", Key, "キャッスル"},
    {KEY_FUMA, "KEY_FUMA", Key, "地獄"},
    {KEY_MIKEY, "KEY_MIKEY", Key, "港町"},
    {KEY_MOAI, "KEY_MOAI", Key, "怪獣"},
    {KEY_KONG, "KEY_KONG", Key, "都会"},
    {KEY_DELETEOBJECT, "KEY_DELETEOBJECT", Key, "謎Ｂ"},
    {KEY_UNKNOWN, "KEY_UNKNOWN", Key, "謎Ａ"},
    {PARTY_KONAMIMAN, "PARTY_KONAMIMAN", Party, "コナミマン"},
    {PARTY_KONAMILADY, "PARTY_KONAMILADY", Party, "コナミレディ"},
    {PARTY_GOEMON, "PARTY_GOEMON", Party, "ゴエモン"},
    {PARTY_SIMON, "PARTY_SIMON", Party, "シモン"},
    {PARTY_FUMA, "PARTY_FUMA", Party, "フウマ"},
    {PARTY_MIKEY, "PARTY_MIKEY", Party, "マイキー"},
    {PARTY_MOAI, "PARTY_MOAI", Party, "モアイ"},
    {PARTY_KONG, "PARTY_KONG", Party, "コング"},
    {WEAPON_KONAMIMAN, "WEAPON_KONAMIMAN", Weapon, "ビームガン"},
    {WEAPON_KONAMILADY, "WEAPON_KONAMILADY", Weapon, "ヒートガン"},
    {WEAPON_GOEMON, "WEAPON_GOEMON", Weapon, "小判"},
    {WEAPON_SIMON, "WEAPON_SIMON", Weapon, "クロス"},
    {WEAPON_FUMA, "WEAPON_FUMA", Weapon, "手裏剣"},
    {WEAPON_MIKEY, "WEAPON_MIKEY", Weapon, "パチンコ"},
    {WEAPON_MOAI, "WEAPON_MOAI", Weapon, "イオンリング"},
    {WEAPON_KONG, "WEAPON_KONG", Weapon, "岩"},
    {RICE_BALL, "RICE_BALL", Item, "おにぎり"},
    {MANTLE, "MANTLE", Item, "マント"},
    {ARMOR, "ARMOR", Item, "鎧"},
    {CAPSULE, "CAPSULE", Item, "カプセル"},
    {HOMING_MISSILE, "HOMING_MISSILE", BigViper, "ホーミングミサイル"},
    {LASER, "LASER", BigViper, "レーザー"},
    {ROCKET_PUNCH, "ROCKET_PUNCH", TwinBee, "ロケットパンチ"},
    {RIPPLE_LASER, "RIPPLE_LASER", TwinBee, "リップルレーザー"},
    {UNKNOWN, "UNKNOWN", Unknown, "不明その１"},
    {UNKNOWN_1, "UNKNOWN_1", Unknown, "不明その２"},
    {UNKNOWN_2, "UNKNOWN_2", Unknown, "不明その３"},
    {UNKNOWN_3, "UNKNOWN_3", Unknown, "不明その４"},
}};

constexpr std::array<TFlagGroupInfo, FlagGroupCount> FlagGroupTable = {{
    {Key, "鍵", "Key"},
    {Party, "仲間", "Party"},
    {Weapon, "飛び道具", "Weapon"},
    {Item, "アイテム", "Item"},
    {BigViper, "ビッグバイパー", "BigViper"},
    {TwinBee, "ツインビー", "TwinBee"},
    {Unknown, "不明", "Unknown"},
}};

constexpr bool InFlagOrder() {
  for (std::size_t i = 0; i < FlagCount; ++i) {
    if (static_cast<std::size_t>(FlagTable[i].Flag) != i) {
      return false;
    }
  }
  return true;
}
static_assert(InFlagOrder(), "FlagTable lists the flags in TFlag order");

constexpr bool InGroupOrder() {
  for (std::size_t i = 0; i < FlagGroupTable.size(); ++i) {
    if (static_cast<std::size_t>(FlagGroupTable[i].Group) != i) {
      return false;
    }
  }
  return true;
}
static_assert(InGroupOrder(), "FlagGroupTable lists the groups in TFlagGroup order");

// Every flag once, the groups one after the other in WindowGroupOrder.
constexpr bool WindowOrdersAgree() {
  std::array<bool, FlagCount> seen{};
  std::size_t group = 0;
  for (const TFlag flag : WindowFlagOrder) {
    bool& once = seen[static_cast<std::size_t>(flag)];
    if (once) {
      return false;
    }
    once = true;
    const TFlagGroup of = FlagTable[static_cast<std::size_t>(flag)].Group;
    // The group cursor only moves forward. With groups A, B and flags in the order A, B, A, the
    // last flag pushes the cursor past the end and the check fails.
    while (group < WindowGroupOrder.size() && WindowGroupOrder[group] != of) {
      ++group;
    }
    if (group == WindowGroupOrder.size()) {
      return false;
    }
  }
  return true;
}
static_assert(WindowOrdersAgree(), "WindowFlagOrder visits the groups in WindowGroupOrder");
// KeyCount and PartyCount rely on these two: the last flag of each block must lie seven places
// after its first.
static_assert(static_cast<std::size_t>(KEY_UNKNOWN) == KeyFirst + BlockSize - 1);
static_assert(static_cast<std::size_t>(PARTY_KONG) == PartyFirst + BlockSize - 1);

const TFlagGroupInfo& FlagGroupInfo(TFlagGroup group) {
  return FlagGroupTable[static_cast<std::size_t>(group)];
}

int KeyCount(const TPasswordData& data) {
  return CountSet(data, KeyFirst);
}

int PartyCount(const TPasswordData& data) {
  return CountSet(data, PartyFirst);
}

// The result runs from 0 to 10: 3 keys and 1 member give 4, while 3 keys and 6 members give -1,
// raised to 0. Without that floor, EncodePassword would cast a negative number to unsigned and set
// every high bit.
int HeldKeyCount(int keyCount, int partyCount) {
  return std::max(keyCount - partyCount + 2, 0);
}

// When no row matches, `flag` keeps its previous value, so the caller must test the result first.
bool FlagFromKey(std::string_view key, TFlag& flag) {
  const auto found = std::find_if(FlagTable.begin(), FlagTable.end(), [key](const TFlagInfo& info) {
    return SameKeyIgnoringCase(info.Key, key);
  });
  if (found == FlagTable.end()) {
    return false;
  }
  flag = found->Flag;
  return true;
}

}  // namespace ww
