/*
 * Converts through iconv in one call; ToSjis turns a failed conversion into an exception and
 * HasSjisForm into false.
 */
#include "support/sjis_oracle.h"

#include <iconv.h>
#include <optional>
#include <stdexcept>

namespace ww::test {
namespace {

std::optional<std::string> Convert(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("iconv cannot convert UTF-8 to CP932");
  }
  std::string in(utf8);
  // CP932 takes at most two bytes a character, so the room always suffices: a three-byte kana gets
  // 10 bytes and needs 2.
  std::string out(in.size() * 2 + 4, '\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // An unmappable character or broken UTF-8 fails the whole text; no partial result is returned.
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) {
    return std::nullopt;
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::string ToSjis(std::string_view utf8) {
  std::optional<std::string> sjis = Convert(utf8);
  if (!sjis) {
    throw std::runtime_error("text has no Shift_JIS form: " + std::string(utf8));
  }
  return *sjis;
}

bool HasSjisForm(std::string_view utf8) {
  return Convert(utf8).has_value();
}

}  // namespace ww::test
