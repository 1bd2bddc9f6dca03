#pragma once

#include <string>

#include "pipeline/fabrication_pipeline.h"
#include "rules/catalogue.h"

namespace ww {

// For people, in the same layout as an analysis: the password as displayed, the encryption
// number, the checksum, the state and the findings' lines. UTF-8 in `language`, every line
// ending with a newline.
void AppendFabricationText(std::string& out, const TStateFabrication& fabrication,
                           TLanguage language = TLanguage::Japanese);

}  // namespace ww
