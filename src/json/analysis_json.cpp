#include "json/analysis_json.h"

#include <utility>

#include "codec/analysis.h"
#include "entry/password_field.h"
#include "json/findings_json.h"
#include "json/marks_json.h"
#include "json/password_text.h"
#include "json/state_json.h"

namespace ww {
namespace {

// The record's members in the order every record shows them (see AnalysisToJson); the writer
// fills them by position.
enum class TMember : std::size_t {
  Input,
  Password,
  Display,
  Ok,
  SeparationFailed,
  Score,
  Encryption,
  CheckSumText,
  State,
  Lines,
  Findings,
  HasError,
  Marks,
  Fits,
  CheckSum,
  LeftOver,
  Line,
  MemberCount,
};

constexpr std::string_view MemberNames[static_cast<std::size_t>(TMember::MemberCount)] = {
    "input",         "password",  "display", "ok",       "separation_failed", "score", "encryption",
    "checksum_text", "state",     "lines",   "findings", "has_error",         "marks", "fits",
    "checksum",      "left_over", "line",
};

// Reuses the string already in `slot` where there is one, so that its buffer is kept.
void SetString(TJson& slot, std::string_view text) {
  if (slot.is_string()) {
    slot.get_ref<std::string&>().assign(text);
  } else {
    slot = std::string(text);
  }
}

TJson& Slot(TJson& record, TMember member) {
  TJson::object_t& members = record.get_ref<TJson::object_t&>();
  return (members.begin() + static_cast<std::ptrdiff_t>(member))->second;
}

}  // namespace

TJson AnalysisToJson(std::string_view input, const TPasswordAnalysis& analysis, std::size_t line) {
  TAnalysisJsonWriter writer;
  return writer.Record(input, analysis, line);
}

TAnalysisJsonWriter::TAnalysisJsonWriter() : spareState_(StateToJson(TPasswordData{})) {
  TJsonObject record(std::size(MemberNames));
  for (const std::string_view name : MemberNames) {
    record.Add(name, TJson());
  }
  record_ = record.Take();
  Slot(record_, TMember::Lines) = TJson::array();
}

const TJson& TAnalysisJsonWriter::Record(std::string_view input, const TPasswordAnalysis& analysis,
                                         std::size_t line) {
  const TDecodedPassword* decoded = analysis.Decoded ? &*analysis.Decoded : nullptr;
  SetString(Slot(record_, TMember::Input), input);
  const std::string_view analysed = AnalysedLetters(analysis.Password);
  SetString(Slot(record_, TMember::Password), PasswordText(analysed));
  SetString(Slot(record_, TMember::Display), DisplayText(analysis.Password));
  Slot(record_, TMember::Ok) = analysis.Ok;
  Slot(record_, TMember::SeparationFailed) = analysis.SeparationFailed;
  Slot(record_, TMember::Score) = decoded ? TJson(decoded->Result.Score) : TJson();
  Slot(record_, TMember::Encryption) = decoded ? TJson(decoded->Result.Encryption) : TJson();
  if (decoded) {
    SetString(Slot(record_, TMember::CheckSumText), decoded->CheckSumText);
  } else {
    Slot(record_, TMember::CheckSumText) = nullptr;
  }
  FillState(decoded);
  FillLines(analysis.Report.Lines);
  Slot(record_, TMember::Findings) = FindingsToJson(analysis.Report.Findings);
  Slot(record_, TMember::HasError) = analysis.Report.HasError;
  Slot(record_, TMember::Marks) = MarksToJson(analysis.Report.Marks);
  Slot(record_, TMember::Fits) = !analysis.Report.HasError;
  Slot(record_, TMember::CheckSum) = decoded && decoded->Result.Score == ScoreFits
                                         ? TJson(decoded->Result.ComputedCheckSum)
                                         : TJson();
  SetString(Slot(record_, TMember::LeftOver),
            PasswordText(std::string_view(analysis.Password).substr(analysed.size())));
  Slot(record_, TMember::Line) = line > 0 ? TJson(line) : TJson();
  return record_;
}

void TAnalysisJsonWriter::FillState(const TDecodedPassword* decoded) {
  TJson& slot = Slot(record_, TMember::State);
  if (decoded == nullptr) {
    if (slot.is_object()) {
      slot.swap(spareState_);
    }
    return;
  }
  if (!slot.is_object()) {
    slot.swap(spareState_);
  }
  // Same members in the same order as StateToJson; only the values change.
  auto member = slot.begin();
  for (const TFlagInfo& info : FlagTable) {
    *member++ = decoded->State[info.Flag];
  }
  *member++ = decoded->State.BULLET;
  *member = decoded->State.ENCRYPTION;
}

void TAnalysisJsonWriter::FillLines(const std::vector<std::string>& lines) {
  TJson::array_t& slot = Slot(record_, TMember::Lines).get_ref<TJson::array_t&>();
  slot.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SetString(slot[i], lines[i]);
  }
}

TJson AnalysisOfTextToJson(std::string_view input) {
  return AnalysisToJson(input, AnalyzePassword(FoldPasswordInput(input)));
}

}  // namespace ww
