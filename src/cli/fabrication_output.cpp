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
  TJson json = TJson::object();
  json["state"] = StateToJson(fabrication.State);
  json["encryption"] = made.Encryption;
  json["password"] = PasswordText(made.PasswordText.View());
  json["display"] = DisplayText(made.PasswordText.View());
  json["checksum"] = made.CheckSumValue;
  json["lines"] = fabrication.Report.Lines;
  json["has_error"] = fabrication.Report.HasError;
  json["marks"] = MarksToJson(fabrication.Report.Marks);
  return json;
}

}  // namespace ww
