#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace ww {

// Members keep the order in which they are set, so records read in the documented order.
using TJson = nlohmann::ordered_json;

// One line of JSON Lines. Invalid UTF-8 in any string becomes U+FFFD, so the line is always
// valid UTF-8.
void AppendJsonLine(std::string& out, const TJson& value);

}  // namespace ww
