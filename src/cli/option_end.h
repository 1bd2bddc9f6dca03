#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace ww {

// Parses the command line (in the order given) as `app.parse` does, except that after "--"
// nothing is an option: every word after it goes to the positionals of the subcommand named
// before it, in their order, after the ones given before it. CLI11 (2.1) ends a subcommand at
// "--" once its positionals hold their least count and hands what follows to wwpass itself,
// which would take "-h" there for its own help; so those words are kept from it and handed to
// the positionals once it has parsed the rest. A word that no positional takes is refused as
// not expected; a required positional that neither part gives is refused as missing.
void ParseWithOptionEnd(CLI::App& app, std::vector<std::string> arguments);

// "The following argument was not expected: a" or "… arguments were not expected: a b".
std::string NotExpectedText(const std::vector<std::string>& words);

}  // namespace ww
