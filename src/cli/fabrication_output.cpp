/*
 * Writes a finished fabrication for people: the record head, the state, the bullet count the
 * password stores where that differs, and the findings, all in one language.
 */
#include "cli/fabrication_output.h"

#include <string>

#include "cli/record_text.h"
#include "cli/state_text.h"
#include "codec/layout.h"

namespace ww {

void AppendFabricationText(std::string& out, const TStateFabrication& fabrication,
                           TLanguage language) {
  const TFabrication& made = fabrication.Fabrication;
  AppendRecordHead(out, made.PasswordText.View(), made.Encryption,
                   std::to_string(made.CheckSumValue), language);
  out += StateText(fabrication.State, false, language);
  // The state keeps the count that was asked for, so the stored one is found by decoding the made
  // code again with its own encryption number.
  const int stored = DecodePassword(made.Code, made.Encryption).BULLET;
  if (stored != fabrication.State.BULLET) {
    out += CaptionedLine(Word("cli.stored_bullets", language), std::to_string(stored));
  }
  AppendFindingLines(out, fabrication.Report.Findings, language);
}

}  // namespace ww
