#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "entry/normalize_password.h"
#include "entry/sjis.h"
#include "rules/bullet_text.h"
#include "services/application_title.h"
#include "services/program_version.h"
#include "ui/classic_input.h"
#include "ui/focus_events.h"
#include "ui/form_main.h"
#include "ui/key_press_filter.h"
#include "ui/limited_line_edit.h"
#include "ui/page_lock.h"
#include "ui/text_colour.h"
#include "ui/updating_scope.h"

namespace ww {

// Qt's signals carry the event rules the handlers rely on: `toggled` is a check box's click
// on every change of its state, the program's included; `activated` is a list's change by the
// user only, never by setCurrentIndex.
void TForm_Main::WireEvents() {
  connect(Button_Exit, &QPushButton::clicked, this, [this] { Button_ExitClick(); });
  connect(Button_Analysis, &QPushButton::clicked, this, [this] { Button_AnalysisClick(); });
  connect(Button_Fabrication, &QPushButton::clicked, this, [this] { Button_FabricationClick(); });
  connect(CheckBox_RT_Fabrication, &QCheckBox::toggled, this,
          [this] { CheckBox_RT_FabricationClick(); });
  for (const TStateBinding& state : StateBindings) {
    connect(&CheckBoxOf(state), &QCheckBox::toggled, this, [this] { CheckBox_KeyGoemonClick(); });
  }
  connect(ComboBox_Encryption, &QComboBox::activated, this, [this] { CheckBox_KeyGoemonClick(); });

  TFocusEvents::Watch(
      Edit_Password, [this] { Edit_PasswordEnter(); }, [this] { Edit_PasswordExit(); });
  TFocusEvents::Watch(
      Edit_Bullet, [this] { Edit_BulletEnter(); }, [this] { Edit_BulletExit(); });
  TKeyPressFilter::Install(Edit_Bullet, [this](char& key) { Edit_BulletKeyPress(key); });
  TPageLock::Install(PageControl_Main,
                     [this](bool& allowChange) { PageControl_MainChanging(allowChange); });
  for (QPushButton* button : {Button_Exit, Button_Analysis, Button_Fabrication}) {
    TClassicInput::PressOnEnter(button);
  }
  TClassicInput::WheelOnlyWhenFocused(ComboBox_Encryption);
}

void TForm_Main::FormCreate() {
  const std::string laidOutCaption = windowTitle().toStdString();
  SetApplicationTitle(laidOutCaption);
  setWindowTitle(QString::fromStdString(FormatVersionCaption(laidOutCaption, FVersion)));
  {
    // The constructor set FUpdating: the restored state must not fabricate box by box.
    const TUpdatingScope updating(FUpdating);
    LoadSettings();
    Edit_BulletExit();
  }
  Button_FabricationClick();
  PageControl_Main->setCurrentWidget(TabSheet_Analysis);
}

void TForm_Main::FormDestroy() {
  SaveSettings();
}

// "終了" ends the message loop from inside its click; the entry routine then hides the window
// and runs the destruction handler, exactly as after the close box.
void TForm_Main::Button_ExitClick() {
  QCoreApplication::exit(0);
}

// The focus goes to "終了" when the window becomes active with no control focused.
void TForm_Main::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && focusWidget() == nullptr) {
    Button_Exit->setFocus(Qt::ActiveWindowFocusReason);
  }
  QWidget::changeEvent(event);
}

// The form gives every state box and the encryption list this one handler (it carries the
// name of the first box): any change of the state fabricates in real time, none while the
// program writes the controls itself.
void TForm_Main::CheckBox_KeyGoemonClick() {
  if (CheckBox_RT_Fabrication->isChecked() && !FUpdating) {
    Button_FabricationClick();
  }
}

void TForm_Main::CheckBox_RT_FabricationClick() {
  CheckBox_KeyGoemonClick();
}

void TForm_Main::Edit_PasswordEnter() {
  SetTextColour(*Label_Password, NormalTextColour());
  SetTextColour(*Edit_Password, NormalTextColour());
}

void TForm_Main::Edit_PasswordExit() {
  FPassword = NormalizePassword(Utf8ToSjis(Edit_Password->text().toStdString()));
  ShowPassword();
}

void TForm_Main::Edit_BulletEnter() {
  SetTextColour(*Label_Bullet, NormalTextColour());
  SetTextColour(*Edit_Bullet, NormalTextColour());
}

void TForm_Main::Edit_BulletExit() {
  NormalizeBulletField();
  CheckBox_KeyGoemonClick();
}

void TForm_Main::Edit_BulletKeyPress(char& key) {
  key = FilterKey(key, BulletKeys, true);
}

void TForm_Main::PageControl_MainChanging(bool& allowChange) {
  allowChange = false;
}

}  // namespace ww
