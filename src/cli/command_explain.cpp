/*
 * Gives the explain subcommand its help text and the shape of its records, on the same base class
 * as analyze. An analysis that arrives is first turned into a JSON record, whichever output was
 * asked for. That record is then written as it is or put into words, so both outputs rest on one
 * explanation.
 */
#include <memory>
#include <string>
#include <string_view>

#include "cli/explain_words.h"
#include "cli/password_records_command.h"
#include "json/explain_json.h"
#include "json/json.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {
namespace {

constexpr const char* InputPolicy = R"(
Shows, for each of the 14 letters, what its five bits carry (a box of the state, or a
place of the bullet count, of the held-key count or of a checksum copy) and each bit's
value under the encryption the analysis finds (1 where the bit differs from that
encryption's reference password), in the words of --lang; then the letters that carry
the bullet count, the held-key count and the checksum copies, and, when the copies agree
under no encryption, the letters to read again.
Passwords are read as analyze reads them: from the arguments, or one a line from
standard input (see wwpass analyze --help). With --json, each record also carries the
analysis's state, lines, findings, has_error, fits and marks.

Examples:
  wwpass explain ツソアタイツアヤアタエツツソ
  wwpass explain --json - < passwords.txt

Exit status: 0 when no output carries an error line, 1 when one does,
2 for a usage error, 3 when the input could not be read or the output written.)";

class TExplainCommand final : public TPasswordRecordsCommand {
 public:
  TExplainCommand()
      : TPasswordRecordsCommand(
            "Passwords to explain, in hiragana or katakana of either width, "
            "with or without spaces",
            InputPolicy) {}

 private:
  void AppendRecord(std::string_view input, std::size_t line, const TPasswordAnalysis& analysis,
                    bool json, TLanguage language, std::string& text) override {
    // Built before the output form is looked at: the text branch reads its facts from this record
    // and not from the analysis. A change to the record's members therefore reaches
    // AppendExplainWords as well as the JSON output.
    const TJson record = ExplainToJson(input, analysis, line, language);
    if (json) {
      AppendJsonLine(text, record);
    } else {
      // The language is needed twice, once for the words inside the record and once for those set
      // around them.
      AppendExplainWords(text, record, language);
    }
  }
};

}  // namespace

std::unique_ptr<TCommand> MakeExplainCommand() {
  return std::make_unique<TExplainCommand>();
}

}  // namespace ww
