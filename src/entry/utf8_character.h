#pragma once

#include <cstddef>
#include <string_view>

namespace ww {

struct TUtf8Character {
  // The whole sequence when it is well-formed, else its longest ill-formed beginning (at least
  // one byte), so that one bad sequence gives one replacement.
  std::size_t Length = 1;
  bool WellFormed = false;
  char32_t CodePoint = 0;  // only when WellFormed
};

// The character at the front of a non-empty text. Well-formed means no overlong form, no
// surrogate and nothing above U+10FFFF.
TUtf8Character ReadUtf8Character(std::string_view text);

// Whether the whole text is well-formed UTF-8 in the same sense.
bool IsWellFormedUtf8(std::string_view text);

}  // namespace ww
