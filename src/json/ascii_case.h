#pragma once

#include <algorithm>
#include <string_view>

namespace ww {

// Settings keys are ASCII; comparing them must not depend on the locale.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace ww
