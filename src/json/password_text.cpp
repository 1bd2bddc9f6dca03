#include "json/password_text.h"

#include "codec/letters.h"
#include "entry/romaji.h"
#include "entry/sjis.h"

namespace ww {
namespace {

constexpr std::string_view GroupSpace = "\x81\x40";  // the ideographic space between groups

}  // namespace

std::string DisplayText(std::string_view sjisPassword) {
  std::string grouped = GroupPassword(sjisPassword.substr(0, PasswordTextBytes));
  // A short text's groups would end in the spaces that hold the place of its missing letters:
  // in a field, the player's next letter would come after them.
  while (grouped.ends_with(GroupSpace)) {
    grouped.resize(grouped.size() - GroupSpace.size());
  }
  return SjisToUtf8(grouped);
}

std::string RomajiText(std::string_view sjisPassword) {
  return RomajiReading(DisplayText(sjisPassword));
}

std::string_view AnalysedLetters(std::string_view sjisPassword) {
  return sjisPassword.substr(0, PasswordTextBytes);
}

std::string PasswordText(std::string_view sjisPassword) {
  return SjisToUtf8(sjisPassword);
}

}  // namespace ww
