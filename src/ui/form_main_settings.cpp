// The settings file carries the window position, the real-time option and the state of the
// analysis page from one run to the next. Rows are read and written in one fixed order; the
// state boxes go through the binding table, their keys are the flags' settings keys.
#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>

#include "app/settings_file.h"
#include "entry/sjis.h"
#include "rules/default_state.h"
#include "ui/form_main.h"
#include "ui/limited_line_edit.h"

namespace ww {
namespace {

constexpr std::string_view SectionVersion = "VERSION";
constexpr std::string_view SectionPosition = "POSITION";
constexpr std::string_view SectionOption = "OPTION";
constexpr std::string_view SectionAnalysis = "ANALYSIS";

constexpr int EncryptionItemCount = 5;

}  // namespace

const TForm_Main::TStateBinding& TForm_Main::BindingOf(TFlag flag) {
  for (const TStateBinding& binding : StateBindings) {
    if (binding.Flag == flag) {
      return binding;
    }
  }
  throw std::logic_error("a state flag without a check box");
}

void TForm_Main::LoadSettings() {
  const auto document = OpenSettingsFile();
  document->ReadInteger(SectionVersion, "LAST", 0);
  move(document->ReadInteger(SectionPosition, "FORM_X", x()), y());
  move(x(), document->ReadInteger(SectionPosition, "FORM_Y", y()));
  CheckBox_RT_Fabrication->setChecked(document->ReadBool(SectionOption, "RT_FABRICATION", true));
  const TPasswordData defaults = DefaultState();
  for (const TFlagInfo& flag : FlagTable) {
    CheckBoxOf(BindingOf(flag.Flag))
        .setChecked(document->ReadBool(SectionAnalysis, flag.Key, defaults[flag.Flag]));
  }
  Edit_Bullet->setText(
      QString::fromStdString(SjisToUtf8(document->ReadString(SectionAnalysis, "BULLET", "0"))));
  NormalizeBulletField();
  const int item = document->ReadInteger(SectionAnalysis, "ENCRYPTION", 0);
  ComboBox_Encryption->setCurrentIndex(item >= 0 && item < EncryptionItemCount ? item : -1);
}

bool TForm_Main::SaveSettings() {
  auto document = OpenSettingsFile();
  document->WriteInteger(SectionVersion, "LAST", static_cast<std::int32_t>(FVersion.FileVersionMS));
  document->WriteInteger(SectionPosition, "FORM_X", x());
  document->WriteInteger(SectionPosition, "FORM_Y", y());
  document->WriteBool(SectionOption, "RT_FABRICATION", CheckBox_RT_Fabrication->isChecked());
  for (const TFlagInfo& flag : FlagTable) {
    document->WriteBool(SectionAnalysis, flag.Key, CheckBoxOf(BindingOf(flag.Flag)).isChecked());
  }
  document->WriteString(SectionAnalysis, "BULLET", Utf8ToSjis(Edit_Bullet->text().toStdString()));
  document->WriteInteger(SectionAnalysis, "ENCRYPTION", ComboBox_Encryption->currentIndex());
  return CommitSettingsFile(std::move(document));
}

}  // namespace ww
