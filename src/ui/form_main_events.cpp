#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "services/application_title.h"
#include "services/program_version.h"
#include "ui/classic_input.h"
#include "ui/focus_events.h"
#include "ui/form_main.h"
#include "ui/key_press_filter.h"
#include "ui/limited_line_edit.h"
#include "ui/page_lock.h"

namespace ww {

// Qt's signals carry the form's event rules: `toggled` is a check box's click on every change
// of its state, the program's included; `activated` is a list's change by the user only, never
// by setCurrentIndex, which the form hears of as a value alone (`currentIndexChanged`). A
// field's text reaches the form as it is edited; its handlers run on its exit.
void TForm_Main::WireEvents() {
  connect(Button_Exit, &QPushButton::clicked, this, [this] { FModel.Button_ExitClick(); });
  connect(Button_Analysis, &QPushButton::clicked, this, [this] { FModel.Button_AnalysisClick(); });
  connect(Button_Fabrication, &QPushButton::clicked, this,
          [this] { FModel.Button_FabricationClick(); });
  connect(CheckBox_RT_Fabrication, &QCheckBox::toggled, this,
          [this](bool ticked) { FModel.SetRealTimeTicked(ticked); });
  for (const TStateBinding& state : StateBindings) {
    connect(&CheckBoxOf(state), &QCheckBox::toggled, this,
            [this, flag = state.Flag](bool ticked) { FModel.SetTicked(flag, ticked); });
  }
  connect(ComboBox_Encryption, &QComboBox::currentIndexChanged, this,
          [this](int item) { FModel.SetEncryptionItem(item); });
  connect(ComboBox_Encryption, &QComboBox::activated, this,
          [this](int item) { FModel.PickEncryptionItem(item); });
  connect(ComboBox_Warning, &QComboBox::currentIndexChanged, this,
          [this](int line) { FModel.SetWarningLine(line); });
  for (const TFormText field : {TFormText::Password, TFormText::Bullet}) {
    connect(&FieldOf(field), &QLineEdit::textChanged, this,
            [this, field](const QString& text) { FModel.SetText(field, text.toStdString()); });
  }

  TFocusEvents::Watch(
      Edit_Password, [this] { FModel.FieldEnter(TFormField::Password); },
      [this] { FModel.FieldExit(TFormField::Password); });
  TFocusEvents::Watch(
      Edit_Bullet, [this] { FModel.FieldEnter(TFormField::Bullet); },
      [this] { FModel.FieldExit(TFormField::Bullet); });
  TKeyPressFilter::Install(Edit_Bullet, [this](char& key) { FModel.Edit_BulletKeyPress(key); });
  TPageLock::Install(PageControl_Main,
                     [this](bool& allowChange) { FModel.PageControl_MainChanging(allowChange); });
  for (QPushButton* button : {Button_Exit, Button_Analysis, Button_Fabrication}) {
    TClassicInput::PressOnEnter(button);
  }
  TClassicInput::WheelOnlyWhenFocused(ComboBox_Encryption);
}

void TForm_Main::FormCreate() {
  const std::string laidOutCaption = windowTitle().toStdString();
  SetApplicationTitle(laidOutCaption);
  setWindowTitle(QString::fromStdString(FormatVersionCaption(laidOutCaption, FVersion)));
  FModel.FormCreate([this] { LoadSettings(); });
}

void TForm_Main::FormDestroy() {
  SaveSettings();
}

// The focus goes to "終了" when the window becomes active with no control focused.
void TForm_Main::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && focusWidget() == nullptr) {
    Button_Exit->setFocus(Qt::ActiveWindowFocusReason);
  }
  QWidget::changeEvent(event);
}

}  // namespace ww
