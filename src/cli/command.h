#pragma once

#include <cstdio>
#include <memory>

#include "rules/catalogue.h"

namespace CLI {
class App;
}

namespace ww {

inline constexpr int ExitClean = 0;          // no output carries an error line
inline constexpr int ExitErrorLine = 1;      // some output carries an error line
inline constexpr int ExitUsage = 2;          // the command line cannot be carried out
inline constexpr int ExitIoFailed = 3;       // the input could not be read or the output written
inline constexpr int ExitInterrupted = 130;  // stopped with Ctrl-C, as shells report SIGINT

// Where a command reads and writes, and the language it writes for people.
struct TCommandIo {
  std::FILE* In = nullptr;
  std::FILE* Out = nullptr;
  TLanguage Language = TLanguage::Japanese;
};

// One subcommand of wwpass: it declares its options, and runs once the command line is parsed.
class TCommand {
 public:
  virtual ~TCommand() = default;
  virtual void Configure(CLI::App& command) = 0;
  // Returns the exit status; throws TUsageError for arguments that parse but cannot be used.
  virtual int Run(const TCommandIo& io) = 0;
};

std::unique_ptr<TCommand> MakeAnalyzeCommand();
std::unique_ptr<TCommand> MakeExplainCommand();
std::unique_ptr<TCommand> MakeFabricateCommand();
std::unique_ptr<TCommand> MakeReadCommand();
std::unique_ptr<TCommand> MakeRepairCommand();
std::unique_ptr<TCommand> MakeSearchCommand();

}  // namespace ww
