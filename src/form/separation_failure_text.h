#pragma once

#include <string_view>

namespace ww {

// The box of the analysis' safety net: a password text that converted without an input error
// but could not be cut into its letters. The folding of the password field never makes such a
// text, so a user who meets the box has met a fault of the program.
inline constexpr std::string_view SeparationFailedText =
    "（エラー）文字の切り分けに失敗しました。不明なエラーです。作者にお問い合わせ下さい。";
inline constexpr std::string_view SeparationFailedCaption =
    "エラーコード：003　　文字の切り分け失敗";

}  // namespace ww
