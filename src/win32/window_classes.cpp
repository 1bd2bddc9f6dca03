/*
 * Registers the window's two classes through one helper, which leaves an already registered name
 * alone and throws when Windows refuses a new one.
 */
#include "win32/window_classes.h"

#include <stdexcept>

#include "win32/common_controls.h"

namespace ww {

namespace {

void Register(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, bool withIcon) {
  WNDCLASSEXW windowClass{};
  // A name already registered for this instance ends the call here, since RegisterClassExW would
  // fail on it.
  if (GetClassInfoExW(instance, name, &windowClass)) {
    return;
  }
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A class brush may be a system colour's index plus one; the one keeps index 0 from reading as
  // no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = name;
  if (withIcon) {
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  }
  if (RegisterClassExW(&windowClass) == 0) {
    throw std::runtime_error("the window class could not be registered");
  }
}

}  // namespace

void RegisterWindowClasses(HINSTANCE instance, WNDPROC window, WNDPROC page) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  Register(instance, MainWindowClass, window, true);
  Register(instance, PageWindowClass, page, false);
}

}  // namespace ww
