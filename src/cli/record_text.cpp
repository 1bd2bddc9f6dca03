/*
 * Builds the lines that show a password record to people, appending them to a string the caller
 * owns. The record head starts with the password line, whose value gains a romaji reading only
 * where the language calls for one; captions come from the word catalogue in the same language.
 */
#include "cli/record_text.h"

#include "cli/state_text.h"

namespace ww {

std::string ShownPassword(std::string_view sjisPassword, TLanguage language) {
  const std::string display = DisplayText(sjisPassword);
  return ShowsRomajiReading(language)
             ? Word("cli.password_reading", language,
                    {{"display", display}, {"romaji", RomajiText(sjisPassword)}})
             : display;
}

void AppendPasswordLine(std::string& out, std::string_view sjisPassword, TLanguage language) {
  out += CaptionedLine(Word("cli.password", language), ShownPassword(sjisPassword, language));
}

void AppendRecordHead(std::string& out, std::string_view sjisPassword, int encryption,
                      std::string_view checkSumText, TLanguage language) {
  AppendPasswordLine(out, sjisPassword, language);
  out += EncryptionLine(encryption, language);
  out += CaptionedLine(Word("field.checksum", language), checkSumText);
}

std::string ChangedMarkLine(const std::array<bool, PasswordLength>& changed) {
  std::string marks;
  for (int p = 1; p <= PasswordLength; ++p) {
    marks += changed[p - 1] ? "＾" : "　";
    // A further full-width space after letters 5 and 10 keeps the marks under their letters: a
    // change at letter 6 alone gives six spaces, then the mark.
    if (p == 5 || p == 10) {
      marks += "　";
    }
  }
  return marks;
}

void AppendFindingLines(std::string& out, const std::vector<TFinding>& findings, TLanguage language,
                        std::string_view indent) {
  for (const TFinding& finding : findings) {
    out += indent;
    out += FindingLine(finding, language);
    out += '\n';
  }
}

}  // namespace ww
