// The WebAssembly build's C library has no CP932 converter; the generated tables stand in.
#include "entry/cp932_table.h"
#include "entry/sjis.h"

namespace ww {

std::string Utf8ToSjis(std::string_view utf8) {
  return Utf8ToSjisByTable(utf8);
}

std::string SjisToUtf8(std::string_view sjis) {
  return SjisToUtf8ByTable(sjis);
}

}  // namespace ww
