/*
 * Writes a fabricated password as a record together with the state it was made from and the report
 * on it. The text entry point parses a state, fabricates from it and hands the result to the same
 * writer.
 */
#include "json/fabrication_json.h"

#include <string>

#include "codec/layout.h"
#include "json/findings_json.h"
#include "json/marks_json.h"
#include "json/password_text.h"
#include "json/state_json.h"

namespace ww {

TJson FabricationToJson(const TStateFabrication& fabrication, TLanguage language) {
  const TFabrication& made = fabrication.Fabrication;
  // "stored_bullet" is read back by decoding the code just made under its own encryption, so it
  // tells what the password holds and not what the state asked for.
  return TJsonObject(12)
      .Add("state", StateToJson(fabrication.State))
      .Add("encryption", made.Encryption)
      .Add("password", PasswordText(made.PasswordText.View()))
      .Add("display", DisplayText(made.PasswordText.View()))
      .Add("checksum", made.CheckSumValue)
      .Add("lines", LinesToJson(fabrication.Report, language))
      .Add("findings", FindingsToJson(fabrication.Report.Findings))
      .Add("has_error", fabrication.Report.HasError)
      .Add("marks", MarksToJson(fabrication.Report.Marks))
      .Add("fits", !fabrication.Report.HasError)
      .Add("checksum_text", std::to_string(made.CheckSumValue))
      .Add("stored_bullet", DecodePassword(made.Code, made.Encryption).BULLET)
      .Take();
}

TJson FabricationOfStateTextToJson(std::string_view stateJson, const TRandom15& random,
                                   TLanguage language) {
  // With exceptions turned off, malformed text parses to a discarded value, which is not an object
  // and so takes the empty state below.
  const TJson json = TJson::parse(stateJson, nullptr, false);
  const TPasswordData state = json.is_object() ? StateFromJson(json) : TPasswordData{};
  return FabricationToJson(FabricateState(state, random), language);
}

}  // namespace ww
