#include <ctime>
#include <stdexcept>
#include <utility>

#include "codec/window_order.h"
#include "form/form_layout.h"
#include "rules/bullet_text.h"
#include "rules/default_state.h"
#include "services/win32/wide_text.h"
#include "win32/common_controls.h"
#include "win32/control_ids.h"
#include "win32/main_window.h"
#include "win32/window_classes.h"
#include "win32/window_font.h"

namespace ww {

namespace {

constexpr const char* LaidOutCaption = "コナミワイワイワールド ルゼム アナライザ";

// A sizeable frame with the system menu and the minimize box, but no maximize box.
constexpr DWORD WindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD TabStop = Child | WS_TABSTOP;

TFlagGroup GroupOf(TFlag flag) {
  return FlagTable[static_cast<std::size_t>(flag)].Group;
}

}  // namespace

// The seed is the time in whole seconds, as the program has always seeded its generator.
TWin32FormMain::TWin32FormMain(HINSTANCE instance, TRandom15 random)
    : FRandomGenerator(static_cast<std::uint32_t>(std::time(nullptr))),
      FRandom(random ? std::move(random) : FRandomGenerator.Source()),
      FModel(*this, FRandom) {
  RegisterWindowClasses(instance, WindowProcedure, PageProcedure);
  font_ = CreateWindowFont();
  RECT outer{0, 0, ClientWidth, ClientHeight};
  AdjustWindowRectEx(&outer, WindowStyle, FALSE, WS_EX_CONTROLPARENT);
  window_ =
      CreateWindowExW(WS_EX_CONTROLPARENT, MainWindowClass, WideFromUtf8(LaidOutCaption).c_str(),
                      WindowStyle, LaidOutLeft, LaidOutTop, outer.right - outer.left,
                      outer.bottom - outer.top, nullptr, nullptr, instance, this);
  if (window_ == nullptr) {
    throw std::runtime_error("the window could not be created");
  }
  CreateControls(instance);
  ApplyFont();
  SubclassFields();
  LoadProgramVersion(FVersion);
}

TWin32FormMain::~TWin32FormMain() {
  if (window_ != nullptr) {
    DestroyWindow(window_);
  }
  if (font_ != nullptr) {
    DeleteObject(font_);
  }
}

HWND TWin32FormMain::CreateChild(HWND parent, const wchar_t* windowClass,
                                 const std::string& caption, DWORD style, int left, int top,
                                 int width, int height, int id) {
  HWND control = CreateWindowExW(
      0, windowClass, WideFromUtf8(caption).c_str(), style, left, top, width, height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  if (control == nullptr) {
    throw std::runtime_error("a control of the window could not be created");
  }
  return control;
}

// "終了", the password field, the tab strip, the page's buttons, the state boxes group by group
// with the bullet field and the encryption list before the two ship groups, and last the
// checksum field: the order the controls are created in is the order Tab walks them.
void TWin32FormMain::CreateControls(HINSTANCE instance) {
  CreateTopBand(instance);
  CreatePage(instance);
  for (HWND parent : {window_, TabSheet_Analysis}) {
    for (HWND control = GetWindow(parent, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
      if ((GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0) {
        tabChain_.push_back(control);
      }
    }
  }
  // Not a tab stop, so its place in the order does not count.
  const TPlace warning = WarningPlace;
  ComboBox_Warning = CreateChild(
      window_, WC_COMBOBOXW, "",
      Child | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, warning.Left,
      warning.Top, warning.Width, warning.Height * WarningListLines, IdWarning);
}

void TWin32FormMain::CreateTopBand(HINSTANCE) {
  const auto place = [this](const TPlace& at, const wchar_t* windowClass, const char* caption,
                            DWORD style, int id) {
    return CreateChild(window_, windowClass, caption, style, at.Left, at.Top, at.Width, at.Height,
                       id);
  };
  Button_Exit = place(ExitPlace, WC_BUTTONW, "終了", TabStop | BS_PUSHBUTTON, IdExit);
  Label_Password = place(PasswordLabelPlace, WC_STATICW, "パスワード", Child | SS_LEFT, 0);
  Edit_Password =
      place(PasswordPlace, WC_EDITW, "", TabStop | ES_AUTOHSCROLL | WS_BORDER, IdPassword);

  PageControl_Main =
      place(PageControlPlace, WC_TABCONTROLW, "", TabStop | WS_CLIPSIBLINGS, IdPageControl);
  for (const char* tab : {"解析／捏造", "語呂合わせ"}) {
    std::wstring text = WideFromUtf8(tab);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(PageControl_Main, TCM_INSERTITEMW, TabCtrl_GetItemCount(PageControl_Main),
                 reinterpret_cast<LPARAM>(&item));
  }
}

// The page "解析／捏造" is a window of its own over the page control's display area, holding
// the group boxes, labels and fields; the boxes of a group box lie on it at the group box's
// offset. Group boxes and labels come first, being no tab stops; then the tab stops in order.
void TWin32FormMain::CreatePage(HINSTANCE instance) {
  SendMessageW(PageControl_Main, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  RECT display{0, 0, PageControlPlace.Width, PageControlPlace.Height};
  TabCtrl_AdjustRect(PageControl_Main, FALSE, &display);
  TabSheet_Analysis = CreateWindowExW(
      WS_EX_CONTROLPARENT, PageWindowClass, L"", Child | WS_CLIPSIBLINGS,
      PageControlPlace.Left + display.left, PageControlPlace.Top + display.top,
      display.right - display.left, display.bottom - display.top, window_, nullptr, instance, this);
  const auto place = [this](const TPlace& at, const wchar_t* windowClass,
                            const std::string& caption, DWORD style, int id) {
    return CreateChild(TabSheet_Analysis, windowClass, caption, style, at.Left, at.Top, at.Width,
                       at.Height, id);
  };

  for (const TFlagGroup group : WindowGroupOrder) {
    groupBoxes_[static_cast<std::size_t>(group)] =
        place(GroupPlaceOf(group), WC_BUTTONW, std::string(FlagGroupInfo(group).Caption),
              Child | BS_GROUPBOX, 0);
  }
  Label_Bullet = place(BulletLabelPlace, WC_STATICW, "弾丸", Child | SS_LEFT, 0);
  Label_Encryption = place(EncryptionLabelPlace, WC_STATICW, "暗号化", Child | SS_LEFT, 0);
  Label_CheckSum = place(CheckSumLabelPlace, WC_STATICW, "チェックサム", Child | SS_LEFT, 0);

  Button_Analysis = place(AnalysisPlace, WC_BUTTONW, "↓解析", TabStop | BS_PUSHBUTTON, IdAnalysis);
  Button_Fabrication =
      place(FabricationPlace, WC_BUTTONW, "↑捏造", TabStop | BS_PUSHBUTTON, IdFabrication);
  CheckBox_RT_Fabrication =
      place(RealTimePlace, WC_BUTTONW, "リアルタイム捏造", TabStop | BS_AUTOCHECKBOX, IdRealTime);
  bool fieldsPlaced = false;
  for (const TFlag flag : WindowFlagOrder) {
    if (GroupOf(flag) == TFlagGroup::BigViper && !fieldsPlaced) {
      Edit_Bullet = place(BulletPlace, WC_EDITW, std::to_string(DefaultState().BULLET),
                          TabStop | ES_AUTOHSCROLL | WS_BORDER, IdBullet);
      ComboBox_Encryption = CreateChild(
          TabSheet_Analysis, WC_COMBOBOXW, "", TabStop | WS_VSCROLL | CBS_DROPDOWNLIST,
          EncryptionPlace.Left, EncryptionPlace.Top, EncryptionPlace.Width, 200, IdEncryption);
      fieldsPlaced = true;
    }
    const TPlace group = GroupPlaceOf(GroupOf(flag));
    const TBoxRow row = BoxRowOf(flag);
    stateBoxes_[static_cast<std::size_t>(flag)] =
        CreateChild(TabSheet_Analysis, WC_BUTTONW,
                    std::string(FlagTable[static_cast<std::size_t>(flag)].Caption),
                    TabStop | BS_AUTOCHECKBOX, group.Left + BoxLeft, group.Top + row.Top, row.Width,
                    BoxHeight, IdFirstStateBox + static_cast<int>(flag));
  }
  Edit_CheckSum = place(CheckSumPlace, WC_EDITW, "",
                        TabStop | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, IdCheckSum);
  SendMessageW(Edit_Password, EM_LIMITTEXT, 0, 0);  // the limit is counted in bytes, below
  SendMessageW(Edit_Bullet, EM_LIMITTEXT, BulletFieldCharacters, 0);

  for (int item = 0; item <= EncryptionCount; ++item) {
    SendMessageW(ComboBox_Encryption, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(WideFromUtf8(EncryptionItemCaption(item)).c_str()));
  }
  SendMessageW(ComboBox_Encryption, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);

  auto& controls = colourControls_;
  controls[static_cast<std::size_t>(TColourControl::PasswordLabel)] = Label_Password;
  controls[static_cast<std::size_t>(TColourControl::PasswordField)] = Edit_Password;
  controls[static_cast<std::size_t>(TColourControl::BulletLabel)] = Label_Bullet;
  controls[static_cast<std::size_t>(TColourControl::BulletField)] = Edit_Bullet;
  controls[static_cast<std::size_t>(TColourControl::CheckSumLabel)] = Label_CheckSum;
  controls[static_cast<std::size_t>(TColourControl::CheckSumField)] = Edit_CheckSum;
  for (std::size_t group = 0; group < FlagGroupCount; ++group) {
    controls[static_cast<std::size_t>(GroupBoxOf(static_cast<TFlagGroup>(group)))] =
        groupBoxes_[group];
  }
  // Above the page control, which would otherwise paint its display area over it.
  SetWindowPos(TabSheet_Analysis, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(TabSheet_Analysis, SW_SHOW);
}

void TWin32FormMain::ApplyFont() {
  EnumChildWindows(
      window_,
      [](HWND control, LPARAM font) -> BOOL {
        SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(font_));
  // The warning list's lines are drawn by the window in its font: its closed line keeps the
  // height the layout gives it.
  SendMessageW(ComboBox_Warning, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
               WarningPlace.Height - 6);
}

}  // namespace ww
