#pragma once

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

namespace ww {

// A validator for an option that takes a whole number from `min` to `max`, written in decimal
// digits (a minus sign only where `min` is negative). Anything else, an empty value included
// (a script's unset variable), is refused with `expected` ("0 to 4"), so that no conversion
// message of the parsing library ever reaches the user.
CLI::Validator IntegerBetween(std::int64_t min, std::int64_t max, const std::string& expected);

}  // namespace ww
