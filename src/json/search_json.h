#pragma once

#include <string>

#include "codec/password_data.h"
#include "finder/search.h"
#include "json/json.h"
#include "rules/catalogue.h"
#include "rules/consistency.h"

namespace ww {

// One match with what it decodes to and the checks of that state.
struct TSearchMatchRecord {
  std::string Password;  // Shift_JIS
  int Encryption = 0;
  TPasswordData State;
  TConsistencyReport Report;
};

TSearchMatchRecord SearchMatchRecord(const TSearchMatch& match);

// The members password, display, encryption, state, lines, findings, has_error, fits.
TJson SearchMatchToJson(const TSearchMatchRecord& record, TLanguage language = TLanguage::Japanese);

}  // namespace ww
