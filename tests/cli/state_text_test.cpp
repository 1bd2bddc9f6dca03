/*
 * Checks the plain-text picture of a password state: a line of tick boxes per group, then the
 * bullet line and, unless turned off, the encryption line. LinesOf cuts that text so that it can
 * be compared as a list, and EncryptionLine is also checked alone.
 */
#include "cli/state_text.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ww {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // getline drops the line feeds and gives no extra empty line after the last one, so a missing
  // final line feed would go unnoticed here.
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(StateText, GroupsAndBoxesInTheWindowsOrder) {
  TPasswordData state;
  state[TFlag::KEY_UNKNOWN] = true;  // "謎Ａ", shown above "謎Ｂ" though it comes after it
  state[TFlag::PARTY_KONG] = true;
  state[TFlag::UNKNOWN_1] = true;
  state[TFlag::RIPPLE_LASER] = true;
  state.BULLET = 1023;
  state.ENCRYPTION = 4;
  const std::vector<std::string> expected = {
      "鍵: [ ]江戸 [ ]キャッスル [ ]地獄 [ ]港町 [ ]怪獣 [ ]都会 [x]謎Ａ [ ]謎Ｂ",
      "仲間: [ ]コナミマン [ ]コナミレディ [ ]ゴエモン [ ]シモン [ ]フウマ [ ]マイキー [ ]モアイ "
      "[x]コング",
      "飛び道具: [ ]ビームガン [ ]ヒートガン [ ]小判 [ ]クロス [ ]手裏剣 [ ]パチンコ "
      "[ ]イオンリング [ ]岩",
      "アイテム: [ ]おにぎり [ ]マント [ ]鎧 [ ]カプセル",
      "不明: [ ]不明その１ [x]不明その２ [ ]不明その３ [ ]不明その４",
      "ビッグバイパー: [ ]ホーミングミサイル [ ]レーザー",
      "ツインビー: [ ]ロケットパンチ [x]リップルレーザー",
      "弾丸: 1023",
      "暗号化: 4",
  };
  EXPECT_EQ(LinesOf(StateText(state)), expected);
  const std::string withoutEncryption = StateText(state, false);
  // LinesOf cannot show this, so the final line feed is checked directly.
  EXPECT_EQ(withoutEncryption.back(), '\n');
  EXPECT_EQ(LinesOf(withoutEncryption),
            std::vector<std::string>(expected.begin(), expected.end() - 1));
}

TEST(StateText, EncryptionZeroOrNoneIsRandom) {
  EXPECT_EQ(EncryptionLine(0), "暗号化: ランダム\n");
  EXPECT_EQ(EncryptionLine(-1), "暗号化: ランダム\n");
  EXPECT_EQ(EncryptionLine(2), "暗号化: 2\n");
}

}  // namespace
}  // namespace ww
