/*
 * Splits the command line at the first "--": CLI11 parses the front part, then the words behind it
 * are added to the subcommand's positionals by hand. Required marks are lifted for the parse and
 * checked afterwards, when both parts have been counted. Refusals are thrown as CLI11's own error
 * types, so a caller catches them like those of the parse.
 */
#include "cli/option_end.h"

#include <algorithm>
#include <cstddef>

#include <CLI/CLI.hpp>

namespace ww {
namespace {

void Parse(CLI::App& app, std::vector<std::string> arguments) {
  std::reverse(arguments.begin(), arguments.end());  // CLI11 takes them from the back
  app.parse(arguments);
}

}  // namespace

std::string NotExpectedText(const std::vector<std::string>& words) {
  std::string text = words.size() > 1 ? "The following arguments were not expected:"
                                      : "The following argument was not expected:";
  for (const std::string& word : words) {
    text += " " + word;
  }
  return text;
}

void ParseWithOptionEnd(CLI::App& app, std::vector<std::string> arguments) {
  const auto end = std::find(arguments.begin(), arguments.end(), "--");
  // The subcommand is the first word before "--" that names one.
  const std::vector<CLI::App*> commands = app.get_subcommands({});
  CLI::App* command = nullptr;
  for (auto word = arguments.begin(); word != end && command == nullptr; ++word) {
    const auto named = std::find_if(commands.begin(), commands.end(),
                                    [&](const CLI::App* c) { return c->get_name() == *word; });
    command = named != commands.end() ? *named : nullptr;
  }
  if (end == arguments.end() || command == nullptr) {
    Parse(app, std::move(arguments));
    return;
  }
  std::vector<std::string> words(end + 1, arguments.end());
  // The words are copied out first, since erasing invalidates `end`: "read a -- -h" leaves "read
  // a" to parse and "-h" in `words`.
  arguments.erase(end, arguments.end());
  const std::vector<CLI::Option*> positionals =
      command->get_options([](const CLI::Option* option) { return option->get_positional(); });
  // A required positional may come after "--" alone; it is asked for once the words are in.
  std::vector<CLI::Option*> required;
  for (CLI::Option* option : positionals) {
    if (option->get_required()) {
      required.push_back(option);
      option->required(false);
    }
  }
  Parse(app, std::move(arguments));
  std::size_t next = 0;
  for (CLI::Option* option : positionals) {
    const std::size_t before = next;
    // count() includes values given before "--", so a positional that is already full takes
    // nothing here.
    while (next < words.size() &&
           option->count() < static_cast<std::size_t>(option->get_items_expected_max())) {
      option->add_result(words[next++]);
    }
    if (next > before) {
      // The parse has already run its callbacks; without another run the added words would not
      // reach the bound variable.
      option->run_callback();
    }
  }
  for (CLI::Option* option : required) {
    option->required();
    if (option->count() == 0) {
      throw CLI::RequiredError(option->get_name());
    }
  }
  // `next` stops at the first word that found no room.
  if (next < words.size()) {
    throw CLI::ExtrasError(NotExpectedText(std::vector<std::string>(
                               words.begin() + static_cast<std::ptrdiff_t>(next), words.end())),
                           CLI::ExitCodes::ExtrasError);
  }
}

}  // namespace ww
