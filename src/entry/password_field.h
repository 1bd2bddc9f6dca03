#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

// The password field holds at most this many bytes of Shift_JIS text and refuses the rest.
inline constexpr std::size_t PasswordFieldBytes = 64;

// The whole characters of a Shift_JIS text that fit into the password field.
std::string_view PasswordFieldContent(std::string_view sjis);

// What the password field reads of typed or pasted UTF-8 text. Romaji reads as katakana, and
// what the field holds is measured in the Shift_JIS of that reading; spaces, voicing marks and
// separators (IsTypedSeparator) keep letters apart and are none. Only the text the field can
// hold is read at all, so that a text of any length costs no more than a full field.
struct TTypedReading {
  // The beginning of the text the field holds, in whole characters and whole syllables.
  std::string_view Kept;
  // Whether the text went on beyond it: the rest was left out.
  bool Cut = false;
  // The game's letters and "？" (Shift_JIS), two bytes each.
  std::string Letters;
  // For each letter of Letters, the text it was typed as (a syllable, a kana, an emoji …).
  std::vector<std::string_view> Typed;
  // Romaji at the end still waiting for its vowel ("ch", "ky"): no letter yet, and none of
  // Letters.
  std::string_view Waiting;
  // The last letter is ン read from a lone "n" that ends the text: the beginning of ナ, ニ …
  // just as well, for a reader who knows where ン may stand.
  bool EndsInLoneN = false;
};
TTypedReading ReadTypedText(std::string_view utf8);

// The longest beginning of typed or pasted UTF-8 text, in whole characters, whose Shift_JIS
// form, romaji read as kana, fits into the password field: what a field that refuses the rest
// keeps of it.
std::string_view FitPasswordField(std::string_view utf8);

// What the password field makes of typed or pasted UTF-8 text: the Letters of ReadTypedText.
std::string FoldPasswordInput(std::string_view utf8);

}  // namespace ww
