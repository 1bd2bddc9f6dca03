#pragma once

#include <string_view>

#include "codec/fabrication.h"
#include "json/json.h"
#include "pipeline/fabrication_pipeline.h"
#include "rules/catalogue.h"

namespace ww {

// The members state, encryption, password, display, checksum, lines, findings, has_error, marks,
// fits, checksum_text (as the window's field shows it) and stored_bullet: the count the password
// holds, which differs from the state's BULLET when that does not fit in the password.
TJson FabricationToJson(const TStateFabrication& fabrication,
                        TLanguage language = TLanguage::Japanese);
// The fabrication of a state record given as text (as `wwpass --json` prints one). A text that
// is no JSON object fabricates the empty state, so that a page's bad request still answers; a
// member StateFromJson refuses throws std::invalid_argument.
TJson FabricationOfStateTextToJson(std::string_view stateJson, const TRandom15& random,
                                   TLanguage language = TLanguage::Japanese);

}  // namespace ww
