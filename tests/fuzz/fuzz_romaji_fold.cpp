// Typed text as the password field reads it: romaji read as kana, then folded. The reading
// gives at most one character for every typed one and leaves text without Latin letters as it
// is; the fold keeps only the alphabets' letters and "？", never more letters than were typed or
// than the field holds, and folding what it shows again changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "codec/letters.h"
#include "entry/normalize_password.h"
#include "entry/password_field.h"
#include "entry/romaji.h"
#include "entry/sjis.h"
#include "entry/utf8_character.h"
#include "fuzz_letters.h"
#include "fuzz_require.h"

namespace {

using ww::fuzz::IsFoldedLetter;
using ww::fuzz::Require;

bool IsLatinLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'ａ' && c <= U'ｚ') ||
         (c >= U'Ａ' && c <= U'Ｚ');
}

struct TCharacters {
  std::size_t Count = 0;
  bool AnyLatinLetter = false;
};

TCharacters CharactersOf(std::string_view utf8) {
  TCharacters characters;
  for (std::size_t at = 0; at < utf8.size(); ++characters.Count) {
    const ww::TUtf8Character c = ww::ReadUtf8Character(utf8.substr(at));
    characters.AnyLatinLetter |= c.WellFormed && IsLatinLetter(c.CodePoint);
    at += c.Length;
  }
  return characters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const TCharacters typedCharacters = CharactersOf(typed);

  const std::string read = ww::ReadRomaji(typed);
  Require(CharactersOf(read).Count <= typedCharacters.Count, "no more kana than typed letters");
  Require(typedCharacters.AnyLatinLetter || read == typed, "text without romaji stays as it is");

  const std::string folded = ww::FoldPasswordInput(typed);
  Require(folded.size() % 2 == 0, "whole two-byte letters");
  const std::size_t letters = folded.size() / 2;
  for (std::size_t at = 0; at < folded.size(); at += 2) {
    Require(IsFoldedLetter(std::string_view(folded).substr(at, 2)), "a letter or ？");
  }
  Require(letters <= typedCharacters.Count, "no more letters than typed characters");
  Require(letters <= ww::PasswordFieldBytes, "no more letters than the field holds bytes");
  if (folded.size() <= ww::PasswordFieldBytes) {
    Require(ww::FoldPasswordInput(ww::SjisToUtf8(folded)) == folded, "folding twice is once");
  }
  Require(ww::NormalizePassword(folded) == folded, "the fold keeps its own letters");

  // Cutting a paste to the field reads the text again at every character, so the run stays
  // fast only for texts a little longer than the field; longer ones are cut the same way.
  constexpr std::size_t LongestCutText = ww::PasswordFieldBytes + 16;
  if (size > LongestCutText) {
    return 0;
  }
  const std::string_view fitting = ww::FitPasswordField(typed);
  Require(typed.starts_with(fitting), "the field keeps a beginning of the text");
  Require(ww::Utf8ToSjis(ww::ReadRomaji(fitting)).size() <= ww::PasswordFieldBytes,
          "what the field keeps fits it");
  Require(fitting.size() == typed.size() ||
              ww::Utf8ToSjis(ww::ReadRomaji(typed)).size() > ww::PasswordFieldBytes,
          "a text that fits is kept whole");
  return 0;
}
