#pragma once

// The records of `wwpass --json`, one JSON value a line. Parsing rejects invalid UTF-8, so
// every parsed line was valid.

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ww::test {

inline std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

}  // namespace ww::test
