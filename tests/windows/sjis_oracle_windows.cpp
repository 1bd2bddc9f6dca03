// The tests' Shift_JIS oracle on Windows: Windows' own code page 932, a converter that the
// program's generated tables did not come from. It agrees with glibc's on the kana and the
// marks that the tests write; on the few characters where the two differ it refuses, as strict
// conversion does, rather than guess.
#include <optional>
#include <stdexcept>
#include <string>
#include <windows.h>

#include "support/sjis_oracle.h"

namespace ww::test {
namespace {

std::optional<std::string> Convert(std::string_view utf8) {
  if (utf8.empty()) {
    return std::string();
  }
  const int bytes = static_cast<int>(utf8.size());
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), bytes, nullptr, 0);
  if (units <= 0) {
    return std::nullopt;
  }
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), bytes, wide.data(), units);
  BOOL lost = FALSE;
  const int size = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0,
                                       nullptr, &lost);
  if (size <= 0 || lost != FALSE) {
    return std::nullopt;
  }
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), units, out.data(), size, nullptr,
                      &lost);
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
