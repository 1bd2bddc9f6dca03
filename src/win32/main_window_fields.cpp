// The two fields' input rules. The password field holds at most PasswordFieldBytes bytes of
// Shift_JIS: what the user types or pastes is cut from its end until the text fits (a text the
// program wrote may be longer, and is then only not let grow). The bullet field hands each
// typed character to the form's key handler byte by byte as code page 932 has it, and one
// byte refused refuses the character; no input method composes into it. Both report their
// enter and exit only for a move of the focus between the window's own controls, so that
// leaving the window or a box that comes up is no exit.
#include <algorithm>
#include <string>

#include "entry/password_field.h"
#include "entry/sjis.h"
#include "services/win32/wide_text.h"
#include "win32/common_controls.h"
#include "win32/main_window.h"
#include "win32/standard_error_box.h"

namespace ww {

namespace {

constexpr UINT_PTR FieldSubclassId = 1;

std::wstring TextOf(HWND field) {
  const int length = GetWindowTextLengthW(field);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), length + 1)));
  return text;
}

std::size_t SjisBytes(std::wstring_view text) {
  return Utf8ToSjis(Utf8FromWide(text)).size();
}

bool IsLowSurrogate(wchar_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The messages by which the user's input enters the password field.
bool IsPasswordInput(UINT message) {
  switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_PASTE:
    case WM_UNDO:
    case EM_UNDO:
      return true;
    default:
      return false;
  }
}

}  // namespace

void TWin32FormMain::SubclassFields() {
  for (HWND field : {Edit_Password, Edit_Bullet}) {
    SetWindowSubclass(field, FieldProcedure, FieldSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
  ImmAssociateContext(Edit_Bullet, nullptr);
  LockPageKeys();
}

namespace {

constexpr const wchar_t* FormProperty = L"ww.TWin32FormMain";

bool ChangesPage(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A tab control moves its selection on these keys; under Wine without asking its parent, so the
// form is asked here and the key swallowed when it refuses.
void TWin32FormMain::LockPageKeys() {
  SetPropW(PageControl_Main, FormProperty, this);
  pageStripProcedure_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      PageControl_Main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PageStripProcedure)));
}

LRESULT CALLBACK TWin32FormMain::PageStripProcedure(HWND strip, UINT message, WPARAM wParam,
                                                    LPARAM lParam) {
  auto* form = static_cast<TWin32FormMain*>(GetPropW(strip, FormProperty));
  if (message == WM_KEYDOWN && ChangesPage(wParam)) {
    bool allowChange = true;
    RunShowingErrors([&] { form->FModel.PageControl_MainChanging(allowChange); });
    if (!allowChange) {
      return 0;
    }
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(strip, FormProperty);
  }
  return CallWindowProcW(form->pageStripProcedure_, strip, message, wParam, lParam);
}

LRESULT CALLBACK TWin32FormMain::FieldProcedure(HWND field, UINT message, WPARAM wParam,
                                                LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  LRESULT result = 0;
  auto* form = reinterpret_cast<TWin32FormMain*>(self);
  if (!RunShowingErrors(
          [&] { result = form->HandleFieldMessage(field, message, wParam, lParam); })) {
    result = 0;
  }
  return result;
}

LRESULT TWin32FormMain::HandleFieldMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  const TFormField which = field == Edit_Password ? TFormField::Password : TFormField::Bullet;
  switch (message) {
    case WM_SETFOCUS: {
      const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
      if (IsOwnControl(reinterpret_cast<HWND>(wParam))) {
        FModel.FieldEnter(which);
      }
      return result;
    }
    case WM_KILLFOCUS:
      if (IsOwnControl(reinterpret_cast<HWND>(wParam))) {
        FModel.FieldExit(which);
      }
      return DefSubclassProc(field, message, wParam, lParam);
    case WM_NCDESTROY:
      RemoveWindowSubclass(field, FieldProcedure, FieldSubclassId);
      return DefSubclassProc(field, message, wParam, lParam);
    default:
      break;
  }
  if (field == Edit_Bullet && message == WM_CHAR &&
      !BulletKeyPasses(std::wstring(1, static_cast<wchar_t>(wParam)))) {
    return 0;
  }
  if (field == Edit_Password && IsPasswordInput(message)) {
    const std::size_t bytesBefore = SjisBytes(TextOf(field));
    const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
    CutPasswordToLimit(bytesBefore);
    return result;
  }
  return DefSubclassProc(field, message, wParam, lParam);
}

bool TWin32FormMain::BulletKeyPasses(const std::wstring& characters) {
  for (const char byte : Utf8ToSjis(Utf8FromWide(characters))) {
    char key = byte;
    FModel.Edit_BulletKeyPress(key);
    if (key == '\0') {
      return false;
    }
  }
  return true;
}

// The newest input stands just before the caret: it is dropped from its end until the text fits.
void TWin32FormMain::CutPasswordToLimit(std::size_t bytesBefore) {
  const std::size_t limit = std::max(PasswordFieldBytes, bytesBefore);
  std::wstring text = TextOf(Edit_Password);
  if (SjisBytes(text) <= limit) {
    return;
  }
  DWORD selectionEnd = 0;
  SendMessageW(Edit_Password, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&selectionEnd));
  const std::size_t caret = std::min<std::size_t>(selectionEnd, text.size());
  std::size_t cut = caret;
  while (cut > 0 && SjisBytes(text) > limit) {
    const std::size_t width = cut > 1 && IsLowSurrogate(text[cut - 1]) ? 2 : 1;
    text.erase(cut - width, width);
    cut -= width;
  }
  SendMessageW(Edit_Password, EM_SETSEL, cut, caret);
  SendMessageW(Edit_Password, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
}

}  // namespace ww
