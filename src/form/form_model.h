#pragma once

// TFormModel is the program's one window without its toolkit: the values its controls hold
// (the 36 state boxes, the bullet field, the encryption list and "リアルタイム捏造", the
// password and checksum fields, the warning list and every text colour) and the events of those
// controls as calls. Analysis, fabrication, the checks and the colour each finding gives are the
// core's; what the form decides is when they run and where their results go, and that is
// written here once for every window that shows it.
//
// A window creates its controls, forwards their events and shows what TFormView is told. The
// event rules a window must keep:
// - A state box's or "リアルタイム捏造"'s change of state is its click, whoever made it: the
//   window reports each change with SetTicked / SetRealTimeTicked, and the form's own writes
//   raise the click too. Setting a box to the state it has raises nothing.
// - A choice in the encryption list by the user is PickEncryptionItem (its change event); the
//   program's choice (SetEncryptionItem) raises nothing.
// - The field that loses the focus runs its exit before the click of the control that takes
//   it. A window whose toolkit moves the focus on the press and clicks on the release gets
//   that order by forwarding FieldEnter / FieldExit as they come; one that reports only a
//   click calls TakeFocus first.
// - FUpdating is set while the form writes the state controls itself, so that the clicks
//   those writes raise start no real-time fabrication.
//
// Files: form_model.cpp holds the values, the focus and the handlers; form_model_drivers.cpp
// analysis, fabrication and the pass of checks with its colours; form_settings.cpp the form's
// rows of the settings file (setting_binding.h binds each to its value).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codec/fabrication.h"
#include "codec/letters.h"
#include "codec/password_data.h"
#include "form/form_controls.h"
#include "rules/consistency.h"

namespace ww {

class TFormView;
struct TDecodedPassword;
struct TPasswordAnalysis;
struct TStateFabrication;

class TFormModel {
 public:
  // The random encryption number of a fabrication is drawn from `random`. The form starts as a
  // window is laid out: nothing ticked, bullet "0", no encryption item, empty texts, every
  // colour normal, and FUpdating set until FormCreate has restored the settings.
  TFormModel(TFormView& view, TRandom15 random);

  TFormModel(const TFormModel&) = delete;
  TFormModel& operator=(const TFormModel&) = delete;

  // ---- The controls' values ----
  bool Ticked(TFlag flag) const { return ticked_[static_cast<std::size_t>(flag)]; }
  bool RealTimeTicked() const { return realTime_; }
  const std::string& Text(TFormText field) const { return texts_[static_cast<std::size_t>(field)]; }
  int EncryptionItem() const { return encryption_; }
  const std::vector<std::string>& WarningLines() const { return warnings_; }
  int WarningLine() const { return warningLine_; }
  TTextColour TextColour(TColourControl control) const {
    return colours_[static_cast<std::size_t>(control)];
  }
  // A state box's own colour; none while it follows its group box.
  std::optional<TTextColour> OwnBoxColour(TFlag flag) const {
    return boxColours_[static_cast<std::size_t>(flag)];
  }
  // The colour a state box shows: its own, or its group box's.
  TTextColour BoxColour(TFlag flag) const;
  TFormPage ShownPage() const { return page_; }
  std::optional<TFormField> FocusedField() const { return focused_; }

  // The form's fields.
  const std::string& Password() const { return FPassword; }  // Shift_JIS, folded
  const TPasswordCode& Code() const { return FCode; }
  bool HasError() const { return FHasError; }
  bool Updating() const { return FUpdating; }

  // ---- Changes of the controls' values, by the user or by the program ----
  // A state box's click on every change of its state.
  void SetTicked(TFlag flag, bool ticked);
  // "リアルタイム捏造"'s click on every change of its state.
  void SetRealTimeTicked(bool ticked);
  // A field's text as it stands after an edit; no handler runs until the field is left.
  void SetText(TFormText field, std::string text);
  // The program's choice in the encryption list, -1 for none: no change event.
  void SetEncryptionItem(int item);
  // The line the closed warning list shows, as the user picks it: nothing runs.
  void SetWarningLine(int line);

  // ---- Events ----
  // The user's pick in the encryption list: its change event, also when the item was shown.
  void PickEncryptionItem(int item);
  // The focus moves into a field, or out of it to another control.
  void FieldEnter(TFormField field);
  void FieldExit(TFormField field);
  // A control without enter and exit handlers takes the focus, as a press on a button, a box
  // or a list does before its click: the focused field runs its exit first.
  void TakeFocus();

  // The creation handler, once before the window is shown: `restoreSettings` puts the stored
  // values into the controls, with FUpdating still set; then the first fabrication.
  void FormCreate(const std::function<void()>& restoreSettings);

  // The form's handlers, under the names its controls give them.
  void Button_ExitClick();
  void Button_AnalysisClick();
  void Button_FabricationClick();
  void CheckBox_KeyGoemonClick();
  void CheckBox_RT_FabricationClick();
  void Edit_PasswordEnter();
  void Edit_PasswordExit();
  void Edit_BulletEnter();
  void Edit_BulletExit();
  void Edit_BulletKeyPress(char& key);
  void PageControl_MainChanging(bool& allowChange);

  // Rewrites the bullet field's text as a plain decimal number; the settings load runs it
  // right after it has put the stored text in.
  void NormalizeBulletField();

 private:
  // Drivers.
  void ShowInputErrors(const TPasswordAnalysis& analysis);
  void ShowDecoded(const TDecodedPassword& decoded);
  void ShowFabrication(const TStateFabrication& made);
  void ShowReport(const TConsistencyReport& report);
  void ResetHighlights();
  void ColourMarkedControls(const THighlightMarks& marks);
  void ColourTarget(THighlightTarget target, TTextColour colour);
  TPasswordData ShownState() const;
  void ShowPassword();
  void ClearWarnings();
  void AppendWarnings(const std::vector<std::string>& lines);
  void SelectFirstWarning();

  void SetTextColour(TColourControl control, TTextColour colour);
  void SetBoxColour(TFlag flag, std::optional<TTextColour> own);

  TFormView& view_;

  // The controls' values.
  std::array<bool, FlagCount> ticked_{};
  bool realTime_ = false;
  std::array<std::string, 3> texts_;
  int encryption_ = -1;
  std::vector<std::string> warnings_;
  int warningLine_ = -1;
  std::array<TTextColour, ColourControlCount> colours_{};
  std::array<std::optional<TTextColour>, FlagCount> boxColours_{};
  TFormPage page_ = TFormPage::Analysis;
  std::optional<TFormField> focused_;

  // The form's fields.
  std::string FPassword;  // Shift_JIS bytes of the folded password text
  TPasswordCode FCode{};
  std::int32_t FNearCheckSumA = 0;
  std::int32_t FNearCheckSumB = 0;
  std::int32_t FNearEncryption = 0;
  std::int32_t FNearDistance = 0;
  std::int32_t FComputedCheckSum = 0;
  std::int32_t FStoredCheckSum = 0;
  bool FHasError = false;
  bool FUpdating = true;

  TRandom15 FRandom;
};

}  // namespace ww
