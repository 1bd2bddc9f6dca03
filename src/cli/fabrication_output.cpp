#include "cli/fabrication_output.h"

#include <string>

#include "cli/record_text.h"
#include "cli/state_text.h"
#include "codec/layout.h"

namespace ww {

void AppendFabricationText(std::string& out, const TStateFabrication& fabrication) {
  const TFabrication& made = fabrication.Fabrication;
  AppendRecordHead(out, made.PasswordText.View(), made.Encryption,
                   std::to_string(made.CheckSumValue));
  out += StateText(fabrication.State, false);
  const int stored = DecodePassword(made.Code, made.Encryption).BULLET;
  if (stored != fabrication.State.BULLET) {
    out += "パスワードの弾丸: " + std::to_string(stored) + "\n";
  }
  AppendLines(out, fabrication.Report.Lines);
}

}  // namespace ww
