#pragma once

#include <CLI/CLI.hpp>

namespace ww {

// --limit of the listing subcommands: 0 for every `record` or a positive count of `records`
// ("match", "matches"). Only decimal digits count: CLI11 reads an empty value as 0, and
// `--limit ''` from a script whose variable was empty must not list millions of lines.
CLI::Option* AddLimitOption(CLI::App& command, int& limit, int defaultLimit, const char* record,
                            const char* records);

}  // namespace ww
