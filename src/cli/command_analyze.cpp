#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/analysis_output.h"
#include "cli/command.h"
#include "cli/output_buffer.h"
#include "cli/password_input.h"
#include "entry/password_field.h"
#include "json/analysis_json.h"
#include "json/json.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {
namespace {

constexpr const char* InputPolicy = R"(
Without PASSWORD arguments every line of standard input is one password; an empty
line is analysed too (and reported as too short). A CR before the LF is dropped.
Each password is taken as the password field would hold it: converted to Shift_JIS
(bytes that are not UTF-8 and characters without a Shift_JIS form become "？") and
cut to its first 64 bytes of whole characters; the rest is ignored. Only the first
4096 bytes of a line are read at all; with --json, "input" shows what was kept.

Exit status: 0 when no output carries an error line, 1 when one does, 2 for a
usage error, 3 when the input could not be read or the output written.)";

class TAnalyzeCommand final : public TCommand {
 public:
  void Configure(CLI::App& command) override {
    command.add_flag("--json", json_, "Print one JSON object per password (JSON Lines)");
    command.add_option("PASSWORD", passwords_,
                       "Passwords to analyse, in hiragana or katakana of either width, with or "
                       "without spaces");
    command.footer(InputPolicy);
  }

  int Run(const TCommandIo& io) override {
    TOutputBuffer out(io.Out);
    const bool inputRead = ForEachPasswordInput(
        passwords_, io.In, out, [&](std::string_view password) { Analyze(password, out); });
    // What was read before a read error is still written.
    out.Finish();
    if (!inputRead) {
      throw std::runtime_error("standard input could not be read");
    }
    return anyError_ ? ExitErrorLine : ExitClean;
  }

 private:
  void Analyze(std::string_view input, TOutputBuffer& out) {
    const TPasswordAnalysis analysis = AnalyzePassword(FoldPasswordInput(input));
    anyError_ = anyError_ || analysis.Report.HasError;
    if (json_) {
      AppendJsonLine(out.Text(), jsonWriter_.Record(input, analysis));
    } else {
      // A blank line between records keeps them apart for people.
      out.Text() += records_ > 0 ? "\n" : "";
      AppendAnalysisText(out.Text(), analysis);
    }
    ++records_;
    out.Commit();
  }

  bool json_ = false;
  TAnalysisJsonWriter jsonWriter_;
  std::vector<std::string> passwords_;
  bool anyError_ = false;
  std::size_t records_ = 0;
};

}  // namespace

std::unique_ptr<TCommand> MakeAnalyzeCommand() {
  return std::make_unique<TAnalyzeCommand>();
}

}  // namespace ww
