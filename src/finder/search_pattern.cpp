/*
 * Typed search text becomes sets of allowed letter values per password position, or error lines
 * saying why it cannot be used. Both the pattern parsers and the word parser first split the text
 * into places, each a wildcard or a folded letter. A pattern then pins place i to position i + 1,
 * while a word is tried at each start where it fits within the password. Errors are gathered
 * rather than thrown, and Ok is set last, from whether any line was added, so a caller must check
 * it before using the letters.
 */
#include "finder/search_pattern.h"

#include <algorithm>
#include <string>

#include "codec/letters.h"
#include "entry/normalize_password.h"
#include "entry/romaji.h"
#include "entry/sjis.h"
#include "entry/typed_separator.h"
#include "entry/utf8_character.h"
#include "rules/catalogue.h"

namespace ww {
namespace {

// What an error line shows for a character that is no UTF-8.
constexpr std::string_view Replacement = "\uFFFD";

bool IsWildcard(std::string_view character) {
  return character == "?" || character == "？";
}

// The value of a letter is its index in the alphabet of its position, counted from 1. The same
// letter can therefore be valid at one position and give -1 at another.
int ValueAt(int position, std::string_view letter) {
  const TAlphabetLetters& letters = AlphabetOf(position).Letters;
  const auto found = std::find(letters.begin(), letters.end(), letter);
  return found == letters.end() ? -1 : static_cast<int>(found - letters.begin());
}

// One place of a pattern or word as typed: a wildcard, or a folded letter (Shift_JIS;
// UnknownLetter for a character that is no letter).
struct TTypedPlace {
  std::string Character;  // as typed, UTF-8; U+FFFD for bytes that are no UTF-8
  bool Wildcard = false;
  std::string Letter;
};

// The places of a typed text, its romaji read as kana as the password field reads them; spaces,
// voicing marks and separators fold away and take no place.
std::vector<TTypedPlace> TypedPlaces(std::string_view typed) {
  const std::string kana = ReadRomaji(typed);
  const std::string_view utf8 = kana;
  std::vector<TTypedPlace> places;
  for (std::size_t at = 0; at < utf8.size();) {
    const TUtf8Character read = ReadUtf8Character(utf8.substr(at));
    const std::string_view character = utf8.substr(at, read.Length);
    // Advancing before the continues below keeps a skipped character from being read again.
    at += read.Length;
    if (IsTypedSeparator(character)) {
      continue;  // keeps groups apart, as a space does
    }
    TTypedPlace place{
        std::string(read.WellFormed ? character : Replacement), IsWildcard(character), {}};
    if (!place.Wildcard) {
      place.Letter = NormalizePassword(Utf8ToSjis(character));
      // Folding to nothing drops the character without using up a position. A character that is no
      // letter folds to UnknownLetter instead and keeps its place, so later letters stay at their
      // positions and the error can name this one.
      if (place.Letter.empty()) {
        continue;
      }
    }
    places.push_back(std::move(place));
  }
  return places;
}

std::string NotALetterLine(int position, const TTypedPlace& place, TLanguage language) {
  return Word("typed.not_a_letter", language,
              {{"position", std::to_string(position)}, {"character", place.Character}});
}

std::string MisplacedLine(int position, const TTypedPlace& place, TLanguage language) {
  const TAlphabet& alphabet = AlphabetOf(position);
  return Word("search.misplaced", language,
              {{"position", std::to_string(position)},
               {"parity", std::string(ParityWord(alphabet, language))},
               {"range", std::string(alphabet.RangeText)},
               {"letter", SjisToUtf8(place.Letter)}});
}

std::string LengthLine(std::size_t typed, TLanguage language) {
  return Word("search.pattern_length", language,
              {{"length", std::to_string(PasswordLength)}, {"typed", std::to_string(typed)}});
}

// A pattern read from the first letter may be shorter.
std::string FromStartLengthLine(std::size_t typed, TLanguage language) {
  return Word("search.pattern_length_from_start", language,
              {{"length", std::to_string(PasswordLength)}, {"typed", std::to_string(typed)}});
}

// The letters of the first 14 places, each at its own position; error lines for the rest.
TSearchPattern PatternOfPlaces(const std::vector<TTypedPlace>& places, TLanguage language) {
  TSearchPattern pattern;
  // Places past the last position are not examined here; with 16 typed, two are ignored and the
  // caller's length check reports them.
  for (std::size_t i = 0; i < places.size() && i < PasswordLength; ++i) {
    const TTypedPlace& place = places[i];
    const int position = static_cast<int>(i) + 1;
    if (place.Wildcard) {
      continue;
    }
    // This test comes before the alphabet lookup, which would otherwise report the character as a
    // misplaced letter.
    if (place.Letter == UnknownLetter) {
      pattern.Lines.push_back(NotALetterLine(position, place, language));
      continue;
    }
    const int value = ValueAt(position, place.Letter);
    if (value < 0) {
      pattern.Lines.push_back(MisplacedLine(position, place, language));
      continue;
    }
    pattern.Letters[i] = OnlyLetter(value);
  }
  return pattern;
}

}  // namespace

TSearchPattern ParseSearchPattern(std::string_view utf8, TLanguage language) {
  const std::vector<TTypedPlace> places = TypedPlaces(utf8);
  TSearchPattern pattern = PatternOfPlaces(places, language);
  if (places.size() != PasswordLength) {
    pattern.Lines.push_back(LengthLine(places.size(), language));
  }
  pattern.Ok = pattern.Lines.empty();
  return pattern;
}

TSearchPattern ParseSearchPatternFromStart(std::string_view utf8, TLanguage language) {
  const std::vector<TTypedPlace> places = TypedPlaces(utf8);
  TSearchPattern pattern = PatternOfPlaces(places, language);
  // Five places give a note with typed 5 and next 6; a full 14 give neither note nor error.
  if (places.empty() || places.size() > PasswordLength) {
    pattern.Lines.push_back(FromStartLengthLine(places.size(), language));
  } else if (places.size() < PasswordLength) {
    pattern.Notes.push_back(Word("search.from_start", language,
                                 {{"typed", std::to_string(places.size())},
                                  {"next", std::to_string(places.size() + 1)},
                                  {"length", std::to_string(PasswordLength)}}));
  }
  pattern.Ok = pattern.Lines.empty();
  return pattern;
}

TSearchWord ParseSearchWord(std::string_view utf8, TLanguage language) {
  const std::vector<TTypedPlace> places = TypedPlaces(utf8);
  TSearchWord word;
  for (std::size_t i = 0; i < places.size() && i < PasswordLength; ++i) {
    // Only unknown characters can be rejected yet, because whether a letter is misplaced depends
    // on where the word starts.
    if (!places[i].Wildcard && places[i].Letter == UnknownLetter) {
      word.Lines.push_back(NotALetterLine(static_cast<int>(i) + 1, places[i], language));
    }
  }
  if (places.empty() || places.size() > PasswordLength) {
    word.Lines.push_back(Word(
        "search.word_length", language,
        {{"length", std::to_string(PasswordLength)}, {"typed", std::to_string(places.size())}}));
  }
  // Leaving here keeps an empty word from the loop below, where length 0 would fit at all 15
  // starts from 0 to 14.
  if (!word.Lines.empty()) {
    return word;
  }
  const std::size_t length = places.size();
  word.Length = static_cast<int>(length);
  // A word of 5 places is tried at starts 0 to 9, a word of 14 only at 0.
  for (std::size_t start = 0; start + length <= PasswordLength; ++start) {
    TLetterSets letters = AnyLetters;
    bool fits = true;
    for (std::size_t i = 0; i < length && fits; ++i) {
      if (places[i].Wildcard) {
        continue;
      }
      const int value = ValueAt(static_cast<int>(start + i) + 1, places[i].Letter);
      fits = value >= 0;
      // A failed lookup never reaches OnlyLetter with -1; the loop then ends and this start's
      // half-filled sets are dropped.
      letters[start + i] = fits ? OnlyLetter(value) : AnyLetter;
    }
    if (fits) {
      // Placements and Starts grow together, so one index serves both. Duplicates are kept: two
      // wildcards alone give 13 identical placements that allow any letter.
      word.Placements.push_back(letters);
      word.Starts.push_back(static_cast<int>(start) + 1);
    }
  }
  if (word.Placements.empty()) {
    word.Lines.push_back(Word("search.word_nowhere", language,
                              {{"odd_range", std::string(OddAlphabet.RangeText)},
                               {"even_range", std::string(EvenAlphabet.RangeText)}}));
  }
  word.Ok = word.Lines.empty();
  return word;
}

}  // namespace ww
