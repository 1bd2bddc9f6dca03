// The window forwards its controls' messages to the form. A box's click is every change of
// its state (BN_CLICKED, read back with BM_GETCHECK); the encryption list's change is the
// user's pick only, as CB_SETCURSEL notifies nothing; a field's text reaches the form as it is
// edited (EN_CHANGE) and its handlers run on its exit (main_window_fields.cpp).
#include <algorithm>

#include "form/form_layout.h"
#include "services/win32/wide_text.h"
#include "win32/common_controls.h"
#include "win32/control_ids.h"
#include "win32/main_window.h"
#include "win32/standard_error_box.h"

namespace ww {

namespace {

TWin32FormMain* FormOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form =
        static_cast<TWin32FormMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    return form;
  }
  return reinterpret_cast<TWin32FormMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool Ticked(HWND box) {
  return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int SelectedItem(HWND list) {
  return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

COLORREF RgbOf(TTextColour colour) {
  switch (colour) {
    case TTextColour::Error:
      return RGB(ErrorRgb.Red, ErrorRgb.Green, ErrorRgb.Blue);
    case TTextColour::Warning:
      return RGB(WarningRgb.Red, WarningRgb.Green, WarningRgb.Blue);
    case TTextColour::Normal:
      break;
  }
  return GetSysColor(COLOR_WINDOWTEXT);
}

}  // namespace

LRESULT CALLBACK TWin32FormMain::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  TWin32FormMain* form = FormOf(window, message, lParam);
  if (form == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (!RunShowingErrors([&] { result = form->HandleMessage(window, message, wParam, lParam); })) {
    result = 0;
  }
  return result;
}

// The page passes on what its controls tell their parent; everything else is its own.
LRESULT CALLBACK TWin32FormMain::PageProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  TWin32FormMain* form = FormOf(window, message, lParam);
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (form != nullptr) {
        return WindowProcedure(form->window_, message, wParam, lParam);
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TWin32FormMain::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (lParam == 0 && LOWORD(wParam) == IDOK) {
        // Enter presses the focused button, as it always did.
        HWND focused = GetFocus();
        if (focused == Button_Exit || focused == Button_Analysis || focused == Button_Fabrication) {
          SendMessageW(focused, BM_CLICK, 0, 0);
        }
        return 0;
      }
      if (HandleCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) {
        return 0;
      }
      break;
    case WM_NOTIFY:
      return HandleNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_CTLCOLORSTATIC:
      return ColourControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), false);
    case WM_CTLCOLOREDIT:
      return ColourControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), true);
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item.CtlID == IdWarning) {
        item.itemHeight = WarningPlace.Height - 6;
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == IdWarning) {
        DrawWarningLine(item);
        return TRUE;
      }
      break;
    }
    case WM_ACTIVATE:
      Activated(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_CLOSE:
      // The close box ends the message loop, as "終了" does; the entry routine hides the
      // window and runs the destruction handler.
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool TWin32FormMain::HandleCommand(HWND control, int code) {
  if (control == nullptr) {
    return false;
  }
  if (code == BN_CLICKED) {
    if (control == Button_Exit) {
      FModel.Button_ExitClick();
    } else if (control == Button_Analysis) {
      FModel.Button_AnalysisClick();
    } else if (control == Button_Fabrication) {
      FModel.Button_FabricationClick();
    } else if (control == CheckBox_RT_Fabrication) {
      FModel.SetRealTimeTicked(Ticked(control));
    } else if (const auto box = std::find(stateBoxes_.begin(), stateBoxes_.end(), control);
               box != stateBoxes_.end()) {
      FModel.SetTicked(static_cast<TFlag>(box - stateBoxes_.begin()), Ticked(control));
    } else {
      return false;
    }
    return true;
  }
  if (code == EN_CHANGE && (control == Edit_Password || control == Edit_Bullet)) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
    FModel.SetText(control == Edit_Password ? TFormText::Password : TFormText::Bullet,
                   Utf8FromWide(text));
    return true;
  }
  if (control == ComboBox_Encryption) {
    // While the list is open, moving over its lines is no pick yet: the pick is the line it
    // closes on, also when that is the line it showed.
    switch (code) {
      case CBN_DROPDOWN:
        encryptionListOpen_ = true;
        return true;
      case CBN_SELENDOK:
        if (encryptionListOpen_) {
          FModel.PickEncryptionItem(SelectedItem(control));
        }
        return true;
      case CBN_SELCHANGE:
        if (!encryptionListOpen_) {
          FModel.PickEncryptionItem(SelectedItem(control));
        }
        return true;
      case CBN_CLOSEUP:
        encryptionListOpen_ = false;
        FModel.SetEncryptionItem(SelectedItem(control));
        return true;
      default:
        return false;
    }
  }
  if (control == ComboBox_Warning && code == CBN_SELCHANGE) {
    FModel.SetWarningLine(SelectedItem(control));
    return true;
  }
  return false;
}

