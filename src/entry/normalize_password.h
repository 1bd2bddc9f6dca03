#pragma once

#include <string>
#include <string_view>

namespace ww {

// Folds Shift_JIS input to the game's letters and "？" (81 48); spaces and voicing marks vanish.
// A lead byte cut off at the end of the input is some other character and gives one "？".
std::string NormalizePassword(std::string_view sjis);

}  // namespace ww
