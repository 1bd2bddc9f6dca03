#include <string_view>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "codec/analysis.h"
#include "codec/layout.h"
#include "entry/sjis.h"
#include "pipeline/analysis_pipeline.h"
#include "pipeline/fabrication_pipeline.h"
#include "rules/bullet_text.h"
#include "ui/form_main.h"
#include "ui/limited_line_edit.h"
#include "ui/separation_failure.h"
#include "ui/text_colour.h"
#include "ui/updating_scope.h"

namespace ww {

namespace {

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

// The core analyses the folded text; the window writes the result into its controls in the
// order the event rules expect: the decoded state quietly, then the bullet field's exit, then
// the findings.
void TForm_Main::Button_AnalysisClick() {
  ComboBox_Warning->clear();
  FNearDistance = NoNearDistance;
  FNearEncryption = NoNearEncryption;

  const TPasswordAnalysis analysis = AnalyzePassword(FPassword);
  if (!analysis.Ok) {
    ShowInputErrors(analysis);
    return;
  }

  FCode = analysis.Code;
  const TAnalysisResult& result = analysis.Decoded->Result;
  FNearCheckSumA = result.NearCheckSumA;
  FNearCheckSumB = result.NearCheckSumB;
  FNearEncryption = result.NearEncryption;
  FNearDistance = result.NearDistance;
  FComputedCheckSum = result.ComputedCheckSum;
  FStoredCheckSum = result.StoredCheckSum;
  ShowDecoded(*analysis.Decoded);

  // Leaving the bullet field normalizes it; its real-time step stays quiet under FUpdating.
  {
    const TUpdatingScope updating(FUpdating);
    Edit_BulletExit();
  }

  ShowReport(analysis.Report);
}

// The input errors are listed and the password turns red; nothing is decoded.
void TForm_Main::ShowInputErrors(const TPasswordAnalysis& analysis) {
  AppendLines(*ComboBox_Warning, analysis.Report.Lines);
  if (analysis.SeparationFailed) {
    FCode = analysis.Code;
    ReportSeparationFailure();
  }
  FHasError = true;
  SetTextColour(*Edit_Password, ErrorTextColour());
  SelectFirstWarning();
}

void TForm_Main::ShowDecoded(const TDecodedPassword& decoded) {
  const TUpdatingScope updating(FUpdating);
  ComboBox_Encryption->setCurrentIndex(decoded.Result.Encryption);
  Edit_Bullet->setText(QString::number(decoded.State.BULLET));
  for (const TStateBinding& state : StateBindings) {
    CheckBoxOf(state).setChecked(decoded.State[state.Flag]);
  }
  Edit_CheckSum->setText(QString::fromStdString(decoded.CheckSumText));
}

// ---- Fabrication ----

// The core checks and encodes the state the controls hold; the window shows the findings,
// then the encryption number used, the checksum and the password.
void TForm_Main::Button_FabricationClick() {
  NormalizeBulletField();
  const TStateFabrication made = FabricateState(ShownState(), FRandom);
  ShowReport(made.Report);
  ShowFabrication(made);
}

void TForm_Main::ShowFabrication(const TStateFabrication& made) {
  ComboBox_Encryption->setCurrentIndex(made.State.ENCRYPTION);
  FCode = made.Fabrication.Code;

  SetTextColour(*Label_CheckSum, NormalTextColour());
  SetTextColour(*Edit_CheckSum, NormalTextColour());
  Edit_CheckSum->setText(QString::number(made.Fabrication.CheckSumValue));

  FPassword.assign(made.Fabrication.PasswordText.View());
  const QColor passwordColour = FHasError ? ErrorTextColour() : NormalTextColour();
  SetTextColour(*Label_Password, passwordColour);
  SetTextColour(*Edit_Password, passwordColour);
  ShowPassword();
  emit PasswordFabricated();
}

// The field shows the first 14 letters of FPassword in groups of 5, 5 and 4.
void TForm_Main::ShowPassword() {
  const std::string_view letters = std::string_view(FPassword).substr(0, PasswordTextBytes);
  Edit_Password->setText(FromSjis(GroupPassword(letters)));
}

// ---- The findings of a pass ----

void TForm_Main::ShowReport(const TConsistencyReport& report) {
  ComboBox_Warning->clear();
  ResetHighlights();
  AppendLines(*ComboBox_Warning, report.Lines);
  FHasError = report.HasError;
  ColourMarkedControls(report.Marks);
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

void TForm_Main::ColourMarkedControls(const THighlightMarks& marks) {
  for (std::size_t target = 0; target < HighlightTargetCount; ++target) {
    const THighlightLevel level = ShownLevel(marks, static_cast<THighlightTarget>(target));
    if (level == THighlightLevel::None) {
      continue;
    }
    const QColor colour = level == THighlightLevel::Error ? ErrorTextColour() : WarningTextColour();
    for (QWidget* control : FHighlightControls[target]) {
      SetTextColour(*control, colour);
    }
  }
}

}  // namespace ww
