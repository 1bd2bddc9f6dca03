#include "json/password_text.h"

#include "codec/letters.h"
#include "entry/romaji.h"
#include "entry/sjis.h"

namespace ww {

std::string DisplayText(std::string_view sjisPassword) {
  return SjisToUtf8(GroupPassword(sjisPassword.substr(0, PasswordTextBytes)));
}

std::string RomajiText(std::string_view sjisPassword) {
  std::string reading = RomajiReading(DisplayText(sjisPassword));
  // A short text's groups end in the spaces that hold the place of its missing letters.
  reading.erase(reading.find_last_not_of(' ') + 1);
  return reading;
}

std::string_view AnalysedLetters(std::string_view sjisPassword) {
  return sjisPassword.substr(0, PasswordTextBytes);
}

std::string PasswordText(std::string_view sjisPassword) {
  return SjisToUtf8(sjisPassword);
}

}  // namespace ww
