#include "form/form_model.h"

#include <utility>

#include "entry/normalize_password.h"
#include "entry/sjis.h"
#include "form/form_view.h"
#include "form/updating_scope.h"
#include "rules/bullet_text.h"
#include "rules/default_state.h"

namespace ww {

namespace {

// The handlers each field's focus moves run.
struct TFieldHandlers {
  void (TFormModel::*Enter)();
  void (TFormModel::*Exit)();
};
constexpr std::array<TFieldHandlers, 2> FieldHandlers = {{
    {&TFormModel::Edit_PasswordEnter, &TFormModel::Edit_PasswordExit},
    {&TFormModel::Edit_BulletEnter, &TFormModel::Edit_BulletExit},
}};

const TFieldHandlers& HandlersOf(TFormField field) {
  return FieldHandlers[static_cast<std::size_t>(field)];
}

}  // namespace

TFormModel::TFormModel(TFormView& view, TRandom15 random)
    : view_(view), FRandom(std::move(random)) {
  texts_[static_cast<std::size_t>(TFormText::Bullet)] = std::to_string(DefaultState().BULLET);
}

TTextColour TFormModel::BoxColour(TFlag flag) const {
  const std::optional<TTextColour> own = OwnBoxColour(flag);
  return own ? *own : TextColour(GroupBoxOf(FlagTable[static_cast<std::size_t>(flag)].Group));
}

// ---- Changes of the controls' values ----

void TFormModel::SetTicked(TFlag flag, bool ticked) {
  bool& shown = ticked_[static_cast<std::size_t>(flag)];
  if (shown == ticked) {
    return;
  }
  shown = ticked;
  view_.ShowTick(flag, ticked);
  CheckBox_KeyGoemonClick();
}

void TFormModel::SetRealTimeTicked(bool ticked) {
  if (realTime_ == ticked) {
    return;
  }
  realTime_ = ticked;
  view_.ShowRealTimeTick(ticked);
  CheckBox_RT_FabricationClick();
}

void TFormModel::SetText(TFormText field, std::string text) {
  std::string& shown = texts_[static_cast<std::size_t>(field)];
  if (shown == text) {
    return;
  }
  shown = std::move(text);
  view_.ShowText(field, shown);
}

void TFormModel::SetEncryptionItem(int item) {
  if (encryption_ == item) {
    return;
  }
  encryption_ = item;
  view_.ShowEncryptionItem(item);
}

void TFormModel::SetWarningLine(int line) {
  if (warningLine_ == line) {
    return;
  }
  warningLine_ = line;
  view_.ShowWarningLine(line);
}

// ---- Events ----

void TFormModel::PickEncryptionItem(int item) {
  SetEncryptionItem(item);
  CheckBox_KeyGoemonClick();
}

void TFormModel::FieldEnter(TFormField field) {
  focused_ = field;
  (this->*HandlersOf(field).Enter)();
}

void TFormModel::FieldExit(TFormField field) {
  if (focused_ == field) {
    focused_.reset();
  }
  (this->*HandlersOf(field).Exit)();
}

void TFormModel::TakeFocus() {
  if (focused_) {
    FieldExit(*focused_);
  }
}

void TFormModel::FormCreate(const std::function<void()>& restoreSettings) {
  {
    // FUpdating has been set since construction: the restored state must not fabricate box by
    // box. The scope clears it once the bullet field has been normalized.
    const TUpdatingScope updating(FUpdating);
    restoreSettings();
    Edit_BulletExit();
  }
  Button_FabricationClick();
  page_ = TFormPage::Analysis;
  view_.ShowPage(page_);
}

// ---- Handlers ----

void TFormModel::Button_ExitClick() {
  view_.EndProgram();
}

// The form gives every state box and the encryption list this one handler (it carries the
// name of the first box): any change of the state fabricates in real time, none while the
// program writes the controls itself.
void TFormModel::CheckBox_KeyGoemonClick() {
  if (realTime_ && !FUpdating) {
    Button_FabricationClick();
  }
}

void TFormModel::CheckBox_RT_FabricationClick() {
  CheckBox_KeyGoemonClick();
}

void TFormModel::Edit_PasswordEnter() {
  SetTextColour(TColourControl::PasswordLabel, TTextColour::Normal);
  SetTextColour(TColourControl::PasswordField, TTextColour::Normal);
}

void TFormModel::Edit_PasswordExit() {
  FPassword = NormalizePassword(Utf8ToSjis(Text(TFormText::Password)));
  ShowPassword();
}

void TFormModel::Edit_BulletEnter() {
  SetTextColour(TColourControl::BulletLabel, TTextColour::Normal);
  SetTextColour(TColourControl::BulletField, TTextColour::Normal);
}

void TFormModel::Edit_BulletExit() {
  NormalizeBulletField();
  CheckBox_KeyGoemonClick();
}

void TFormModel::Edit_BulletKeyPress(char& key) {
  key = FilterKey(key, BulletKeys, true);
}

// The page strip shows the analysis page for the whole run.
void TFormModel::PageControl_MainChanging(bool& allowChange) {
  allowChange = false;
}

void TFormModel::NormalizeBulletField() {
  const TBulletNormalization normalized = NormalizeBulletText(Utf8ToSjis(Text(TFormText::Bullet)));
  if (normalized.WasEmpty) {
    SetTextColour(TColourControl::BulletField, TTextColour::Normal);
  }
  SetText(TFormText::Bullet, normalized.Text);
}

void TFormModel::SetTextColour(TColourControl control, TTextColour colour) {
  TTextColour& shown = colours_[static_cast<std::size_t>(control)];
  if (shown == colour) {
    return;
  }
  shown = colour;
  view_.ShowTextColour(control, colour);
}

void TFormModel::SetBoxColour(TFlag flag, std::optional<TTextColour> own) {
  std::optional<TTextColour>& shown = boxColours_[static_cast<std::size_t>(flag)];
  if (shown == own) {
    return;
  }
  shown = own;
  view_.ShowBoxColour(flag, own);
}

}  // namespace ww
