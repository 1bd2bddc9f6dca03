#include "entry/password_field.h"

#include "entry/normalize_password.h"
#include "entry/romaji.h"
#include "entry/sjis.h"
#include "entry/utf8_character.h"

namespace ww {

std::string_view PasswordFieldContent(std::string_view sjis) {
  std::size_t end = 0;
  while (end < sjis.size()) {
    const std::size_t width = IsSjisLeadByte(static_cast<unsigned char>(sjis[end])) ? 2 : 1;
    if (end + width > PasswordFieldBytes || end + width > sjis.size()) {
      break;
    }
    end += width;
  }
  return sjis.substr(0, end);
}

std::string_view FitPasswordField(std::string_view utf8) {
  std::size_t end = 0;
  std::size_t bytes = 0;
  while (end < utf8.size()) {
    const std::size_t length = ReadUtf8Character(utf8.substr(end)).Length;
    bytes += Utf8ToSjis(utf8.substr(end, length)).size();
    if (bytes > PasswordFieldBytes) {
      break;
    }
    end += length;
  }
  return utf8.substr(0, end);
}

std::string FoldPasswordInput(std::string_view utf8) {
  const std::string sjis = Utf8ToSjis(ReadRomaji(utf8));
  return NormalizePassword(PasswordFieldContent(sjis));
}

}  // namespace ww
