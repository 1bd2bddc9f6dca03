#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/explain_output.h"
#include "cli/output_buffer.h"
#include "cli/password_input.h"
#include "entry/password_field.h"
#include "json/explain_json.h"
#include "json/json.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {
namespace {

constexpr const char* InputPolicy = R"(
Shows, for each of the 14 letters, what its five bits carry (a field of the state, a bit
of the bullet count, of the held-key count or of a checksum copy) and, under the
encryption the analysis finds, which bits differ from its reference password (marked *);
then the letters that carry the bullet count, the held-key count and the checksum copies,
and, when the copies agree under no encryption, the letters to read again.
Passwords are read as analyze reads them: from the arguments, or one a line from
standard input.

Exit status: 0 when no output carries an error line, 1 when one does, 2 for a
usage error, 3 when the input could not be read or the output written.)";

class TExplainCommand final : public TCommand {
 public:
  void Configure(CLI::App& command) override {
    command.add_flag("--json", json_, "Print one JSON object per password (JSON Lines)");
    command.add_option("PASSWORD", passwords_,
                       "Passwords to explain, in hiragana or katakana of either width, with or "
                       "without spaces");
    command.footer(InputPolicy);
  }

  int Run(const TCommandIo& io) override {
    TOutputBuffer out(io.Out);
    const bool inputRead = ForEachPasswordInput(
        passwords_, io.In, out, [&](std::string_view password) { Explain(password, out); });
    // What was read before a read error is still written.
    out.Finish();
    if (!inputRead) {
      throw std::runtime_error("standard input could not be read");
    }
    return anyError_ ? ExitErrorLine : ExitClean;
  }

 private:
  void Explain(std::string_view input, TOutputBuffer& out) {
    const TPasswordAnalysis analysis = AnalyzePassword(FoldPasswordInput(input));
    anyError_ = anyError_ || analysis.Report.HasError;
    const TJson record = ExplainToJson(input, analysis);
    if (json_) {
      AppendJsonLine(out.Text(), record);
    } else {
      out.Text() += records_ > 0 ? "\n" : "";
      AppendExplainText(out.Text(), record);
    }
    ++records_;
    out.Commit();
  }

  bool json_ = false;
  std::vector<std::string> passwords_;
  bool anyError_ = false;
  std::size_t records_ = 0;
};

}  // namespace

std::unique_ptr<TCommand> MakeExplainCommand() {
  return std::make_unique<TExplainCommand>();
}

}  // namespace ww
