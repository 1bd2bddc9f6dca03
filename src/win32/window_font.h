#pragma once

#include <string>
#include <windows.h>

namespace ww {

// The window's font: 12 pixels high in the Shift_JIS character set, the first of the
// Japanese user-interface families installed ("MS UI Gothic", then "Yu Gothic UI" and
// "Meiryo UI", then the Gothic the original window named and the free one Wine finds on
// Linux); without any of them the system's font mapper picks a Japanese face.
HFONT CreateWindowFont();

// The family CreateWindowFont chose, for the tests; empty when the mapper chose.
std::wstring WindowFontFamily();

}  // namespace ww
