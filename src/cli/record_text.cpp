#include "cli/record_text.h"

#include "cli/state_text.h"

namespace ww {

void AppendPasswordLine(std::string& out, std::string_view sjisPassword) {
  out += "パスワード: ";
  out += DisplayText(sjisPassword);
  out += '\n';
}

void AppendRecordHead(std::string& out, std::string_view sjisPassword, int encryption,
                      std::string_view checkSumText) {
  AppendPasswordLine(out, sjisPassword);
  out += EncryptionLine(encryption);
  out += "チェックサム: ";
  out += checkSumText;
  out += '\n';
}

void AppendLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
}

}  // namespace ww
