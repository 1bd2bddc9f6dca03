/*
 * Compares summaries of a state, long and short, Japanese and English, with exact texts. The long
 * form names the ticked boxes group by group, the short form counts keys and party members, and
 * both end with the bullets. Whole strings are compared, so a changed separator or order fails as
 * well.
 */
#include "rules/state_summary.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ww {
namespace {

TPasswordData StateWith(std::initializer_list<TFlag> flags, int bullet) {
  TPasswordData state;
  for (const TFlag flag : flags) {
    state[flag] = true;
  }
  // Stored as given: -5 appears in the summary as -5 and is not wrapped.
  state.BULLET = bullet;
  return state;
}

struct TCase {
  TPasswordData State;
  std::string Summary;
};

// Groups without a ticked box are left out, while the bullets appear even at 0. The last case
// passes its flags in another order than the window's, so the order of the output has to come from
// the summary.
TEST(StateSummary, ListsTickedBoxesByGroupInTheWindowsOrderThenTheBullets) {
  using enum TFlag;
  const std::vector<TCase> cases = {
      {StateWith({}, 0), "弾丸 0"},
      {StateWith({KEY_GOEMON, KEY_FUMA, PARTY_KONAMIMAN, LASER}, 300),
       "鍵[江戸 地獄] 仲間[コナミマン] ビッグバイパー[レーザー] 弾丸 300"},
      // 謎Ａ above 謎Ｂ, and 不明 before the ships, as the window shows them.
      {StateWith({KEY_DELETEOBJECT, KEY_UNKNOWN, RIPPLE_LASER, UNKNOWN_3, CAPSULE}, -5),
       "鍵[謎Ａ 謎Ｂ] アイテム[カプセル] 不明[不明その４] ツインビー[リップルレーザー] 弾丸 -5"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(StateSummary(c.State), c.Summary);
  }
}

// Zero counts are written out here, unlike the empty groups of the long form.
TEST(StateSummary, ShortFormCountsKeysAndPartyThenTheBullets) {
  using enum TFlag;
  const std::vector<TCase> cases = {
      {StateWith({}, 0), "鍵0 仲間0 弾丸0"},
      // KEY_MIKEY and KEY_UNKNOWN are keys too; weapons and items do not count.
      {StateWith({KEY_MIKEY, KEY_UNKNOWN, PARTY_KONG, WEAPON_KONG, LASER}, 235),
       "鍵2 仲間1 弾丸235"},
      {StateWith({KEY_GOEMON, KEY_SIMON, KEY_FUMA, KEY_MIKEY, KEY_MOAI, KEY_KONG, PARTY_KONAMIMAN,
                  PARTY_KONAMILADY, PARTY_GOEMON, PARTY_SIMON, PARTY_FUMA, PARTY_MIKEY, PARTY_MOAI,
                  PARTY_KONG},
                 1023),
       "鍵6 仲間8 弾丸1023"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ShortStateSummary(c.State), c.Summary);
  }
}

// Boxes are parted by commas and groups by semicolons; the short form has commas alone.
TEST(StateSummary, InEnglishGroupsAreNamedAndBoxesListedWithCommas) {
  using enum TFlag;
  const std::vector<TCase> cases = {
      {StateWith({}, 0), "Bullets 0"},
      {StateWith({KEY_GOEMON, KEY_FUMA, PARTY_KONAMIMAN, PARTY_KONG, LASER}, 300),
       "Keys: Edo, Hell; Party: Konami Man, King Kong; Vic Viper: Laser; Bullets 300"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(StateSummary(c.State, TLanguage::English), c.Summary);
  }
  EXPECT_EQ(ShortStateSummary(StateWith({KEY_MIKEY, PARTY_KONG}, 235), TLanguage::English),
            "Keys 1, Party 1, Bullets 235");
}

}  // namespace
}  // namespace ww
