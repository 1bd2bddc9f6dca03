#include "json/password_text.h"

#include "codec/letters.h"
#include "entry/sjis.h"

namespace ww {

std::string DisplayText(std::string_view sjisPassword) {
  return SjisToUtf8(GroupPassword(sjisPassword.substr(0, PasswordTextBytes)));
}

std::string_view AnalysedLetters(std::string_view sjisPassword) {
  return sjisPassword.substr(0, PasswordTextBytes);
}

std::string PasswordText(std::string_view sjisPassword) {
  return SjisToUtf8(sjisPassword);
}

}  // namespace ww
