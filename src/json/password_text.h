#pragma once

#include <string>
#include <string_view>

namespace ww {

// The password as the password field shows it: its first 14 letters grouped 5-5-4, UTF-8; a
// short one ends with its last letter.
std::string DisplayText(std::string_view sjisPassword);
// Its Hepburn reading, grouped alike ("chiromiwochi wonochiin hochitero"), for a player who does
// not read kana.
std::string RomajiText(std::string_view sjisPassword);
// The letters an analysis reads of a folded Shift_JIS text: its first 14; the rest is left over.
std::string_view AnalysedLetters(std::string_view sjisPassword);
// A Shift_JIS password text as UTF-8, every letter.
std::string PasswordText(std::string_view sjisPassword);

}  // namespace ww
