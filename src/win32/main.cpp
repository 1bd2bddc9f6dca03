// wwanalyzer.exe: the entry routine. One copy at a time for each user (the named mutex); the
// window restores the last state when it is created and stores it when it is destroyed. Every
// way out ends with exit code 0, the refusals of a second copy and a failed guard included.
#include <windows.h>

#include "services/guard_failure.h"
#include "services/instance_guard.h"
#include "services/win32/message_box.h"
#include "win32/main_window.h"
#include "win32/standard_error_box.h"

namespace {

// Creation, the message loop and destruction of the main window. The window is hidden before
// its destruction handler writes the settings, on both ways out.
void RunMainWindow(HINSTANCE instance) {
  ww::TWin32FormMain form(instance);
  ww::RunShowingErrors([&] { form.FormCreate(); });
  ShowWindow(form.Handle(), SW_SHOWNORMAL);
  UpdateWindow(form.Handle());
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!form.TranslateDialogKey(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  ShowWindow(form.Handle(), SW_HIDE);
  ww::RunShowingErrors([&] { form.FormDestroy(); });
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  ww::InstallWin32MessageBox();

  ww::TInstanceGuard guard;
  if (!ww::StartIsAllowed(guard)) {
    return 0;
  }

  ww::RunShowingErrors([&] { RunMainWindow(instance); });
  // Released only now that the settings are written, so that a copy started during shutdown
  // reads the new settings and cannot overwrite them with older ones later.
  guard.Release();
  return 0;
}
