#pragma once

#include "json/json.h"
#include "pipeline/fabrication_pipeline.h"

namespace ww {

// The members state, encryption, password, display, checksum, lines, findings, has_error, marks,
// fits, checksum_text (as the window's field shows it) and stored_bullet: the count the password
// holds, which differs from the state's BULLET when that does not fit in the password.
TJson FabricationToJson(const TStateFabrication& fabrication);

}  // namespace ww
