#pragma once

// TForm_Main is the program's one window as Qt shows it. What the window decides (which
// driver runs when, what is written where, what is coloured how, FUpdating) is the form's,
// written once without a toolkit in TFormModel (src/form); this class creates the controls,
// forwards their events to the form and shows the values the form tells it (TFormView). The
// small classes beside it give the Qt controls the form's event rules (focus enter/exit, key
// press, page lock, input limits, text colours).
//
// Files: form_main_layout.cpp builds the controls and binds them to the form's flags and
// colour controls, form_main_view.cpp shows the form's values, form_main_events.cpp forwards
// the controls' events and runs the creation handler, form_main_settings.cpp the settings
// file's rows (setting_binding.h binds each to its control).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>
#include <QWidget>

#include "codec/fabrication.h"
#include "codec/password_data.h"
#include "form/form_model.h"
#include "form/form_view.h"
#include "services/program_version.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ww {

class TLimitedLineEdit;
struct TSettingBinding;

class TForm_Main final : public QWidget, private TFormView {
  Q_OBJECT

 public:
  explicit TForm_Main(QWidget* parent = nullptr);
  // The random encryption number is drawn from `random` instead of the generator seeded with
  // the time, so that a run can be repeated.
  explicit TForm_Main(TRandom15 random, QWidget* parent = nullptr);
  ~TForm_Main() override;

  // The creation handler: runs once after construction, before the window is shown.
  void FormCreate();
  // The destruction handler: runs once the window has been hidden on the way out.
  void FormDestroy();

 signals:
  // A fabrication has put its password into the password field.
  void PasswordFabricated();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // One row per state check box, in layout and tab order. The row binds the box to its flag;
  // the flag's settings key and caption come from FlagTable.
  struct TStateBinding {
    TFlag Flag;
    QCheckBox* TForm_Main::*Control;
    const char* ObjectName;
  };
  static const std::array<TStateBinding, FlagCount> StateBindings;

  QCheckBox& CheckBoxOf(const TStateBinding& binding) const { return *(this->*binding.Control); }
  static const TStateBinding& BindingOf(TFlag flag);

  // A group box of the analysis page, in layout and tab order.
  struct TGroupBinding {
    TFlagGroup Group;
    QGroupBox* TForm_Main::*Control;
    const char* ObjectName;
  };
  static const std::array<TGroupBinding, FlagGroupCount> GroupBindings;

  // Layout.
  void BuildWindow();
  void BuildCommonPanel();
  void BuildAnalysisPanel();
  void BuildAnalysisPage(QWidget* page);
  void BuildStateGroups(QWidget* page);
  void BuildTabOrder();
  void BindColourControls();
  void WireEvents();

  // Where the layout puts the window, and where a stored position that no screen shows puts it.
  static constexpr QPoint LaidOutPosition{306, 265};

  // Settings file.
  std::vector<TSettingBinding> SettingBindings();
  void LoadSettings();
  bool SaveSettings();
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

  QLineEdit& FieldOf(TFormText field) const;

  // Controls.
  QWidget* Panel_Common = nullptr;
  QPushButton* Button_Exit = nullptr;
  QComboBox* ComboBox_Warning = nullptr;
  QLabel* Label_Password = nullptr;
  TLimitedLineEdit* Edit_Password = nullptr;
  QWidget* Panel_Analysis = nullptr;
  QTabWidget* PageControl_Main = nullptr;
  QWidget* TabSheet_Analysis = nullptr;
  QWidget* TabSheet_PlayOnWords = nullptr;
  QPushButton* Button_Analysis = nullptr;
  QPushButton* Button_Fabrication = nullptr;
  QCheckBox* CheckBox_RT_Fabrication = nullptr;
  QGroupBox* GroupBox_Key = nullptr;
  QGroupBox* GroupBox_Party = nullptr;
  QGroupBox* GroupBox_Weapon = nullptr;
  QGroupBox* GroupBox_Item = nullptr;
  QGroupBox* GroupBox_Unknown = nullptr;
  QLabel* Label_Bullet = nullptr;
  TLimitedLineEdit* Edit_Bullet = nullptr;
  QLabel* Label_Encryption = nullptr;
  QComboBox* ComboBox_Encryption = nullptr;
  QGroupBox* GroupBox_BigViper = nullptr;
  QGroupBox* GroupBox_TwinBee = nullptr;
  QLabel* Label_CheckSum = nullptr;
  QLineEdit* Edit_CheckSum = nullptr;

  QCheckBox* CheckBox_KeyGoemon = nullptr;
  QCheckBox* CheckBox_KeySimon = nullptr;
  QCheckBox* CheckBox_KeyFuma = nullptr;
  QCheckBox* CheckBox_KeyMikey = nullptr;
  QCheckBox* CheckBox_KeyMoai = nullptr;
  QCheckBox* CheckBox_KeyKong = nullptr;
  QCheckBox* CheckBox_KeyUnknown = nullptr;
  QCheckBox* CheckBox_KeyDeleteObject = nullptr;
  QCheckBox* CheckBox_PartyKonamiMan = nullptr;
  QCheckBox* CheckBox_PartyKonamiLady = nullptr;
  QCheckBox* CheckBox_PartyGoemon = nullptr;
  QCheckBox* CheckBox_PartySimon = nullptr;
  QCheckBox* CheckBox_PartyFuma = nullptr;
  QCheckBox* CheckBox_PartyMikey = nullptr;
  QCheckBox* CheckBox_PartyMoai = nullptr;
  QCheckBox* CheckBox_PartyKong = nullptr;
  QCheckBox* CheckBox_WeaponKonamiMan = nullptr;
  QCheckBox* CheckBox_WeaponKonamiLady = nullptr;
  QCheckBox* CheckBox_WeaponGoemon = nullptr;
  QCheckBox* CheckBox_WeaponSimon = nullptr;
  QCheckBox* CheckBox_WeaponFuma = nullptr;
  QCheckBox* CheckBox_WeaponMikey = nullptr;
  QCheckBox* CheckBox_WeaponMoai = nullptr;
  QCheckBox* CheckBox_WeaponKong = nullptr;
  QCheckBox* CheckBox_RiceBall = nullptr;
  QCheckBox* CheckBox_Mantle = nullptr;
  QCheckBox* CheckBox_Armor = nullptr;
  QCheckBox* CheckBox_Capsule = nullptr;
  QCheckBox* CheckBox_Unknown = nullptr;
  QCheckBox* CheckBox_Unknown_1 = nullptr;
  QCheckBox* CheckBox_Unknown_2 = nullptr;
  QCheckBox* CheckBox_Unknown_3 = nullptr;
  QCheckBox* CheckBox_HomingMissile = nullptr;
  QCheckBox* CheckBox_Laser = nullptr;
  QCheckBox* CheckBox_RocketPunch = nullptr;
  QCheckBox* CheckBox_RippleLaser = nullptr;

  // Fields.
  TProgramVersion FVersion;

  // The random encryption choice of the fabrication draws from FRandom: the generator's output
  // unless the constructor was given a source.
  TRandomGenerator FRandomGenerator;
  TRandom15 FRandom;

  // The window's logic and the values its controls show.
  TFormModel FModel;

  // The control that shows each colour control of the form.
  std::array<QWidget*, ColourControlCount> FColourControls{};
};

}  // namespace ww
