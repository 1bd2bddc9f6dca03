// The window shows what the form has changed. A control that reports the change back (a box's
// toggled, a field's textChanged, a list's currentIndexChanged) finds the form holding the
// value already, so showing it raises nothing a second time.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>

#include "ui/form_main.h"
#include "ui/limited_line_edit.h"
#include "ui/separation_failure.h"
#include "ui/text_colour.h"

namespace ww {

namespace {

QColor ColourOf(TTextColour colour) {
  switch (colour) {
    case TTextColour::Error:
      return ErrorTextColour();
    case TTextColour::Warning:
      return WarningTextColour();
    case TTextColour::Normal:
      break;
  }
  return NormalTextColour();
}

}  // namespace

QLineEdit& TForm_Main::FieldOf(TFormText field) const {
  switch (field) {
    case TFormText::Password:
      return *Edit_Password;
    case TFormText::Bullet:
      return *Edit_Bullet;
    case TFormText::CheckSum:
      break;
  }
  return *Edit_CheckSum;
}

void TForm_Main::ShowTick(TFlag flag, bool ticked) {
  CheckBoxOf(BindingOf(flag)).setChecked(ticked);
}

void TForm_Main::ShowRealTimeTick(bool ticked) {
  CheckBox_RT_Fabrication->setChecked(ticked);
}

void TForm_Main::ShowText(TFormText field, const std::string& text) {
  FieldOf(field).setText(QString::fromStdString(text));
}

void TForm_Main::ShowEncryptionItem(int item) {
  ComboBox_Encryption->setCurrentIndex(item);
}

void TForm_Main::ShowWarningLines(const std::vector<std::string>& lines) {
  ComboBox_Warning->clear();
  for (const std::string& line : lines) {
    ComboBox_Warning->addItem(QString::fromStdString(line));
  }
}

void TForm_Main::ShowWarningLine(int line) {
  ComboBox_Warning->setCurrentIndex(line);
}

void TForm_Main::ShowTextColour(TColourControl control, TTextColour colour) {
  SetTextColour(*FColourControls[static_cast<std::size_t>(control)], ColourOf(colour));
}

void TForm_Main::ShowBoxColour(TFlag flag, std::optional<TTextColour> own) {
  QCheckBox& box = CheckBoxOf(BindingOf(flag));
  if (own) {
    SetTextColour(box, ColourOf(*own));
  } else {
    FollowParentColour(box);
  }
}

void TForm_Main::ShowPage(TFormPage page) {
  PageControl_Main->setCurrentWidget(page == TFormPage::Analysis ? TabSheet_Analysis
                                                                 : TabSheet_PlayOnWords);
}

void TForm_Main::FabricationShown() {
  emit PasswordFabricated();
}

void TForm_Main::ShowSeparationFailure() {
  ReportSeparationFailure();
}

// "終了" ends the message loop from inside its click; the entry routine then hides the window
// and runs the destruction handler, exactly as after the close box.
void TForm_Main::EndProgram() {
  QCoreApplication::exit(0);
}

}  // namespace ww
