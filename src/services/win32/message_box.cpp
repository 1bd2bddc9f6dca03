/*
 * Shows messages through MessageBoxW and registers that box for the program.
 */
#include "services/win32/message_box.h"

#include <windows.h>

#include "services/win32/wide_text.h"

namespace ww {

void TWin32MessageBox::Show(std::string_view text, std::string_view caption, int icon) {
  MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(),
              MB_OK | MB_TASKMODAL | static_cast<UINT>(icon));
}

void InstallWin32MessageBox() {
  // Static, so that the pointer handed over stays valid after return.
  static TWin32MessageBox box;
  SetProgramMessageBox(&box);
}

}  // namespace ww
