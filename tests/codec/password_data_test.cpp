/*
 * Checks the counting rules of the password state and the tables that describe its flags.
 * WithFlags and WithCounts build states by ticking flags; the first two tests count those flags
 * again and derive the held keys. The remaining tests tie FlagTable and FlagGroupTable to the
 * order of their enums, which lookups by enum value depend on, and check that key text finds its
 * flag.
 */
#include "codec/password_data.h"

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace ww {
namespace {

TPasswordData WithFlags(std::initializer_list<TFlag> flags) {
  TPasswordData data;
  for (TFlag f : flags) {
    data[f] = true;
  }
  return data;
}

// Ticks runs of neighbouring flags from the first of each block, so it depends on the enum's
// order. More than eight of either would spill into the flags that follow.
TPasswordData WithCounts(int keys, int party) {
  TPasswordData data;
  for (int i = 0; i < keys; ++i) {
    data.Flags[static_cast<std::size_t>(TFlag::KEY_GOEMON) + i] = true;
  }
  for (int i = 0; i < party; ++i) {
    data.Flags[static_cast<std::size_t>(TFlag::PARTY_KONAMIMAN) + i] = true;
  }
  return data;
}

TEST(PasswordData, CountsAndHeldKeys) {
  struct TCase {
    const char* Name;
    int Keys;
    int Party;
    int Held;
  };
  // Held is keys + 2 - party, never below 0: 3 + 2 - 4 = 1, while 0 + 2 - 8 = -6 becomes 0.
  const TCase cases[] = {
      {"nothing ticked", 0, 0, 2},
      {"all party, no key: clamped, not -6", 0, 8, 0},
      {"all keys, no party: 10 fits four bits", 8, 0, 10},
      {"six keys, eight members: exactly 0", 6, 8, 0},
      {"one below the clamp", 0, 3, 0},
      {"balanced", 3, 4, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPasswordData data = WithCounts(c.Keys, c.Party);
    EXPECT_EQ(KeyCount(data), c.Keys);
    EXPECT_EQ(PartyCount(data), c.Party);
    EXPECT_EQ(HeldKeyCount(KeyCount(data), PartyCount(data)), c.Held);
  }
}

TEST(PasswordData, CountsLookOnlyAtTheirOwnEightFlags) {
  // The flags next to each block must not leak into the count.
  const TPasswordData data = WithFlags(
      {TFlag::KEY_UNKNOWN, TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONG, TFlag::WEAPON_KONAMIMAN});
  // Counting one flag too far would give 2 keys here, or 3 party members.
  EXPECT_EQ(KeyCount(data), 1);
  EXPECT_EQ(PartyCount(data), 2);
}

TEST(PasswordData, FlagTableNamesEveryFlagOnceInOrder) {
  std::set<std::string_view> keys;
  for (std::size_t i = 0; i < FlagCount; ++i) {
    SCOPED_TRACE(FlagTable[i].Key);
    EXPECT_EQ(static_cast<std::size_t>(FlagTable[i].Flag), i);
    EXPECT_FALSE(FlagTable[i].Caption.empty());
    keys.insert(FlagTable[i].Key);
  }
  // A duplicate key would collapse in the set and leave it smaller than FlagCount.
  EXPECT_EQ(keys.size(), FlagCount);
  EXPECT_EQ(FlagTable.front().Key, "KEY_GOEMON");
  EXPECT_EQ(FlagTable.back().Key, "UNKNOWN_3");
}

TEST(PasswordData, CaptionsFollowTheWindow) {
  // The two mystery keys are easy to swap: "謎Ｂ" is the delete-object key.
  struct TCase {
    TFlag Flag;
    TFlagGroup Group;
    std::string_view Caption;
  };
  const TCase cases[] = {
      {TFlag::KEY_DELETEOBJECT, TFlagGroup::Key, "謎Ｂ"},
      {TFlag::KEY_UNKNOWN, TFlagGroup::Key, "謎Ａ"},
      {TFlag::WEAPON_MOAI, TFlagGroup::Weapon, "イオンリング"},
      {TFlag::LASER, TFlagGroup::BigViper, "レーザー"},
      {TFlag::ROCKET_PUNCH, TFlagGroup::TwinBee, "ロケットパンチ"},
      {TFlag::UNKNOWN_3, TFlagGroup::Unknown, "不明その４"},
  };
  for (const TCase& c : cases) {
    const TFlagInfo& info = FlagTable[static_cast<std::size_t>(c.Flag)];
    SCOPED_TRACE(info.Key);
    EXPECT_EQ(info.Group, c.Group);
    EXPECT_EQ(info.Caption, c.Caption);
  }
  // The loop below runs to the table's size, so both arrays need an entry for each group, in enum
  // order.
  const std::string_view groupCaptions[] = {
      "鍵", "仲間", "飛び道具", "アイテム", "ビッグバイパー", "ツインビー", "不明"};
  const std::string_view groupNames[] = {"Key",      "Party",   "Weapon", "Item",
                                         "BigViper", "TwinBee", "Unknown"};
  for (std::size_t i = 0; i < FlagGroupTable.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(FlagGroupTable[i].Group), i);
    EXPECT_EQ(FlagGroupTable[i].Caption, groupCaptions[i]);
    EXPECT_EQ(FlagGroupTable[i].Name, groupNames[i]);
    EXPECT_EQ(&FlagGroupInfo(FlagGroupTable[i].Group), &FlagGroupTable[i]);
  }
}

TEST(PasswordData, FlagFromKeyIgnoresCaseAndRejectsStrangers) {
  TFlag flag = TFlag::KEY_GOEMON;
  EXPECT_TRUE(FlagFromKey("unknown_2", flag));
  EXPECT_EQ(flag, TFlag::UNKNOWN_2);
  EXPECT_TRUE(FlagFromKey("Key_DeleteObject", flag));
  EXPECT_EQ(flag, TFlag::KEY_DELETEOBJECT);
  // BULLET and ENCRYPTION are settings keys but not flags, and the trailing space in the last
  // entry shows that the text is not trimmed.
  for (std::string_view stranger : {"", "BULLET", "ENCRYPTION", "UNKNOWN_4", "KEY_GOEMON "}) {
    SCOPED_TRACE(stranger);
    // Set afresh before each try, so the check below shows that a rejected key leaves the caller's
    // flag alone.
    flag = TFlag::LASER;
    EXPECT_FALSE(FlagFromKey(stranger, flag));
    EXPECT_EQ(flag, TFlag::LASER);
  }
}

}  // namespace
}  // namespace ww
