#pragma once

// Test-side conversion of UTF-8 literals to Shift_JIS bytes with glibc's own converter, so
// expectations are written as readable text and checked against a real code page rather
// than against the program's own converter.

#include <string>
#include <string_view>

namespace ww::test {

// The CP932 bytes of `utf8`; throws when a character has no Shift_JIS form.
std::string ToSjis(std::string_view utf8);

// Whether every character of `utf8` has a Shift_JIS form.
bool HasSjisForm(std::string_view utf8);

}  // namespace ww::test
