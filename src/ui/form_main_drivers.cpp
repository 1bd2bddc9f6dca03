#include <string_view>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/error_report.h"
#include "codec/analysis.h"
#include "codec/layout.h"
#include "entry/sjis.h"
#include "rules/bullet_text.h"
#include "ui/form_main.h"
#include "ui/limited_line_edit.h"
#include "ui/text_colour.h"

namespace ww {

namespace {

constexpr std::string_view SeparationFailedText =
    "（エラー）文字の切り分けに失敗しました。不明なエラーです。作者にお問い合わせ下さい。";
constexpr std::string_view SeparationFailedCaption = "エラーコード：003　　文字の切り分け失敗";

QString FromSjis(std::string_view sjis) {
  return QString::fromStdString(SjisToUtf8(sjis));
}

void AppendLines(QComboBox& list, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    list.addItem(QString::fromStdString(line));
  }
}

}  // namespace

// ---- State of the controls ----

TPasswordData TForm_Main::ShownFlags() const {
  TPasswordData data;
  for (const TStateBinding& state : StateBindings) {
    data[state.Flag] = CheckBoxOf(state).isChecked();
  }
  return data;
}

// The bullet count is read from the field as it stands; callers normalize it first.
TPasswordData TForm_Main::ShownState() const {
  TPasswordData data = ShownFlags();
  data.BULLET = BulletValue(BulletFieldText());
  data.ENCRYPTION = ComboBox_Encryption->currentIndex();
  return data;
}

// The field's text in the window's code page, as the bullet rules read it.
std::string TForm_Main::BulletFieldText() const {
  return Utf8ToSjis(Edit_Bullet->text().toStdString());
}

void TForm_Main::UpdateKeyCount() {
  FKeyCount = KeyCount(ShownFlags());
}

void TForm_Main::UpdatePartyCount() {
  FPartyCount = PartyCount(ShownFlags());
}

void TForm_Main::NormalizeBulletField() {
  const TBulletNormalization normalized = NormalizeBulletText(BulletFieldText());
  if (normalized.WasEmpty) {
    SetTextColour(*Edit_Bullet, NormalTextColour());
  }
  Edit_Bullet->setText(QString::fromStdString(normalized.Text));
}

void TForm_Main::SelectFirstWarning() {
  ComboBox_Warning->setCurrentIndex(0);
}

// ---- Analysis ----

void TForm_Main::Button_AnalysisClick() {
  ComboBox_Warning->clear();
  FNearDistance = NoNearEncryption;
  FNearEncryption = NoNearEncryption;

  const TTextCheck check = CheckPasswordText(FPassword);
  AppendLines(*ComboBox_Warning, check.Lines);
  if (!check.Ok) {
    if (check.SeparationFailed) {
      FCode = check.Code;
      ReportError(SeparationFailedText, SeparationFailedCaption, MB_ICONINFORMATION);
    }
    FHasError = true;
    SetTextColour(*Edit_Password, ErrorTextColour());
    SelectFirstWarning();
    return;
  }

  FCode = check.Code;
  const TAnalysisResult result = ChooseVariant(FCode);
  FNearCheckSumA = result.NearCheckSumA;
  FNearCheckSumB = result.NearCheckSumB;
  FNearEncryption = result.NearEncryption;
  FNearDistance = result.NearDistance;
  FComputedCheckSum = result.ComputedCheckSum;
  FStoredCheckSum = result.StoredCheckSum;
  ShowDecoded(result);

  // Leaving the bullet field normalizes it; its real-time step stays quiet under FUpdating.
  FUpdating = true;
  Edit_BulletExit();
  FUpdating = false;

  UpdateKeyCount();
  UpdatePartyCount();
  UpdateWarnings(result.Score);
}

void TForm_Main::ShowDecoded(const TAnalysisResult& result) {
  FUpdating = true;
  ComboBox_Encryption->setCurrentIndex(result.Encryption);
  const TPasswordData decoded = DecodePassword(FCode, result.Encryption);
  Edit_Bullet->setText(QString::number(decoded.BULLET));
  for (const TStateBinding& state : StateBindings) {
    CheckBoxOf(state).setChecked(decoded[state.Flag]);
  }
  Edit_CheckSum->setText(QString::fromStdString(CheckSumText(result)));
  FUpdating = false;
}

// ---- Fabrication ----

void TForm_Main::Button_FabricationClick() {
  UpdateKeyCount();
  UpdatePartyCount();
  UpdateWarnings(ScoreFits);
  Fabricate();
}

void TForm_Main::Fabricate() {
  ++FFabrications;
  const int encryption = ChooseEncryption(ComboBox_Encryption->currentIndex(), FRandom);
  ComboBox_Encryption->setCurrentIndex(encryption);

  NormalizeBulletField();
  const TFabrication fabrication = FabricatePassword(ShownState(), FRandom);
  FCode = fabrication.Code;

  SetTextColour(*Label_CheckSum, NormalTextColour());
  SetTextColour(*Edit_CheckSum, NormalTextColour());
  Edit_CheckSum->setText(QString::number(fabrication.CheckSumValue));

  FPassword.assign(fabrication.PasswordText.View());
  const QColor passwordColour = FHasError ? ErrorTextColour() : NormalTextColour();
  SetTextColour(*Label_Password, passwordColour);
  SetTextColour(*Edit_Password, passwordColour);
  ShowPassword();
}

// The field shows the first 14 letters of FPassword in groups of 5, 5 and 4.
void TForm_Main::ShowPassword() {
  const std::string_view letters = std::string_view(FPassword).substr(0, PasswordTextBytes);
  Edit_Password->setText(FromSjis(GroupPassword(letters)));
}

// ---- The pass of checks ----

void TForm_Main::UpdateWarnings(int score) {
  NormalizeBulletField();
  const TPasswordData shown = ShownState();
  ComboBox_Warning->clear();
  ResetHighlights();
  FHasError = false;

  const ConsistencyReport report =
      CheckConsistency(shown, FKeyCount, FPartyCount, score, FNearCheckSumA, FNearCheckSumB);
  AppendLines(*ComboBox_Warning, report.Lines);
  FHasError = report.HasError;
  ColourMarkedControls(report);
  SelectFirstWarning();
}

void TForm_Main::ResetHighlights() {
  for (const TStateBinding& state : StateBindings) {
    FollowParentColour(CheckBoxOf(state));
  }
  for (QWidget* control : FNormalColourControls) {
    SetTextColour(*control, NormalTextColour());
  }
}

// Errors first, then warnings: a warning colours only what still shows the normal colour, so
// it never turns a red control blue (a key box that follows a red key group included).
void TForm_Main::ColourMarkedControls(const ConsistencyReport& report) {
  for (std::size_t target = 0; target < HighlightTargetCount; ++target) {
    if (report.Marks[target] == HighlightLevel::Error) {
      for (QWidget* control : FHighlightControls[target].Controls) {
        SetTextColour(*control, ErrorTextColour());
      }
    }
  }
  const auto showsNormal = [](const QWidget* control) {
    return TextColourOf(*control) == NormalTextColour();
  };
  for (std::size_t target = 0; target < HighlightTargetCount; ++target) {
    if (report.Marks[target] != HighlightLevel::Warning) {
      continue;
    }
    const THighlightControls& marked = FHighlightControls[target];
    const bool probeNormal = marked.Probe == nullptr || showsNormal(marked.Probe);
    for (QWidget* control : marked.Controls) {
      if (probeNormal && (marked.Probe != nullptr || showsNormal(control))) {
        SetTextColour(*control, WarningTextColour());
      }
    }
  }
}

}  // namespace ww
