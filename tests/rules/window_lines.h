/*
 * Gives the wording of the window's messages as shared constants, so that a comparison covers the
 * whole text. Each starts with （エラー） for an error or （警告） for a warning, and that mark is part of
 * the string. As inline variables they are one object per name, however many sources include them.
 */
#pragma once

#include <string>

namespace ww::window_lines {

// The lines as the player reads them in the window.
inline const std::string Pair1_9 =
    "（エラー）１文字目４ビット目と９文字目４ビット目のチェックサムの値が一致しません。";
// Both bits lie in one character here: bit 4 of character 8 against its own bit 1, where the pair
// above compares bit 4 of characters 1 and 9.
inline const std::string Pair8_8 =
    "（エラー）８文字目４ビット目と８文字目１ビット目のチェックサムの値が一致しません。";
inline const std::string Reference = "（エラー）それは基準パスワードです。";
inline const std::string HeldKeys =
    "（エラー）【取得した鍵の数－所持している鍵の数】と【仲間の数】の整合性が取れていません。";
inline const std::string Distance = "（エラー）データの値とチェックサムの値が一致しません。";
inline const std::string TooFewKeys =
    "（エラー）鍵の数が少な過ぎます。鍵の数は、（仲間の数－２）以上にしてください。";
inline const std::string BulletOver1000 =
    "（エラー）弾丸の数が多過ぎます。弾丸は1000以下にしてください。";
inline const std::string BeamGunWithoutKonamiMan =
    "（エラー）コナミマンを仲間にしないと、ビームガンは入手できません。";
inline const std::string ShurikenWithoutFuma =
    "（エラー）フウマを仲間にしないと、手裏剣は入手できません。";
inline const std::string HomingMissileWithoutWholeParty =
    "（エラー）仲間が全員揃っていないと、ホーミングミサイルは入手できません。";
inline const std::string LaserWithoutWholeParty =
    "（エラー）仲間が全員揃っていないと、レーザーは入手できません。";
inline const std::string RocketPunchWithoutWholeParty =
    "（エラー）仲間が全員揃っていないと、ロケットパンチは入手できません。";
inline const std::string RippleLaserWithoutWholeParty =
    "（エラー）仲間が全員揃っていないと、リップルレーザーは入手できません。";
inline const std::string NoKonamiMan = "（警告）コナミマンが仲間にいません。クリア不可能です。";
inline const std::string NoKonamiLady = "（警告）コナミレディが仲間にいません。クリア不可能です。";
inline const std::string FumaWithoutKeyFuma =
    "（警告）龍骨鬼を倒さずに、フウマを仲間にしました。龍骨鬼と戦えます。";
inline const std::string KeyFumaWithoutFuma =
    "（警告）龍骨鬼は倒しましたが、フウマを仲間にしていません。クリア不可能です。";
inline const std::string ObjectsDeleted =
    "（警告）マップ固定配置の各種オブジェクトが配置されません。";
// A warning, unlike the limit of 1000 above: the count is said to be taken modulo 1024, so 1030
// becomes 6.
inline const std::string BulletWrapsAt1024 =
    "（警告）弾丸の数が多過ぎます。1024の剰余に丸められます。";

inline const std::string TooFewLetters =
    "（エラー）文字数が足りません。全部で14文字入力してください。";
inline const std::string SeparationFailed =
    "（エラー）文字の切り分けに失敗しました。不明なエラーです。作者にお問い合わせ下さい。";
inline const std::string RangeLine3 =
    "（エラー）使えない文字を使っています。3（奇数）文字目に使える文字は「ア～ミ」です。";
inline const std::string RangeLine14 =
    "（エラー）使えない文字を使っています。14（偶数）文字目に使える文字は「ソ～ン」です。";

}  // namespace ww::window_lines
