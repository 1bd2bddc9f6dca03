#include "cli/fabrication_output.h"

#include <string>

#include "cli/record_text.h"
#include "cli/state_text.h"

namespace ww {

void AppendFabricationText(std::string& out, const TStateFabrication& fabrication) {
  const TFabrication& made = fabrication.Fabrication;
  AppendRecordHead(out, made.PasswordText.View(), made.Encryption,
                   std::to_string(made.CheckSumValue));
  out += StateText(fabrication.State, false);
  AppendLines(out, fabrication.Report.Lines);
}

}  // namespace ww
