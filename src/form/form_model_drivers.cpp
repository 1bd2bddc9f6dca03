#include <string_view>

#include "codec/analysis.h"
#include "codec/layout.h"
#include "entry/sjis.h"
#include "form/form_model.h"
#include "form/form_view.h"
#include "form/updating_scope.h"
#include "pipeline/analysis_pipeline.h"
#include "pipeline/fabrication_pipeline.h"
#include "rules/bullet_text.h"

namespace ww {

namespace {

// The controls of each target of its own a pass colours; a flag's target colours the flag's
// box alone. The key group's boxes show its colour through the group box.
struct TOwnTargetControls {
  THighlightTarget Target;
  std::array<std::optional<TColourControl>, 2> Controls;
};
constexpr std::array<TOwnTargetControls, OwnTargetCount> OwnTargetControls = {{
    {THighlightTarget::Password, {TColourControl::PasswordLabel, TColourControl::PasswordField}},
    {THighlightTarget::CheckSum, {TColourControl::CheckSumLabel, TColourControl::CheckSumField}},
    {THighlightTarget::KeyGroup, {GroupBoxOf(TFlagGroup::Key), std::nullopt}},
    {THighlightTarget::BULLET, {TColourControl::BulletLabel, TColourControl::BulletField}},
}};

// The table is read by the target's number.
constexpr bool RowsFollowTheTargets() {
  for (std::size_t i = 0; i < OwnTargetControls.size(); ++i) {
    if (static_cast<std::size_t>(OwnTargetControls[i].Target) != i) {
      return false;
    }
  }
  return true;
}
static_assert(RowsFollowTheTargets());

TTextColour ColourOfLevel(THighlightLevel level) {
  return level == THighlightLevel::Error ? TTextColour::Error : TTextColour::Warning;
}

}  // namespace

// ---- State of the controls ----

// The bullet count is read from the field as it stands; callers normalize it first.
TPasswordData TFormModel::ShownState() const {
  TPasswordData data;
  for (const TFlagInfo& flag : FlagTable) {
    data[flag.Flag] = Ticked(flag.Flag);
  }
  data.BULLET = BulletValue(Utf8ToSjis(Text(TFormText::Bullet)));
  data.ENCRYPTION = encryption_;
  return data;
}

void TFormModel::ClearWarnings() {
  if (!warnings_.empty()) {
    warnings_.clear();
    warningLine_ = -1;
    view_.ShowWarningLines(warnings_);
  }
}

void TFormModel::AppendWarnings(const std::vector<std::string>& lines) {
  if (!lines.empty()) {
    warnings_.insert(warnings_.end(), lines.begin(), lines.end());
    view_.ShowWarningLines(warnings_);
  }
}

void TFormModel::SelectFirstWarning() {
  const int first = warnings_.empty() ? -1 : 0;
  warningLine_ = first;
  view_.ShowWarningLine(first);
}

// ---- Analysis ----

// The core analyses the folded text; the form writes the result into its controls in the
// order the event rules expect: the decoded state quietly, then the bullet field's exit, then
// the findings.
void TFormModel::Button_AnalysisClick() {
  ClearWarnings();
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
void TFormModel::ShowInputErrors(const TPasswordAnalysis& analysis) {
  AppendWarnings(analysis.Report.Lines);
  if (analysis.SeparationFailed) {
    FCode = analysis.Code;
    view_.ShowSeparationFailure();
  }
  FHasError = true;
  SetTextColour(TColourControl::PasswordField, TTextColour::Error);
  SelectFirstWarning();
}

void TFormModel::ShowDecoded(const TDecodedPassword& decoded) {
  const TUpdatingScope updating(FUpdating);
  SetEncryptionItem(decoded.Result.Encryption);
  SetText(TFormText::Bullet, std::to_string(decoded.State.BULLET));
  for (const TFlagInfo& flag : FlagTable) {
    SetTicked(flag.Flag, decoded.State[flag.Flag]);
  }
  SetText(TFormText::CheckSum, decoded.CheckSumText);
}

// ---- Fabrication ----

// The core checks and encodes the state the controls hold; the form shows the findings,
// then the encryption number used, the checksum and the password.
void TFormModel::Button_FabricationClick() {
  NormalizeBulletField();
  const TStateFabrication made = FabricateState(ShownState(), FRandom);
  ShowReport(made.Report);
  ShowFabrication(made);
}

void TFormModel::ShowFabrication(const TStateFabrication& made) {
  SetEncryptionItem(made.State.ENCRYPTION);
  FCode = made.Fabrication.Code;

  SetTextColour(TColourControl::CheckSumLabel, TTextColour::Normal);
  SetTextColour(TColourControl::CheckSumField, TTextColour::Normal);
  SetText(TFormText::CheckSum, std::to_string(made.Fabrication.CheckSumValue));

  FPassword.assign(made.Fabrication.PasswordText.View());
  const TTextColour passwordColour = FHasError ? TTextColour::Error : TTextColour::Normal;
  SetTextColour(TColourControl::PasswordLabel, passwordColour);
  SetTextColour(TColourControl::PasswordField, passwordColour);
  ShowPassword();
  view_.FabricationShown();
}

// The field shows the first 14 letters of FPassword in groups of 5, 5 and 4.
void TFormModel::ShowPassword() {
  const std::string_view letters = std::string_view(FPassword).substr(0, PasswordTextBytes);
  SetText(TFormText::Password, SjisToUtf8(GroupPassword(letters)));
}

// ---- The findings of a pass ----

void TFormModel::ShowReport(const TConsistencyReport& report) {
  ClearWarnings();
  ResetHighlights();
  AppendWarnings(report.Lines);
  FHasError = report.HasError;
  ColourMarkedControls(report.Marks);
  SelectFirstWarning();
}

// Every box follows its group box again, and every control a pass colours is normal.
void TFormModel::ResetHighlights() {
  for (const TFlagInfo& flag : FlagTable) {
    SetBoxColour(flag.Flag, std::nullopt);
  }
  for (std::size_t control = 0; control < ColourControlCount; ++control) {
    SetTextColour(static_cast<TColourControl>(control), TTextColour::Normal);
  }
}

void TFormModel::ColourMarkedControls(const THighlightMarks& marks) {
  for (std::size_t target = 0; target < HighlightTargetCount; ++target) {
    const auto highlight = static_cast<THighlightTarget>(target);
    const THighlightLevel level = ShownLevel(marks, highlight);
    if (level != THighlightLevel::None) {
      ColourTarget(highlight, ColourOfLevel(level));
    }
  }
}

void TFormModel::ColourTarget(THighlightTarget target, TTextColour colour) {
  const auto index = static_cast<std::size_t>(target);
  if (index >= OwnTargetCount) {
    SetBoxColour(HighlightFlags[index - OwnTargetCount], colour);
    return;
  }
  for (const std::optional<TColourControl> control : OwnTargetControls[index].Controls) {
    if (control) {
      SetTextColour(*control, colour);
    }
  }
}

}  // namespace ww
