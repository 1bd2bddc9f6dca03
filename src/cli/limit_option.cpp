/*
 * Adds the --limit option to a listing command, with its range check, its default and messages
 * that use the command's own word for a record.
 */
#include "cli/limit_option.h"

#include <limits>
#include <string>

#include "cli/integer_option.h"

namespace ww {

CLI::Option* AddLimitOption(CLI::App& command, int& limit, int defaultLimit, const char* record,
                            const char* records) {
  // With "match" and "matches" this reads "0 (every match) or a positive count of matches up to
  // 2147483647".
  const std::string expected = std::string("0 (every ") + record + ") or a positive count of " +
                               records + " up to " +
                               std::to_string(std::numeric_limits<int>::max());
  return command
      .add_option("--limit", limit, std::string("List at most this many ") + records + " (0: all)")
      ->check(IntegerBetween(0, std::numeric_limits<int>::max(), expected))
      ->type_name("N")
      ->default_val(defaultLimit);
}

}  // namespace ww
