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
  // What is typed almost always fits: one reading then, and the search below only for a text
  // that does not.
  if (Utf8ToSjis(ReadRomaji(utf8)).size() <= PasswordFieldBytes) {
    return utf8;
  }
  // Romaji reads as at most one kana of two bytes for every letter, so no text beyond this
  // many bytes can fit; the limit keeps a long paste from being read again at every step.
  constexpr std::size_t LongestFittingInput = PasswordFieldBytes * 4;
  std::size_t kept = 0;
  for (std::size_t end = 0; end < utf8.size() && end < LongestFittingInput;) {
    end += ReadUtf8Character(utf8.substr(end)).Length;
    if (Utf8ToSjis(ReadRomaji(utf8.substr(0, end))).size() <= PasswordFieldBytes) {
      kept = end;
    }
  }
  return utf8.substr(0, kept);
}

std::string FoldPasswordInput(std::string_view utf8) {
  const std::string sjis = Utf8ToSjis(ReadRomaji(utf8));
  return NormalizePassword(PasswordFieldContent(sjis));
}

}  // namespace ww
