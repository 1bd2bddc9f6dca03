// wwpass: the analysis and fabrication of the window, for scripts and for many passwords.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/usage_error.h"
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
    {"repair", "Find the fitting passwords a few misreadings away", &ww::MakeRepairCommand},
    {"search", "Find the fitting passwords that match a pattern", &ww::MakeSearchCommand},
};

// CLI11 reports a mistyped subcommand only as a missing one; name the word instead.
std::string ParseFailureText(const CLI::App& app, const CLI::ParseError& error) {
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

int ReportFailure(const std::string& message, int status) {
  std::fprintf(stderr, "wwpass: %s\n", message.c_str());
  if (status == ww::ExitUsage) {
    std::fputs("Run 'wwpass --help' for more information.\n", stderr);
  }
  return status;
}

int RunWwpass(int argc, char** argv) {
  CLI::App app{"Analyses and fabricates the passwords of コナミワイワイワールド.", "wwpass"};
  app.set_version_flag("--version", std::string("wwpass ") + ww::build::VersionText);
  app.require_subcommand(1);
  app.footer(
      "Run 'wwpass SUBCOMMAND --help' for the options of each.\n"
      "Exit status: 0 when no output carries an error line, 1 when one does, 2 for a usage\n"
      "error, 3 when the input could not be read or the output written. When the reader of\n"
      "a pipe goes away (wwpass ... | head), wwpass ends at its next write by SIGPIPE, as\n"
      "other filters do (the shell shows 141); where SIGPIPE is ignored, the status is 3.");

  std::vector<std::pair<CLI::App*, std::unique_ptr<ww::TCommand>>> commands;
  for (const TCommandRow& row : Commands) {
    CLI::App* sub = app.add_subcommand(row.Name, row.Description);
    std::unique_ptr<ww::TCommand> command = row.Make();
    command->Configure(*sub);
    commands.emplace_back(sub, std::move(command));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    const int status = app.exit(e);
    std::cout.flush();
    return std::cout ? status : ReportFailure("the output could not be written", ww::ExitIoFailed);
  } catch (const CLI::ParseError& e) {
    return ReportFailure(ParseFailureText(app, e), ww::ExitUsage);
  }

  try {
    for (const auto& [sub, command] : commands) {
      if (sub->parsed()) {
        return command->Run({stdin, stdout});
      }
    }
  } catch (const ww::TUsageError& e) {
    return ReportFailure(e.what(), ww::ExitUsage);
  } catch (const std::exception& e) {
    return ReportFailure(e.what(), ww::ExitIoFailed);
  }
  return ww::ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // Only a failure outside every command (memory, the command table itself) gets here; it still
  // ends with one line and the status of a failure, never with an abort.
  try {
    return RunWwpass(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wwpass: %s\n", e.what());
  } catch (...) {
    std::fputs("wwpass: an unexpected failure\n", stderr);
  }
  return ww::ExitIoFailed;
}
