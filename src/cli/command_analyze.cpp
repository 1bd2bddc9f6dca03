/*
 * Supplies the wording and the output format of the analysing subcommand, while the base class
 * does the rest of the work. The constructor passes the argument help and the footer up to that
 * base, which then calls back into AppendRecord with a password already analysed. The override
 * picks JSON or text for people and appends the result to the string it was handed. The class adds
 * no fields of its own, so a record depends on nothing but the arguments of that call.
 */
#include <memory>
#include <string>
#include <string_view>

#include "cli/analysis_output.h"
#include "cli/password_records_command.h"
#include "json/analysis_json.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {
namespace {

// The raw string starts with the line break after its opening parenthesis, so the help shows an
// empty line before this text.
constexpr const char* InputPolicy = R"(
Without PASSWORD arguments, and for a PASSWORD of "-", every line of standard input is
one password. A byte order mark at its start says its encoding (UTF-8, UTF-16LE or
UTF-16BE); without one each line is read as UTF-8, else as Shift_JIS (the encoding of
the window's files), or as --encoding says. A line that cannot be read so is said on
standard error. Blank lines and lines starting with "#" are skipped; of a line of the
notebook's export (password, tab, label, tab, time) the password is read. A CR before
the LF is dropped. Each password is taken as the password field would hold it: romaji
read as kana (a consonant at its end, still waiting for its vowel, is no letter),
spaces, tabs, hyphens, slashes, dots and commas keeping letters apart, converted to
Shift_JIS (characters without a Shift_JIS form become "？") and cut to its first
64 bytes of whole characters; what was not read is said on standard error. Only its
first 14 letters are analysed; more are said on standard error and, with --json, kept
in "left_over". Only the first 4096 bytes of a line are read at all. With --json,
"input" shows what was kept and "line" the line of standard input it came from.

Examples:
  wwpass analyze 'えみあもえ ちすねいめ あとちつ'
  wwpass analyze --json - < passwords.txt | jq -r 'select(.fits) | .password'

Exit status: 0 when no output carries an error line, 1 when one does,
2 for a usage error, 3 when the input could not be read or the output written.)";

class TAnalyzeCommand final : public TPasswordRecordsCommand {
 public:
  TAnalyzeCommand()
      : TPasswordRecordsCommand(
            "Passwords to analyse, in hiragana or katakana of either width, "
            "with or without spaces",
            InputPolicy) {}

 private:
  // Private because it is reached through the base class's virtual call. It appends to `text` and
  // clears nothing.
  void AppendRecord(std::string_view input, std::size_t line, const TPasswordAnalysis& analysis,
                    bool json, TLanguage language, std::string& text) override {
    // Only the JSON form carries the input and its line number; the text form is made from the
    // analysis alone.
    if (json) {
      AppendAnalysisJsonLine(text, input, analysis, line, language);
    } else {
      AppendAnalysisText(text, analysis, language);
    }
  }
};

}  // namespace

std::unique_ptr<TCommand> MakeAnalyzeCommand() {
  return std::make_unique<TAnalyzeCommand>();
}

}  // namespace ww
