#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace ww {

// A whole number given to an option of one of the lab's programs: all of the text, or none.
template <typename T>
std::optional<T> LabNumber(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace ww
