#pragma once

#include "services/error_report.h"

namespace ww {

// The Windows message box: UTF-16 through MessageBoxW, so that the Japanese texts show in any
// locale; modal for the whole program (every window of the thread takes no input while it is
// up), with the single button OK.
class TWin32MessageBox final : public TMessageBox {
 public:
  void Show(std::string_view text, std::string_view caption, int icon) override;
};

// Makes the Windows box the program's own (SetProgramMessageBox).
void InstallWin32MessageBox();

}  // namespace ww
