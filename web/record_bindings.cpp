// The core's answers the page is built with (web/core_records.cjs), from a module of their own
// that the page never ships: the catalogue's words only the page's scripts show then stay out
// of the core a player downloads. Each call is one line into src/json, as in bindings.cpp.
#include <emscripten/emscripten.h>

#include "answer.h"
#include "json/catalogue_json.h"
#include "json/explain_json.h"
#include "json/flag_table_json.h"
#include "json/form_limits_json.h"

using ww::web::Answer;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ww_flagTable() {
  return Answer(ww::FlagTableToJson());
}
EMSCRIPTEN_KEEPALIVE const char* ww_formLimits() {
  return Answer(ww::FormLimitsToJson());
}
EMSCRIPTEN_KEEPALIVE const char* ww_catalogue() {
  return Answer(ww::CatalogueToJson());
}
EMSCRIPTEN_KEEPALIVE const char* ww_carriers() {
  return Answer(ww::CarriersToJson());
}

}  // extern "C"
