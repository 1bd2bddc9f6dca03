#pragma once

#include <string>

#include "cli/json.h"
#include "pipeline/fabrication_pipeline.h"

namespace ww {

// For people, in the same layout as an analysis: the password as displayed, the encryption
// number, the checksum, the state and the lines. UTF-8, every line ending with a newline.
void AppendFabricationText(std::string& out, const TStateFabrication& fabrication);

// The members state, encryption, password, display, checksum, lines, has_error, marks.
TJson FabricationToJson(const TStateFabrication& fabrication);

}  // namespace ww
