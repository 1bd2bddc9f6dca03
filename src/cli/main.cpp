// wwpass: the analysis and fabrication of the window, for scripts and for many passwords.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/language_option.h"
#include "cli/option_end.h"
#include "cli/usage_error.h"
#include "cli/wwpass_main.h"
#include "ww_version.h"

namespace {

struct TCommandRow {
  const char* Name;
  const char* Description;
  std::unique_ptr<ww::TCommand> (*Make)();
};

// One row per subcommand; a new subcommand is a new row and its own command_*.cpp.
constexpr TCommandRow Commands[] = {
    {"analyze", "Analyse passwords as \"↓解析\" does", &ww::MakeAnalyzeCommand},
    {"explain", "Show which state each letter of a password carries", &ww::MakeExplainCommand},
    {"fabricate", "Make a password from a state as \"↑捏造\" does", &ww::MakeFabricateCommand},
    {"read", "Read the password on a screenshot or photo of the screen", &ww::MakeReadCommand},
    {"repair", "Find the fitting passwords a few misreadings away", &ww::MakeRepairCommand},
    {"search", "Find the fitting passwords that match a pattern", &ww::MakeSearchCommand},
};

// CLI11 reports a mistyped subcommand only as a missing one; name the word instead.
std::string ParseFailureText(const CLI::App& app, const CLI::ParseError& error) {
  // CLI11 says "--seed: At Most 1 required but received 2" of an option given twice, and
  // "--seed: 1 required N missing" of one without its value.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    const std::string what = error.what();
    const std::string name = what.substr(0, what.find(':'));
    if (what.find(": At Most ") != std::string::npos) {
      return name + " was given more than once; give it once";
    }
    if (what.find(" missing") != std::string::npos) {
      return name + " needs a value";
    }
  }
  // CLI11 (2.1) lists the words it did not expect last first.
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr && !app.get_subcommands().empty()) {
    if (const std::vector<std::string> extras = app.remaining(true); !extras.empty()) {
      return ww::NotExpectedText(extras);
    }
  }
  const std::vector<std::string> unused = app.remaining();
  if (!app.get_subcommands().empty() || unused.empty()) {
    return error.what();
  }
  std::string names;
  for (const TCommandRow& row : Commands) {
    names += std::string(names.empty() ? "" : ", ") + row.Name;
  }
  return "unknown subcommand '" + unused.front() + "'; the subcommands are " + names;
}

// `subcommand` names the subcommand whose help a usage error points at; empty for wwpass's own.
int ReportFailure(const std::string& message, int status, const std::string& subcommand = {}) {
  std::fprintf(stderr, "wwpass: %s\n", message.c_str());
  if (status == ww::ExitUsage) {
    const std::string help =
        subcommand.empty() ? "wwpass --help" : "wwpass " + subcommand + " --help";
    std::fprintf(stderr, "Run '%s' for more information.\n", help.c_str());
  }
  return status;
}

std::string ParsedSubcommand(const CLI::App& app) {
  const auto parsed = app.get_subcommands();
  return parsed.empty() ? std::string() : parsed.front()->get_name();
}

// "wwpass help" and "wwpass help SUBCOMMAND" show the same help as --help does.
std::vector<std::string> ArgumentsWithHelpRead(std::vector<std::string> arguments) {
  if (arguments.empty() || arguments.front() != "help") {
    return arguments;
  }
  arguments.erase(arguments.begin());
  if (arguments.size() > 1) {
    arguments.resize(1);
  }
  // A word that names no subcommand is left alone, so that it is refused as one.
  const bool known = arguments.empty() ||
                     std::any_of(std::begin(Commands), std::end(Commands),
                                 [&](const TCommandRow& row) { return arguments[0] == row.Name; });
  if (known) {
    arguments.emplace_back("--help");
  }
  return arguments;
}

int RunWwpass(const std::vector<std::string>& arguments) {
  CLI::App app{"Analyses and fabricates the passwords of コナミワイワイワールド.", "wwpass"};
  app.set_version_flag("--version", std::string("wwpass ") + ww::build::VersionText);
  app.require_subcommand(1);
  app.footer(
      "Run 'wwpass SUBCOMMAND --help' (or 'wwpass help SUBCOMMAND') for the options of each.\n"
      "--lang ja|en, before or after the subcommand, chooses the language of the text\n"
      "output; without it, the first of LC_ALL, LC_MESSAGES and LANG that is set chooses:\n"
      "English for en*, else Japanese.\n"
      "Exit status: 0 when no output carries an error line, 1 when one does, 2 for a usage\n"
      "error, 3 when the input could not be read or the output written. When the reader of\n"
      "a pipe goes away (wwpass ... | head), wwpass ends at its next write by SIGPIPE, as\n"
      "other filters do (the shell shows 141); where SIGPIPE is ignored, the status is 3.");

  // --lang may come before the subcommand or after it.
  ww::TLanguage language = ww::LanguageOfEnvironment();
  ww::AddLanguageOption(app, language);
  std::vector<std::pair<CLI::App*, std::unique_ptr<ww::TCommand>>> commands;
  for (const TCommandRow& row : Commands) {
    CLI::App* sub = app.add_subcommand(row.Name, row.Description);
    std::unique_ptr<ww::TCommand> command = row.Make();
    command->Configure(*sub);
    ww::AddLanguageOption(*sub, language);
    commands.emplace_back(sub, std::move(command));
  }

  try {
    ww::ParseWithOptionEnd(app, ArgumentsWithHelpRead(arguments));
  } catch (const CLI::Success& e) {
    const int status = app.exit(e);
    std::cout.flush();
    return std::cout ? status : ReportFailure("the output could not be written", ww::ExitIoFailed);
  } catch (const CLI::ParseError& e) {
    return ReportFailure(ParseFailureText(app, e), ww::ExitUsage, ParsedSubcommand(app));
  }

  try {
    for (const auto& [sub, command] : commands) {
      if (sub->parsed()) {
        return command->Run({stdin, stdout, language});
      }
    }
  } catch (const ww::TUsageError& e) {
    return ReportFailure(e.what(), ww::ExitUsage, ParsedSubcommand(app));
  } catch (const std::exception& e) {
    return ReportFailure(e.what(), ww::ExitIoFailed);
  }
  return ww::ExitUsage;
}

}  // namespace

int ww::WwpassMain(const std::vector<std::string>& arguments) {
  // Only a failure outside every command (memory, the command table itself) gets here; it still
  // ends with one line and the status of a failure, never with an abort.
  try {
    return RunWwpass(arguments);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wwpass: %s\n", e.what());
  } catch (...) {
    std::fputs("wwpass: an unexpected failure\n", stderr);
  }
  return ww::ExitIoFailed;
}
