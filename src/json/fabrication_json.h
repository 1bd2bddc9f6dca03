#pragma once

#include "json/json.h"
#include "pipeline/fabrication_pipeline.h"

namespace ww {

// The members state, encryption, password, display, checksum, lines, has_error, marks.
TJson FabricationToJson(const TStateFabrication& fabrication);

}  // namespace ww
