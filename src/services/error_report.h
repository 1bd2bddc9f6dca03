#pragma once

#include <string_view>

#ifdef _WIN32
// Windows names the same flags as macros, which would stand in for ours wherever its header
// came in first; it comes in here once, and its names give way to ours.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef MB_ICONERROR
#undef MB_ICONWARNING
#undef MB_ICONINFORMATION
#endif

namespace ww {

// Icon kinds of a report, with the values of the Windows message box flags.
inline constexpr int MB_ICONERROR = 16;
inline constexpr int MB_ICONWARNING = 48;
inline constexpr int MB_ICONINFORMATION = 64;

// The modal box a report shows. The program installs a Qt message box; tests stand in for it.
class TMessageBox {
 public:
  virtual ~TMessageBox() = default;
  // Blocks until the user has closed the box. Texts are UTF-8.
  virtual void Show(std::string_view text, std::string_view caption, int icon) = 0;
};

// Installs the box that ReportError shows; nullptr restores the program's own.
void SetMessageBox(TMessageBox* box);

// Makes this box the program's own (the window program installs its Qt box at start-up).
// Until one is set, and with nullptr, reports are written to standard error instead.
void SetProgramMessageBox(TMessageBox* box);

// Shows the current box and waits until it is closed; writes no log entry.
void ShowMessageBox(std::string_view text, std::string_view caption, int icon);

// Shows the box, and only once it is closed appends an entry to "error.txt" beside the
// executable (Shift_JIS, CR LF). Texts are UTF-8.
void ReportError(std::string_view text, std::string_view caption, int icon);

}  // namespace ww
