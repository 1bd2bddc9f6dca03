#include "json/json.h"

namespace ww {

void AppendJsonLine(std::string& out, const TJson& value) {
  out += value.dump(-1, ' ', false, TJson::error_handler_t::replace);
  out += '\n';
}

}  // namespace ww