// The page strip asks before it changes the page; the form refuses.
LRESULT TWin32FormMain::HandleNotify(const NMHDR& header) {
  if (header.hwndFrom == PageControl_Main && header.code == TCN_SELCHANGING) {
    bool allowChange = true;
    FModel.PageControl_MainChanging(allowChange);
    return allowChange ? FALSE : TRUE;
  }
  return 0;
}

std::optional<TTextColour> TWin32FormMain::ColourOf(HWND control) const {
  if (const auto shown = std::find(colourControls_.begin(), colourControls_.end(), control);
      shown != colourControls_.end()) {
    return FModel.TextColour(static_cast<TColourControl>(shown - colourControls_.begin()));
  }
  if (const auto box = std::find(stateBoxes_.begin(), stateBoxes_.end(), control);
      box != stateBoxes_.end()) {
    return FModel.BoxColour(static_cast<TFlag>(box - stateBoxes_.begin()));
  }
  return std::nullopt;
}

// Labels, group boxes, boxes and the read-only checksum field stand on the button face; the
// two fields the user types in on the window colour.
LRESULT TWin32FormMain::ColourControl(HDC dc, HWND control, bool editable) {
  const int background = editable ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, RgbOf(ColourOf(control).value_or(TTextColour::Normal)));
  SetBkColor(dc, GetSysColor(background));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// The warning list draws its lines in red, open or closed.
void TWin32FormMain::DrawWarningLine(const DRAWITEMSTRUCT& item) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (item.itemID != static_cast<UINT>(-1)) {
    const auto length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
    if (length > 0) {
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(length));
      RECT area = item.rcItem;
      area.left += 2;
      SetBkMode(item.hDC, TRANSPARENT);
      SetTextColor(item.hDC, RgbOf(TTextColour::Error));
      HGDIOBJ previous = SelectObject(item.hDC, font_);
      DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      SelectObject(item.hDC, previous);
    }
  }
  if ((item.itemState & ODS_FOCUS) != 0) {
    DrawFocusRect(item.hDC, &item.rcItem);
  }
}

// The focus goes to "終了" when the window becomes active with no control focused, and back
// to the control that had it when the window was left.
void TWin32FormMain::Activated(bool active) {
  if (!active) {
    HWND focused = GetFocus();
    focusOnDeactivation_ = IsOwnControl(focused) ? focused : nullptr;
    return;
  }
  SetFocus(focusOnDeactivation_ != nullptr && IsWindow(focusOnDeactivation_) ? focusOnDeactivation_
                                                                             : Button_Exit);
}

bool TWin32FormMain::IsOwnControl(HWND other) const {
  return other != nullptr && IsChild(window_, other);
}

bool TWin32FormMain::MoveFocus(bool backwards) {
  const auto at = std::find(tabChain_.begin(), tabChain_.end(), GetFocus());
  std::size_t next = 0;
  if (at != tabChain_.end()) {
    const std::size_t index = static_cast<std::size_t>(at - tabChain_.begin());
    next = backwards ? (index + tabChain_.size() - 1) % tabChain_.size()
                     : (index + 1) % tabChain_.size();
  } else if (backwards) {
    next = tabChain_.size() - 1;
  }
  HWND target = tabChain_[next];
  SetFocus(target);
  // A field the keyboard enters shows its whole text selected, as in a dialog.
  if ((SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageW(target, EM_SETSEL, 0, -1);
  }
  return true;
}

// Tab and Shift+Tab walk the window's own chain; Windows' dialog keys do the rest (Space and
// Enter on a button, the arrow keys in a list or on the tab strip).
bool TWin32FormMain::TranslateDialogKey(MSG& message) {
  const bool ownWindow = message.hwnd == window_ || IsOwnControl(message.hwnd);
  if (ownWindow && message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
      (GetKeyState(VK_CONTROL) & 0x8000) == 0 && (GetKeyState(VK_MENU) & 0x8000) == 0) {
    return MoveFocus((GetKeyState(VK_SHIFT) & 0x8000) != 0);
  }
  return IsDialogMessageW(window_, &message) != FALSE;
}

}  // namespace ww
