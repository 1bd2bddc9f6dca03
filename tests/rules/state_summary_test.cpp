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
  state.BULLET = bullet;
  return state;
}

TEST(StateSummary, ListsTickedBoxesByGroupInTheWindowsOrderThenTheBullets) {
  using enum TFlag;
  struct TCase {
    TPasswordData State;
    std::string Summary;
  };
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

}  // namespace
}  // namespace ww
