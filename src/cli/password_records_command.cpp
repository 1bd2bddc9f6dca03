#include "cli/password_records_command.h"

#include <stdexcept>

#include <CLI/CLI.hpp>

#include "cli/output_buffer.h"
#include "cli/password_input.h"
#include "entry/password_field.h"

namespace ww {

TPasswordRecordsCommand::TPasswordRecordsCommand(const char* passwordHelp, const char* footer)
    : passwordHelp_(passwordHelp), footer_(footer) {}

void TPasswordRecordsCommand::Configure(CLI::App& command) {
  command.add_flag("--json", json_, "Print one JSON object per password (JSON Lines)");
  command.add_option("PASSWORD", passwords_, passwordHelp_);
  command.footer(footer_);
}

int TPasswordRecordsCommand::Run(const TCommandIo& io) {
  TOutputBuffer out(io.Out);
  const bool inputRead = ForEachPasswordInput(passwords_, io.In, out, [&](std::string_view input) {
    const TPasswordAnalysis analysis = AnalyzePassword(FoldPasswordInput(input));
    anyError_ = anyError_ || analysis.Report.HasError;
    // A blank line between text records keeps them apart for people.
    out.Text() += !json_ && records_ > 0 ? "\n" : "";
    AppendRecord(input, analysis, json_, out.Text());
    ++records_;
    out.Commit();
  });
  // What was read before a read error is still written.
  out.Finish();
  if (!inputRead) {
    throw std::runtime_error("standard input could not be read");
  }
  return anyError_ ? ExitErrorLine : ExitClean;
}

}  // namespace ww
