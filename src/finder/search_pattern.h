#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "finder/letter_set.h"

namespace ww {

struct TSearchPattern {
  bool Ok = false;
  TLetterSets Letters = AnyLetters;  // one letter value, or any for a wildcard
  std::vector<std::string> Lines;    // UTF-8: why the pattern cannot be used
};

// A pattern of 14 letters in which "？" or "?" stands for any letter. The rest folds as the
// password field folds it (kana of any width or kind); spaces and voicing marks vanish. Any
// other character, and a letter that its position's alphabet does not hold, is an error line.
TSearchPattern ParseSearchPattern(std::string_view utf8);

}  // namespace ww
