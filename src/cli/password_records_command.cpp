#include "cli/password_records_command.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/output_buffer.h"
#include "cli/password_input.h"
#include "cli/quoted_argument.h"
#include "entry/password_field.h"
#include "json/password_text.h"
#include "json/typed_text_json.h"

namespace ww {
namespace {

// Where a password came from, as a warning names it.
std::string WhereFrom(const TPasswordInput& input) {
  return input.Line > 0 ? "line " + std::to_string(input.Line) : QuotedArgument(input.Text);
}

// Only 14 letters are analysed; more is most often two passwords on one line or a letter read
// twice, which the record alone would not show.
void WarnOfLeftOverLetters(const TPasswordInput& input, const TPasswordAnalysis& analysis) {
  const std::size_t extra = analysis.Password.size() - AnalysedLetters(analysis.Password).size();
  if (extra == 0) {
    return;
  }
  const std::size_t letters = extra / 2;  // a letter is two bytes of Shift_JIS
  std::fprintf(stderr, "wwpass: %s: %zu %s after the 14th %s left out of the analysis\n",
               WhereFrom(input).c_str(), letters, letters == 1 ? "letter" : "letters",
               letters == 1 ? "was" : "were");
}

// Romaji that ends before its vowel, and text beyond what the field holds, are not read: a
// record that lacks them would not say why.
void WarnOfUnreadText(const TPasswordInput& input, const TTypedReading& reading) {
  for (const std::string& note : TypedTextNotes(reading, TLanguage::English)) {
    std::fprintf(stderr, "wwpass: %s: %s\n", WhereFrom(input).c_str(), note.c_str());
  }
}

}  // namespace

TPasswordRecordsCommand::TPasswordRecordsCommand(const char* passwordHelp, const char* footer)
    : passwordHelp_(passwordHelp), footer_(footer) {}

void TPasswordRecordsCommand::Configure(CLI::App& command) {
  command.add_flag("--json", json_, "Print one JSON object per password (JSON Lines)");
  command.add_option("PASSWORD", passwords_, passwordHelp_);
  command
      .add_option("--encoding", encodingName_,
                  "How standard input is encoded when it has no byte order mark: auto "
                  "(UTF-8, else Shift_JIS), utf-8, shift_jis, utf-16le or utf-16be")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](const std::string& name) {
            return ParseTextEncoding(name) ? std::string()
                                           : "'" + name +
                                                 "' is not auto, utf-8, shift_jis (sjis, cp932), "
                                                 "utf-16le or utf-16be";
          },
          "", "Encoding"));
  command.footer(footer_);
}

int TPasswordRecordsCommand::Run(const TCommandIo& io) {
  TOutputBuffer out(io.Out);
  const TTextEncoding encoding = ParseTextEncoding(encodingName_).value_or(TTextEncoding::Auto);
  const int readError =
      ForEachPasswordInput(passwords_, io.In, encoding, out, [&](const TPasswordInput& input) {
        const TTypedReading reading = ReadFieldText(input.Text);
        const TPasswordAnalysis analysis = AnalyzePassword(reading.Letters);
        WarnOfUnreadText(input, reading);
        WarnOfLeftOverLetters(input, analysis);
        anyError_ = anyError_ || analysis.Report.HasError;
        // A blank line between text records keeps them apart for people.
        out.Text() += !json_ && records_ > 0 ? "\n" : "";
        AppendRecord(input.Text, input.Line, analysis, json_, io.Language, out.Text());
        ++records_;
        out.Commit();
      });
  // What was read before a read error is still written.
  out.Finish();
  if (readError != 0) {
    throw std::runtime_error(std::string("standard input could not be read: ") +
                             std::strerror(readError));
  }
  return anyError_ ? ExitErrorLine : ExitClean;
}

}  // namespace ww
