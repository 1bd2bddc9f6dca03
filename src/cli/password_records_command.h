#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {

// A command that analyses each password it reads (the arguments, else a line of standard input
// each) and writes one record of it, as text or as JSON Lines. It exits 1 when any password's
// analysis carries an error line.
class TPasswordRecordsCommand : public TCommand {
 public:
  void Configure(CLI::App& command) final;
  int Run(const TCommandIo& io) final;

 protected:
  // `passwordHelp` describes the PASSWORD arguments; `footer` ends the command's --help.
  TPasswordRecordsCommand(const char* passwordHelp, const char* footer);

  // Appends the record of one password to `text`: a line of JSON when `json`, else text in
  // `language`. `line` is the line of standard input the password was read from, 0 for an
  // argument.
  virtual void AppendRecord(std::string_view input, std::size_t line,
                            const TPasswordAnalysis& analysis, bool json, TLanguage language,
                            std::string& text) = 0;

 private:
  const char* passwordHelp_;
  const char* footer_;
  bool json_ = false;
  std::vector<std::string> passwords_;
  std::string encodingName_ = "auto";
  bool anyError_ = false;
  std::size_t records_ = 0;
};

}  // namespace ww
