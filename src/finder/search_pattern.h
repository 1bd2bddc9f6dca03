#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "finder/letter_set.h"
#include "rules/catalogue.h"

namespace ww {

struct TSearchPattern {
  bool Ok = false;
  TLetterSets Letters = AnyLetters;  // one letter value, or any for a wildcard
  std::vector<std::string> Lines;    // UTF-8: why the pattern cannot be used
  std::vector<std::string> Notes;    // UTF-8: how the pattern was read, when not as typed
};

// A pattern of 14 letters in which "？" or "?" stands for any letter. The rest folds as the
// password field folds it (romaji, kana of any width or kind); spaces, voicing marks and
// separators (a tab, a hyphen, a slash, a dot, a comma) vanish. Any other character, and a letter
// that its position's alphabet does not hold, is an error line, worded in `language` as are the
// notes.
TSearchPattern ParseSearchPattern(std::string_view utf8, TLanguage language = TLanguage::Japanese);

// The same, but a pattern of 1 to 13 letters is read from the first letter on with "？" for
// the rest, and a note says so: a person typing a word at the start need not count wildcards.
TSearchPattern ParseSearchPatternFromStart(std::string_view utf8,
                                           TLanguage language = TLanguage::Japanese);

// A word to find at any position: 1 to 14 letters or wildcards, folded as a pattern is.
struct TSearchWord {
  bool Ok = false;
  // Every place the word can stand (its letters in their positions' alphabets), first
  // position first: the letters of the word there and any letter elsewhere.
  std::vector<TLetterSets> Placements;
  std::vector<int> Starts;  // the position (from 1) of the word's first letter in each placement
  int Length = 0;           // its letters and wildcards
  std::vector<std::string> Lines;  // UTF-8: why the word cannot be used
};

TSearchWord ParseSearchWord(std::string_view utf8, TLanguage language = TLanguage::Japanese);

}  // namespace ww
