#include "entry/password_field.h"

#include "entry/normalize_password.h"
#include "entry/sjis.h"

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

std::string FoldPasswordInput(std::string_view utf8) {
  const std::string sjis = Utf8ToSjis(utf8);
  return NormalizePassword(PasswordFieldContent(sjis));
}

}  // namespace ww
