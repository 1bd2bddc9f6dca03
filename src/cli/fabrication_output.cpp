#include "cli/fabrication_output.h"

#include <string>

#include "cli/marks_json.h"
#include "cli/record_text.h"
#include "cli/state_json.h"
#include "cli/state_text.h"

namespace ww {

void AppendFabricationText(std::string& out, const TStateFabrication& fabrication) {
  const TFabrication& made = fabrication.Fabrication;
  AppendRecordHead(out, made.PasswordText.View(), made.Encryption,
                   std::to_string(made.CheckSumValue));
  out += StateText(fabrication.State, false);
  AppendLines(out, fabrication.Report.Lines);
}

TJson FabricationToJson(const TStateFabrication& fabrication) {
  const TFabrication& made = fabrication.Fabrication;
  return TJsonObject(8)
      .Add("state", StateToJson(fabrication.State))
      .Add("encryption", made.Encryption)
      .Add("password", PasswordText(made.PasswordText.View()))
      .Add("display", DisplayText(made.PasswordText.View()))
      .Add("checksum", made.CheckSumValue)
      .Add("lines", fabrication.Report.Lines)
      .Add("has_error", fabrication.Report.HasError)
      .Add("marks", MarksToJson(fabrication.Report.Marks))
      .Take();
}

}  // namespace ww
