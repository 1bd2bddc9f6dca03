// The window shows what the form has changed. A control that reports the change back (a
// field's EN_CHANGE) finds the form holding the value already, so showing it raises nothing a
// second time; BM_SETCHECK, CB_SETCURSEL and TabCtrl_SetCurSel report nothing at all.

#include "form/separation_failure_text.h"
#include "services/error_report.h"
#include "services/win32/wide_text.h"
#include "win32/common_controls.h"
#include "win32/main_window.h"

namespace ww {

HWND TWin32FormMain::FieldOf(TFormText field) const {
  switch (field) {
    case TFormText::Password:
      return Edit_Password;
    case TFormText::Bullet:
      return Edit_Bullet;
    case TFormText::CheckSum:
      break;
  }
  return Edit_CheckSum;
}

void TWin32FormMain::ShowTick(TFlag flag, bool ticked) {
  SendMessageW(stateBoxes_[static_cast<std::size_t>(flag)], BM_SETCHECK,
               ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TWin32FormMain::ShowRealTimeTick(bool ticked) {
  SendMessageW(CheckBox_RT_Fabrication, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A field is written only when its text differs, so that the echo of the user's own edit
// leaves the caret where it is.
void TWin32FormMain::ShowText(TFormText field, const std::string& text) {
  HWND control = FieldOf(field);
  const std::wstring wanted = WideFromUtf8(text);
  const int length = GetWindowTextLengthW(control);
  std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
  shown.resize(static_cast<std::size_t>(GetWindowTextW(control, shown.data(), length + 1)));
  if (shown != wanted) {
    SetWindowTextW(control, wanted.c_str());
  }
}

void TWin32FormMain::ShowEncryptionItem(int item) {
  SendMessageW(ComboBox_Encryption, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

void TWin32FormMain::ShowWarningLines(const std::vector<std::string>& lines) {
  SendMessageW(ComboBox_Warning, CB_RESETCONTENT, 0, 0);
  for (const std::string& line : lines) {
    SendMessageW(ComboBox_Warning, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(WideFromUtf8(line).c_str()));
  }
}

void TWin32FormMain::ShowWarningLine(int line) {
  SendMessageW(ComboBox_Warning, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

// A control takes its colour when it paints (WM_CTLCOLOR*): a change repaints it, and a group
// box's change the boxes that follow it too.
void TWin32FormMain::ShowTextColour(TColourControl control, TTextColour) {
  InvalidateRect(colourControls_[static_cast<std::size_t>(control)], nullptr, TRUE);
  for (std::size_t flag = 0; flag < FlagCount; ++flag) {
    if (GroupBoxOf(FlagTable[flag].Group) == control) {
      InvalidateRect(stateBoxes_[flag], nullptr, TRUE);
    }
  }
}

void TWin32FormMain::ShowBoxColour(TFlag flag, std::optional<TTextColour>) {
  InvalidateRect(stateBoxes_[static_cast<std::size_t>(flag)], nullptr, TRUE);
}

// Only "解析／捏造" has controls; the page behind "語呂合わせ" is empty.
void TWin32FormMain::ShowPage(TFormPage page) {
  const bool analysis = page == TFormPage::Analysis;
  TabCtrl_SetCurSel(PageControl_Main, analysis ? 0 : 1);
  ShowWindow(TabSheet_Analysis, analysis ? SW_SHOW : SW_HIDE);
}

// The password field already shows the new password; nothing else in this window follows a
// fabrication.
void TWin32FormMain::FabricationShown() {}

void TWin32FormMain::ShowSeparationFailure() {
  ReportError(SeparationFailedText, SeparationFailedCaption, MB_ICONINFORMATION);
}

// "終了" ends the message loop once its click has run; the entry routine then hides the
// window and runs the destruction handler, exactly as after the close box.
void TWin32FormMain::EndProgram() {
  PostQuitMessage(0);
}

}  // namespace ww
