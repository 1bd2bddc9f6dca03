#pragma once

#include <string_view>

namespace ww::catalogue {

// One text in both languages. A "{name}" in it is filled by the caller with a value of that
// name, as the findings' templates are.
struct TWordTexts {
  std::string_view Key;
  std::string_view Japanese;
  std::string_view English;
};

}  // namespace ww::catalogue
