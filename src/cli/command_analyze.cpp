#include <memory>
#include <string>
#include <string_view>

#include "cli/analysis_output.h"
#include "cli/password_records_command.h"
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

class TAnalyzeCommand final : public TPasswordRecordsCommand {
 public:
  TAnalyzeCommand()
      : TPasswordRecordsCommand(
            "Passwords to analyse, in hiragana or katakana of either width, "
            "with or without spaces",
            InputPolicy) {}

 private:
  void AppendRecord(std::string_view input, std::size_t line, const TPasswordAnalysis& analysis,
                    bool json, std::string& text) override {
    if (json) {
      AppendJsonLine(text, jsonWriter_.Record(input, analysis, line));
    } else {
      AppendAnalysisText(text, analysis);
    }
  }

  TAnalysisJsonWriter jsonWriter_;
};

}  // namespace

std::unique_ptr<TCommand> MakeAnalyzeCommand() {
  return std::make_unique<TAnalyzeCommand>();
}

}  // namespace ww
