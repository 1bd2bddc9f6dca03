#include "cli/limit_option.h"

#include <algorithm>
#include <string>

namespace ww {

CLI::Option* AddLimitOption(CLI::App& command, int& limit, int defaultLimit, const char* record,
                            const char* records) {
  const std::string text =
      std::string("0 (every ") + record + ") or a positive count of " + records;
  const auto digitsOnly = [text](const std::string& value) {
    const bool digits = !value.empty() && std::all_of(value.begin(), value.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
    return digits ? std::string() : text;
  };
  return command
      .add_option("--limit", limit, std::string("List at most this many ") + records + " (0: all)")
      ->check(CLI::Validator(digitsOnly, "", "NonNegative"))
      ->default_val(defaultLimit);
}

}  // namespace ww
