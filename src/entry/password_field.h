#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ww {

// The password field holds at most this many bytes of Shift_JIS text and refuses the rest.
inline constexpr std::size_t PasswordFieldBytes = 64;

// The whole characters of a Shift_JIS text that fit into the password field.
std::string_view PasswordFieldContent(std::string_view sjis);

// The longest beginning of typed or pasted UTF-8 text, in whole characters, whose Shift_JIS
// form, romaji read as kana, fits into the password field: what a field that refuses the rest
// keeps of it.
std::string_view FitPasswordField(std::string_view utf8);

// What the password field makes of typed or pasted UTF-8 text: romaji read as katakana,
// converted to Shift_JIS, cut to the field's length, folded to the game's letters.
std::string FoldPasswordInput(std::string_view utf8);

}  // namespace ww
