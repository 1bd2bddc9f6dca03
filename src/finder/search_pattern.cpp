#include "finder/search_pattern.h"

#include <algorithm>
#include <string>

#include "codec/letters.h"
#include "entry/normalize_password.h"
#include "entry/sjis.h"

namespace ww {
namespace {

// Length of the UTF-8 character at the start of `text`; a byte that starts no valid sequence
// stands alone (and converts to "？", which is no letter).
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
  if (length > text.size()) {
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      return 1;
    }
  }
  return length;
}

// What an error line shows for a character: a byte that is no UTF-8 becomes U+FFFD.
std::string Shown(std::string_view character) {
  const bool stray = character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80;
  return stray ? std::string("\uFFFD") : std::string(character);
}

bool IsWildcard(std::string_view character) {
  return character == "?" || character == "？";
}

int ValueAt(int position, std::string_view letter) {
  const TAlphabetLetters& letters = AlphabetOf(position).Letters;
  const auto found = std::find(letters.begin(), letters.end(), letter);
  return found == letters.end() ? -1 : static_cast<int>(found - letters.begin());
}

}  // namespace

TSearchPattern ParseSearchPattern(std::string_view utf8) {
  TSearchPattern pattern;
  int position = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::string_view character = utf8.substr(at, CharacterLength(utf8.substr(at)));
    at += character.size();
    const bool wildcard = IsWildcard(character);
    const std::string letter = wildcard ? std::string() : NormalizePassword(Utf8ToSjis(character));
    if (!wildcard && letter.empty()) {
      continue;  // a space or a voicing mark
    }
    ++position;
    if (position > PasswordLength || wildcard) {
      continue;
    }
    if (letter == UnknownLetter) {
      pattern.Lines.push_back(std::to_string(position) + "文字目の「" + Shown(character) +
                              "」はパスワードの文字ではありません。");
      continue;
    }
    const int value = ValueAt(position, letter);
    if (value < 0) {
      const TAlphabet& alphabet = AlphabetOf(position);
      pattern.Lines.push_back(std::to_string(position) + "文字目（" +
                              std::string(alphabet.ParityWord) + "数）に使える文字は「" +
                              std::string(alphabet.RangeText) + "」です（「" + SjisToUtf8(letter) +
                              "」は使えません）。");
      continue;
    }
    pattern.Letters[position - 1] = OnlyLetter(value);
  }
  if (position != PasswordLength) {
    pattern.Lines.push_back("パターンは14文字にしてください（" + std::to_string(position) +
                            "文字あります）。");
  }
  pattern.Ok = pattern.Lines.empty();
  return pattern;
}

}  // namespace ww
