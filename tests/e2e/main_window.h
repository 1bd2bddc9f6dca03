#pragma once

// The real window as the end-to-end runs meet it on their X server: where its controls are and
// how a user reads what it shows.

#include <string>

#include "e2e/x_session.h"

namespace ww::e2e {

inline const std::string MainWindowTitle = "ルゼム アナライザ  ver";  // the caption, never a box's

// Client coordinates of the top band's controls.
inline constexpr int ExitX = 52, ExitY = 26;
inline constexpr int PasswordX = 412, PasswordY = 66;

// The main window, waiting for it; a failure of the current test and "" when it never shows.
std::string MainWindow(const TXSession& x);

// Copies the password field's text as a user would: click, select all, copy. The clipboard
// holds a sentinel first, so the copy is known to have arrived when it is gone; an empty field
// copies nothing and leaves the sentinel, which gives "".
std::string PasswordShown(const TXSession& x, const std::string& window);

}  // namespace ww::e2e
