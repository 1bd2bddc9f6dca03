#include "services/win32/message_box.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "services/error_log.h"
#include "services_test_support.h"

namespace ww {
namespace {

// What the user saw of a box, read as it came up; then OK is pressed for them.
struct TSeenBox {
  std::wstring Caption;
  std::wstring Text;
  bool HasIcon = false;
  bool OtherWindowTakesInput = true;
};

TSeenBox seen;
int boxesSeen = 0;
HWND otherWindow = nullptr;

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The box's label and icon, by their kind: each system numbers them its own way.
BOOL CALLBACK ReadLabels(HWND child, LPARAM) {
  wchar_t kind[16] = {};
  if (GetClassNameW(child, kind, 16) == 0 ||
      CompareStringOrdinal(kind, -1, L"Static", -1, TRUE) != CSTR_EQUAL)
    return TRUE;
  if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
    seen.HasIcon = true;
  else
    seen.Text += WindowText(child);
  return TRUE;
}

// Reads the box once it has set itself up (its WM_INITDIALOG done), then presses OK.
LRESULT CALLBACK AfterMessage(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
  wchar_t kind[16] = {};
  if (code == HC_ACTION && message->message == WM_INITDIALOG &&
      GetClassNameW(message->hwnd, kind, 16) > 0 && std::wstring_view(kind) == L"#32770") {
    ++boxesSeen;
    seen.Caption = WindowText(message->hwnd);
    EnumChildWindows(message->hwnd, ReadLabels, 0);
    seen.OtherWindowTakesInput = IsWindowEnabled(otherWindow) != FALSE;
    PostMessageW(message->hwnd, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(MessageBoxOnWindows, ShowsTheJapaneseTextsAndItsIconAndHoldsTheProgramsWindows) {
  test::TTempFolder folder{test::ServicesFolderPrefix};
  test::TServiceStandIns standIns(folder.Path());
  otherWindow = CreateWindowExW(0, L"STATIC", L"the program's window", WS_OVERLAPPEDWINDOW, 0, 0,
                                200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(otherWindow, nullptr);
  const HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  InstallWin32MessageBox();
  SetMessageBox(nullptr);  // the program's own box, not the stand-in

  ReportError("二重起動は、禁止しております。\n二行目", "エラーコード：002　　二重起動",
              MB_ICONERROR);

  UnhookWindowsHookEx(hook);
  SetProgramMessageBox(nullptr);
  DestroyWindow(otherWindow);
  ASSERT_EQ(boxesSeen, 1) << "no box came up (a display is needed)";
  EXPECT_EQ(seen.Caption, L"エラーコード：002　　二重起動");
  EXPECT_EQ(seen.Text, L"二重起動は、禁止しております。\n二行目");
  EXPECT_TRUE(seen.HasIcon);
  EXPECT_FALSE(seen.OtherWindowTakesInput);
  // The report's entry follows once the box is closed.
  EXPECT_NE(test::ReadFileBytes(folder / "error.txt").find("catch error!"), std::string::npos);
  EXPECT_TRUE(standIns.box.Shown.empty());
}

}  // namespace
}  // namespace ww
