#include "services/instance_guard.h"

#include <windows.h>

#include "services/win32/system_message.h"
#include "services/win32/wide_text.h"

namespace ww {

TInstanceGuard::TInstanceGuard(std::string_view name) {
  lockPath_ = std::string(name);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, WideFromUtf8(name).c_str());
  // Read at once: any later call may overwrite it.
  const DWORD error = GetLastError();
  if (mutex == nullptr) {
    // Another kind of object of that name (an event, a section) also lands here.
    Fail(name, SystemErrorText(error), static_cast<int>(error));
    return;
  }
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    outcome_ = TGuardOutcome::AlreadyHeld;
    return;
  }
  mutex_ = mutex;
  outcome_ = TGuardOutcome::Created;
}

TInstanceGuard::~TInstanceGuard() {
  Release();
}

void TInstanceGuard::Release() {
  if (mutex_ != nullptr) {
    CloseHandle(mutex_);
    mutex_ = nullptr;
  }
}

}  // namespace ww
