#pragma once

// The texts about what is read of typed or pasted text: the page's password field, its search
// patterns and the passwords wwpass reads say these alike.

#include <array>

#include "rules/catalogue_word_row.h"

namespace ww::catalogue {

// clang-format off
inline constexpr auto TypedWords = std::to_array<TWordTexts>({
    {"typed.not_a_letter", "{position}文字目の「{character}」はパスワードの文字ではありません。",
     "Character {position} \u201C{character}\u201D is not a password letter."},
    {"typed.waiting", "最後の「{waiting}」は、母音が続くまで文字になりません。",
     "\u201C{waiting}\u201D at the end is no letter until its vowel follows."},
    {"typed.left_out", "パスワード欄に入るのは{bytes}バイトまでです。それより後は読んでいません。",
     "The password field holds {bytes} bytes; the rest was left out."},
});
// clang-format on

}  // namespace ww::catalogue
