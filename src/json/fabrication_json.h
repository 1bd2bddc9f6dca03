#pragma once

#include <string_view>

#include "codec/fabrication.h"
#include "json/json.h"
#include "pipeline/fabrication_pipeline.h"

namespace ww {

// The members state, encryption, password, display, checksum, lines, findings, has_error, marks,
// fits, checksum_text (as the window's field shows it) and stored_bullet: the count the password
// holds, which differs from the state's BULLET when that does not fit in the password.
TJson FabricationToJson(const TStateFabrication& fabrication);
// The fabrication of a state record given as text (as `wwpass --json` prints one). A text that
// is no JSON object fabricates the empty state, so that a page's bad request still answers; a
// member StateFromJson refuses throws std::invalid_argument.
TJson FabricationOfStateTextToJson(std::string_view stateJson, const TRandom15& random);

}  // namespace ww
