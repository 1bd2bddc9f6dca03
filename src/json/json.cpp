/*
 * Serializes records without indentation, replacing invalid UTF-8 where a strict dump would throw.
 */
#include "json/json.h"

namespace ww {

std::string JsonText(const TJson& value) {
  return value.dump(-1, ' ', false, TJson::error_handler_t::replace);
}

void AppendJsonLine(std::string& out, const TJson& value) {
  out += JsonText(value);
  out += '\n';
}

}  // namespace ww
