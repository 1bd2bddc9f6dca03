#pragma once

#include <windows.h>

namespace ww {

// The window's class and the class of its page, whose messages from its controls go on to
// the window. Registered once per process; both draw on the button-face colour.
inline constexpr const wchar_t* MainWindowClass = L"TForm_Main";
inline constexpr const wchar_t* PageWindowClass = L"TTabSheet";

void RegisterWindowClasses(HINSTANCE instance, WNDPROC window, WNDPROC page);

}  // namespace ww
