#pragma once

#include <vector>

#include "json/json.h"
#include "rules/finding.h"

namespace ww {

// The findings beside their lines: each one's rule name, level and values, the values named as
// the catalogue names them (a flag by its key, a parity as "odd" or "even").
TJson FindingsToJson(const std::vector<TFinding>& findings);

}  // namespace ww
