/*
 * Checks how typed text becomes letter sets for the password search. Fixed tables go through three
 * parsers: one wants a full pattern of 14 letters, one fills up a shorter pattern from the first
 * letter, and one tries a word at each position it could start from. The resulting sets are
 * spelled back as text so that a row can state them readably, and refusals and notes are compared
 * word for word, in Japanese and in English.
 */
#include "finder/search_pattern.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/letters.h"
#include "entry/sjis.h"

namespace ww {
namespace {

// The letters a pattern fixes, UTF-8, with "？" for a wildcard.
std::string Spelled(const TLetterSets& letters) {
  std::string text;
  // Positions count from 1, as AlphabetOf takes them, while the array counts from 0, hence the p -
  // 1.
  for (int p = 1; p <= PasswordLength; ++p) {
    const TLetterSet set = letters[p - 1];
    // AnyLetter has to be tested first, because the other branch shows just the lowest bit of a
    // set: a set with bit 3 alone gives Letters[3] of that position's alphabet. The set must
    // therefore hold a letter, as countr_zero of 0 gives the bit width and not a usable index.
    text += set == AnyLetter ? std::string("？")
                             : SjisToUtf8(AlphabetOf(p).Letters[std::countr_zero(set)]);
  }
  return text;
}

// Different spellings must end in the same letters: hiragana, half-width and small kana become
// full-size katakana, voicing marks drop out, and spaces take no position. Half-width ｶﾞ is two
// characters but fills one position, as カ.
TEST(SearchPattern, FoldsLikeThePasswordFieldWithWildcards) {
  struct TCase {
    const char* Input;
    const char* Letters;
  };
  const std::vector<TCase> cases = {
      {"イワイワイワイワイワ????", "イワイワイワイワイワ？？？？"},
      {"いわいわい　わいわいわ　？？？？", "イワイワイワイワイワ？？？？"},
      {"ｲﾜｲﾜｲ ﾜｲﾜｲﾜ ?？?？", "イワイワイワイワイワ？？？？"},
      {"ガパぁっ？ヲ？ン？ン？ン？ン", "カハアツ？ヲ？ン？ン？ン？ン"},
      {"ｶﾞﾊﾟｧｯ？ｦ？ﾝ？ﾝ？ﾝ？ﾝ", "カハアツ？ヲ？ン？ン？ン？ン"},
      // Romaji as the password field reads it, either case, a wildcard between syllables.
      {"iwaiwaiwaiwaiwa????", "イワイワイワイワイワ？？？？"},
      {"KoNaMi?？wo?n?n?n??", "コナミ？？ヲ？ン？ン？ン？？"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const TSearchPattern pattern = ParseSearchPattern(c.Input);
    EXPECT_TRUE(pattern.Ok);
    EXPECT_TRUE(pattern.Lines.empty());
    EXPECT_EQ(Spelled(pattern.Letters), c.Letters);
  }
}

// Rows with a bad letter still have 14 characters, so the length cannot be what refuses them. The
// stray byte \xff counts as one character and is reported as U+FFFD.
TEST(SearchPattern, NamesWhatCannotBeUsed) {
  struct TCase {
    const char* Input;
    std::vector<std::string> Lines;
  };
  const std::vector<TCase> cases = {
      {"ワ?????????????", {"1文字目（奇数）に使える文字は「ア～ミ」です（「ワ」は使えません）。"}},
      {"?ア????????????", {"2文字目（偶数）に使える文字は「ソ～ン」です（「ア」は使えません）。"}},
      {"??X???ー???????",
       {"3文字目の「X」はパスワードの文字ではありません。",
        "7文字目の「ー」はパスワードの文字ではありません。"}},
      {"?????????????", {"パターンは14文字にしてください（13文字あります）。"}},
      {"???????????????", {"パターンは14文字にしてください（15文字あります）。"}},
      {"", {"パターンは14文字にしてください（0文字あります）。"}},
      {"\xff?????????????", {"1文字目の「\uFFFD」はパスワードの文字ではありません。"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const TSearchPattern pattern = ParseSearchPattern(c.Input);
    EXPECT_FALSE(pattern.Ok);
    // Comparing the whole list also fixes the order and number of lines: two bad characters give
    // two lines, by position, and a wrong length gives its one line alone.
    EXPECT_EQ(pattern.Lines, c.Lines);
  }
}

// The length is counted after folding, so "konami" is 3 letters and the note speaks of the 4th
// onwards. A full 14 letters gets no note, nor does an empty or overlong input, but a short one
// keeps its note even when its letter is refused.
TEST(SearchPatternFromStart, ReadsAShortPatternFromTheFirstLetterAndSaysSo) {
  struct TCase {
    const char* Input;
    bool Ok;
    const char* Letters;
    std::vector<std::string> Lines;
    std::vector<std::string> Notes;
  };
  const std::vector<TCase> cases = {
      {"こなみ",
       true,
       "コナミ？？？？？？？？？？？",
       {},
       {"1文字目からの3文字として読み、4文字目以降は「？」（どの文字でもよい）としました。"}},
      {"イワイワイワイワイワ????", true, "イワイワイワイワイワ？？？？", {}, {}},
      {"konami",
       true,
       "コナミ？？？？？？？？？？？",
       {},
       {"1文字目からの3文字として読み、4文字目以降は「？」（どの文字でもよい）としました。"}},
      {"ワ",
       false,
       "？？？？？？？？？？？？？？",
       {"1文字目（奇数）に使える文字は「ア～ミ」です（「ワ」は使えません）。"},
       {"1文字目からの1文字として読み、2文字目以降は「？」（どの文字でもよい）としました。"}},
      {"",
       false,
       "？？？？？？？？？？？？？？",
       {"パターンは1～14文字にしてください（0文字あります）。"},
       {}},
      {"???????????????",
       false,
       "？？？？？？？？？？？？？？",
       {"パターンは1～14文字にしてください（15文字あります）。"},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const TSearchPattern pattern = ParseSearchPatternFromStart(c.Input);
    EXPECT_EQ(pattern.Ok, c.Ok);
    // Checked for refused input too, where every position is expected to be a wildcard.
    EXPECT_EQ(Spelled(pattern.Letters), c.Letters);
    EXPECT_EQ(pattern.Lines, c.Lines);
    EXPECT_EQ(pattern.Notes, c.Notes);
  }
}

// A word of n letters has 14 - n + 1 possible starts, less those where a letter would land on a
// position whose alphabet lacks it. For コナミ that is 12 starts, of which コ leaves the six odd ones.
TEST(SearchWord, StandsWhereverItsLettersFitTheirPositions) {
  struct TCase {
    const char* Input;
    std::vector<std::string> Placements;
  };
  const std::vector<TCase> cases = {
      // コ has odd positions only; ナ and ミ both alphabets.
      {"こなみ",
       {"コナミ？？？？？？？？？？？", "？？コナミ？？？？？？？？？",
        "？？？？コナミ？？？？？？？", "？？？？？？コナミ？？？？？",
        "？？？？？？？？コナミ？？？", "？？？？？？？？？？コナミ？"}},
      // ワ has even positions only.
      {"ワ",
       {"？ワ？？？？？？？？？？？？", "？？？ワ？？？？？？？？？？",
        "？？？？？ワ？？？？？？？？", "？？？？？？？ワ？？？？？？",
        "？？？？？？？？？ワ？？？？", "？？？？？？？？？？？ワ？？",
        "？？？？？？？？？？？？？ワ"}},
      {"イワイワイワイワイワイワイワ", {"イワイワイワイワイワイワイワ"}},
      {"ナ？？？？？？？？？？？？ナ", {"ナ？？？？？？？？？？？？ナ"}},
      {"konami",
       {"コナミ？？？？？？？？？？？", "？？コナミ？？？？？？？？？",
        "？？？？コナミ？？？？？？？", "？？？？？？コナミ？？？？？",
        "？？？？？？？？コナミ？？？", "？？？？？？？？？？コナミ？"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const TSearchWord word = ParseSearchWord(c.Input);
    EXPECT_TRUE(word.Ok);
    EXPECT_TRUE(word.Lines.empty());
    std::vector<std::string> spelled;
    for (const TLetterSets& placement : word.Placements) {
      spelled.push_back(Spelled(placement));
    }
    // The order counts as well: placements come by ascending start.
    EXPECT_EQ(spelled, c.Placements);
  }
}

// Where the word's first letter stands in each placement, so that a match can show the word.
TEST(SearchWord, SaysWhereEachPlacementStarts) {
  struct TCase {
    const char* Input;
    // Starts count from 1 and run parallel to Placements.
    std::vector<int> Starts;
    int Length;
  };
  const std::vector<TCase> cases = {
      {"konami", {1, 3, 5, 7, 9, 11}, 3},
      {"ワ", {2, 4, 6, 8, 10, 12, 14}, 1},
      {"ナ？ナ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const TSearchWord word = ParseSearchWord(c.Input);
    EXPECT_EQ(word.Starts, c.Starts);
    EXPECT_EQ(word.Starts.size(), word.Placements.size());
    // Length is in password letters, not typed characters: 3 for "konami". Wildcards inside the
    // word count too.
    EXPECT_EQ(word.Length, c.Length);
  }
}

// コ and カ are each valid, but both belong to odd positions only, and of two neighbours one is
// always even, so the word fits nowhere. ナ is in both alphabets, so fifteen of them can fail by
// length alone.
TEST(SearchWord, NamesWhatCannotBeUsed) {
  struct TCase {
    const char* Input;
    std::vector<std::string> Lines;
  };
  const std::vector<TCase> cases = {
      {"コカ",
       {"この語はどの位置にも置けません（奇数文字目は「ア～ミ」、偶数文字目は「ソ～ン」の文字です）"
        "。"}},
      {"コX", {"2文字目の「X」はパスワードの文字ではありません。"}},
      {"", {"語は1～14文字にしてください（0文字あります）。"}},
      {"ナナナナナナナナナナナナナナナ", {"語は1～14文字にしてください（15文字あります）。"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const TSearchWord word = ParseSearchWord(c.Input);
    EXPECT_FALSE(word.Ok);
    EXPECT_TRUE(word.Placements.empty());
    EXPECT_EQ(word.Lines, c.Lines);
  }
}

// Every refusal and note in English too, its values in place and no Japanese left.
TEST(SearchPattern, SpeaksEnglish) {
  constexpr TLanguage English = TLanguage::English;
  // One input with both kinds of refusal: ア is a password letter in the wrong place, X is none at
  // all. Its 14 characters keep the length message out.
  const TSearchPattern misplaced = ParseSearchPattern("?ア??X?????????", English);
  EXPECT_EQ(misplaced.Lines,
            (std::vector<std::string>{"Letter 2 is in an even place, which takes ソ～ン (not ア).",
                                      "Character 5 \u201CX\u201D is not a password letter."}));
  // Four wildcards are too few here, since only the parser that reads from the start fills up a
  // short pattern.
  EXPECT_EQ(ParseSearchPattern("????", English).Lines,
            std::vector<std::string>{"A pattern has 14 letters (4 typed)."});
  EXPECT_EQ(ParseSearchPatternFromStart("", English).Lines,
            std::vector<std::string>{"A pattern has 1 to 14 letters (0 typed)."});
  EXPECT_EQ(ParseSearchPatternFromStart("こなみ", English).Notes,
            std::vector<std::string>{
                "Read as the first 3 of 14 letters; the rest may be any letter (？)."});
  EXPECT_EQ(ParseSearchWord("コカ", English).Lines,
            std::vector<std::string>{
                "This word fits no position: odd places take ア～ミ, even places ソ～ン."});
  EXPECT_EQ(ParseSearchWord("", English).Lines,
            std::vector<std::string>{"A word has 1 to 14 letters (0 typed)."});
}

}  // namespace
}  // namespace ww
