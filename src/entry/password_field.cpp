#include "entry/password_field.h"

#include <utility>
#include <vector>

#include "entry/normalize_password.h"
#include "entry/romaji.h"
#include "entry/sjis.h"
#include "entry/typed_separator.h"
#include "entry/utf8_character.h"

namespace ww {
namespace {

constexpr std::size_t LetterBytes = 2;

// No text beyond this many bytes can fit into the field: the widest spelling of one kana is
// four full-width Latin letters ("ｘｔｓｕ", 12 bytes) for its two bytes of Shift_JIS, and a few
// more bytes let the syllable at the edge be read whole.
constexpr std::size_t LongestFittingInput = PasswordFieldBytes * 6 + 12;

// The beginning of a text of at most `bytes` bytes, ending where a character ends.
std::string_view BoundedText(std::string_view utf8, std::size_t bytes) {
  if (utf8.size() <= bytes) {
    return utf8;
  }
  std::size_t end = 0;
  while (end < utf8.size()) {
    const std::size_t next = end + ReadUtf8Character(utf8.substr(end)).Length;
    if (next > bytes) {
      break;
    }
    end = next;
  }
  return utf8.substr(0, end);
}

}  // namespace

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

namespace {

// Reads `text` piece by piece until the field is full; Kept is the beginning of `text` read.
TTypedReading ReadPieces(std::string_view text) {
  TTypedReading reading;
  std::size_t fieldBytes = 0;
  std::size_t kept = 0;
  const std::vector<TRomajiPiece> pieces = ReadRomajiPieces(text);
  for (const TRomajiPiece& piece : pieces) {
    // Romaji still waiting for its vowel stands in the field as the Latin letters typed, and
    // takes their room until the vowel makes them a kana.
    const std::string sjis = Utf8ToSjis(piece.Waiting ? piece.Typed : piece.Kana);
    if (fieldBytes + sjis.size() > PasswordFieldBytes) {
      break;
    }
    fieldBytes += sjis.size();
    kept = static_cast<std::size_t>(piece.Typed.data() + piece.Typed.size() - text.data());
    if (piece.Waiting) {
      reading.Waiting = piece.Typed;
      continue;
    }
    if (IsTypedSeparator(piece.Typed)) {
      continue;
    }
    const std::string letters = NormalizePassword(sjis);
    reading.Letters += letters;
    reading.Typed.insert(reading.Typed.end(), letters.size() / LetterBytes, piece.Typed);
  }
  reading.Kept = text.substr(0, kept);
  reading.Cut = kept < text.size();
  // A romaji n, not ン typed as kana: one character that reads as another.
  reading.EndsInLoneN = !reading.Cut && !pieces.empty() && pieces.back().Kana == "ン" &&
                        pieces.back().Typed != pieces.back().Kana &&
                        ReadUtf8Character(pieces.back().Typed).Length == pieces.back().Typed.size();
  return reading;
}

}  // namespace

TTypedReading ReadTypedText(std::string_view utf8) {
  TTypedReading reading = ReadPieces(BoundedText(utf8, LongestFittingInput));
  if (reading.Kept.size() == utf8.size()) {
    return reading;
  }
  // What the field keeps is read on its own, as the field will read it: a syllable at the cut
  // may read otherwise without what followed it (an "n" before a "y"), so it is read again,
  // shorter each time, until it fits read that way.
  for (;;) {
    TTypedReading alone = ReadPieces(reading.Kept);
    if (!alone.Cut) {
      reading = std::move(alone);
      break;
    }
    reading.Kept = alone.Kept;
  }
  reading.Cut = true;
  reading.Waiting = {};  // what follows it was left out, not still to be typed
  reading.EndsInLoneN = false;
  return reading;
}

std::string_view FitPasswordField(std::string_view utf8) {
  return ReadTypedText(utf8).Kept;
}

std::string FoldPasswordInput(std::string_view utf8) {
  return ReadTypedText(utf8).Letters;
}

}  // namespace ww
