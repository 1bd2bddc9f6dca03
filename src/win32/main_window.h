#pragma once

// TWin32FormMain is the program's one window as plain Win32 shows it. What the window decides
// is the form's (TFormModel, src/form), as for the Qt window: this class creates the controls,
// forwards their messages to the form and shows the values the form tells it (TFormView).
// Every text goes through the W functions in UTF-16.
//
// Windows' controls give the form's event rules by themselves where they can: a button, a box
// or a list takes the focus on the mouse press and clicks on the release, so the field that
// loses the focus runs its exit first; BM_SETCHECK, CB_SETCURSEL and TabCtrl_SetCurSel notify
// nothing, so the form raises a box's click itself and a program's choice in a list raises
// none.
//
// Files: main_window_layout.cpp creates the controls, main_window_view.cpp shows the form's
// values, main_window_events.cpp forwards the messages, main_window_fields.cpp gives the two
// fields their input rules, main_window_settings.cpp the settings file's rows.

#include <array>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

#include "codec/fabrication.h"
#include "codec/password_data.h"
#include "form/form_model.h"
#include "form/form_view.h"
#include "form/setting_binding.h"
#include "services/program_version.h"

namespace ww {

class TWin32FormMain final : private TFormView {
 public:
  // Registers the window classes and creates the window with its controls, hidden. The
  // random encryption number is drawn from `random`, or from the generator seeded with the
  // time when it is empty.
  explicit TWin32FormMain(HINSTANCE instance, TRandom15 random = {});
  ~TWin32FormMain() override;

  TWin32FormMain(const TWin32FormMain&) = delete;
  TWin32FormMain& operator=(const TWin32FormMain&) = delete;

  HWND Handle() const { return window_; }

  // The creation handler: the caption with the version, the settings, the first fabrication.
  void FormCreate();
  // The destruction handler: the settings written, once the window is hidden.
  void FormDestroy();

  // The keyboard's moves between the controls (Tab, Shift+Tab, Space on a button); true when
  // the message was one of them and has been handled.
  bool TranslateDialogKey(MSG& message);

 private:
  // Layout.
  void CreateControls(HINSTANCE instance);
  void CreateTopBand(HINSTANCE instance);
  void CreatePage(HINSTANCE instance);
  HWND CreateChild(HWND parent, const wchar_t* windowClass, const std::string& caption, DWORD style,
                   int left, int top, int width, int height, int id);
  void ApplyFont();

  // Messages.
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool HandleCommand(HWND control, int code);
  LRESULT HandleNotify(const NMHDR& header);
  LRESULT ColourControl(HDC dc, HWND control, bool editable);
  void DrawWarningLine(const DRAWITEMSTRUCT& item);
  void Activated(bool active);
  bool MoveFocus(bool backwards);

  // The fields' input rules (main_window_fields.cpp).
  void SubclassFields();
  static LRESULT CALLBACK FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
  LRESULT HandleFieldMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
  bool BulletKeyPasses(const std::wstring& characters);
  void CutPasswordToLimit(std::size_t bytesBefore);
  bool IsOwnControl(HWND other) const;
  // The page strip's keys that change pages ask the form first, as its clicks do.
  void LockPageKeys();
  static LRESULT CALLBACK PageStripProcedure(HWND strip, UINT message, WPARAM wParam,
                                             LPARAM lParam);

  // Settings file.
  std::vector<TSettingBinding> SettingBindings();
  void LoadSettings();
  bool SaveSettings();
  void MoveTo(int left, int top);
  POINT Position() const;
  void KeepOnAScreen();

  // What the form shows (TFormView).
  void ShowTick(TFlag flag, bool ticked) override;
  void ShowRealTimeTick(bool ticked) override;
  void ShowText(TFormText field, const std::string& text) override;
  void ShowEncryptionItem(int item) override;
  void ShowWarningLines(const std::vector<std::string>& lines) override;
  void ShowWarningLine(int line) override;
  void ShowTextColour(TColourControl control, TTextColour colour) override;
  void ShowBoxColour(TFlag flag, std::optional<TTextColour> own) override;
  void ShowPage(TFormPage page) override;
  void FabricationShown() override;
  void ShowSeparationFailure() override;
  void EndProgram() override;

  HWND FieldOf(TFormText field) const;
  std::optional<TTextColour> ColourOf(HWND control) const;

  // Controls.
  HWND window_ = nullptr;
  HWND Button_Exit = nullptr;
  HWND ComboBox_Warning = nullptr;
  HWND Label_Password = nullptr;
  HWND Edit_Password = nullptr;
  HWND PageControl_Main = nullptr;
  HWND TabSheet_Analysis = nullptr;
  HWND Button_Analysis = nullptr;
  HWND Button_Fabrication = nullptr;
  HWND CheckBox_RT_Fabrication = nullptr;
  HWND Label_Bullet = nullptr;
  HWND Edit_Bullet = nullptr;
  HWND Label_Encryption = nullptr;
  HWND ComboBox_Encryption = nullptr;
  HWND Label_CheckSum = nullptr;
  HWND Edit_CheckSum = nullptr;
  std::array<HWND, FlagGroupCount> groupBoxes_{};  // in TFlagGroup order
  std::array<HWND, FlagCount> stateBoxes_{};       // in TFlag order
  // The controls Tab walks, in order; the page lies above the page control, so the order of
  // creation, which Windows' own walk follows, cannot be it.
  std::vector<HWND> tabChain_;
  // The control that shows each colour control of the form.
  std::array<HWND, ColourControlCount> colourControls_{};

  WNDPROC pageStripProcedure_ = nullptr;  // the tab control class's own
  HFONT font_ = nullptr;
  HWND focusOnDeactivation_ = nullptr;
  bool encryptionListOpen_ = false;

  // Fields.
  TProgramVersion FVersion;
  TRandomGenerator FRandomGenerator;
  TRandom15 FRandom;
  TFormModel FModel;
};

}  // namespace ww
