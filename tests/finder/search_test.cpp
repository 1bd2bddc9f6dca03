#include "finder/search.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/analysis.h"
#include "codec/layout.h"
#include "codec/letters.h"
#include "entry/sjis.h"
#include "finder/letter_terms.h"
#include "finder/search_pattern.h"
#include "rules/consistency.h"
#include "support/state_codes.h"

namespace ww {
namespace {

using test::CodeOf;
using test::StateWith;
using enum TFlag;

// Whether a code matches the query, and under which encryption number it fits.
bool MatchesQuery(const TPasswordCode& code, const TSearchQuery& query, int* encryption) {
  for (std::size_t p = 0; p < code.size(); ++p) {
    if (!Holds(query.Letters[p], code[p])) {
      return false;
    }
  }
  const TAnalysisResult result = ChooseVariant(code);
  if (result.Score != ScoreFits) {
    return false;
  }
  const TPasswordData state = DecodePassword(code, result.Encryption);
  for (const TFlagRequirement& r : query.Flags) {
    if (state[r.Flag] != r.Set) {
      return false;
    }
  }
  if (query.Bullet && state.BULLET != *query.Bullet) {
    return false;
  }
  if (!query.AllowErrors && CheckConsistency(state).HasError) {
    return false;
  }
  *encryption = result.Encryption;
  return true;
}

using TMatchSet = std::set<std::pair<TPasswordCode, int>>;

// Every code of the query's letter sets, tried one by one: the matches with errors allowed,
// and those without.
std::pair<TMatchSet, TMatchSet> ExhaustiveMatches(TSearchQuery query) {
  std::pair<TMatchSet, TMatchSet> matches;
  TPasswordCode code{};
  auto walk = [&](auto&& self, std::size_t p) -> void {
    if (p == code.size()) {
      int e = 0;
      query.AllowErrors = true;
      if (MatchesQuery(code, query, &e)) {
        matches.first.insert({code, e});
        query.AllowErrors = false;
        if (MatchesQuery(code, query, &e)) {
          matches.second.insert({code, e});
        }
      }
      return;
    }
    for (int v = 0; v < LetterValues; ++v) {
      if (Holds(query.Letters[p], v)) {
        code[p] = static_cast<TLetterValue>(v);
        self(self, p + 1);
      }
    }
  };
  walk(walk, 0);
  return matches;
}

std::vector<TSearchMatch> Listing(const TSearchQuery& query, std::size_t limit) {
  std::vector<TSearchMatch> found;
  ForEachMatch(query, [&](const TSearchMatch& m) {
    found.push_back(m);
    return found.size() < limit;
  });
  return found;
}

// A pattern that fixes every letter of `code` but those at `wildcards` (positions 1..14).
TLetterSets PatternAround(const TPasswordCode& code, const std::vector<int>& wildcards) {
  TLetterSets sets{};
  for (std::size_t p = 0; p < sets.size(); ++p) {
    sets[p] = OnlyLetter(code[p]);
  }
  for (int position : wildcards) {
    sets[position - 1] = AnyLetter;
  }
  return sets;
}

bool FitsSome(const TPasswordCode& code, const std::vector<TLetterSets>& placements) {
  return std::any_of(placements.begin(), placements.end(), [&](const TLetterSets& placement) {
    for (std::size_t p = 0; p < code.size(); ++p) {
      if (!Holds(placement[p], code[p])) {
        return false;
      }
    }
    return true;
  });
}

struct TSmallCase {
  const char* Name;
  TPasswordData State;
  int Encryption;
  std::vector<int> Wildcards;
  std::vector<TFlagRequirement> Flags;
  std::optional<int> Bullet;
};

// Wildcards on the positions that the checks link: the copies (1/9, 4/12, 7/8), the held
// keys with keys and party (5, 6, 13, 4, 11), the error rules (ship weapons 1 with party 4/11;
// weapons 3/10 with members 4/11; bullet 7, 12, 14). Each case runs with and without
// errors allowed.
TEST(SearchCount, AgreesWithTryingEveryCodeOfSmallPatterns) {
  const TPasswordData heroes =
      StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, PARTY_GOEMON, KEY_GOEMON, WEAPON_GOEMON}, 120);
  const TPasswordData full =
      StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, PARTY_GOEMON, PARTY_SIMON, PARTY_FUMA,
                 PARTY_MIKEY, PARTY_MOAI, PARTY_KONG, KEY_GOEMON, KEY_SIMON, KEY_FUMA, KEY_MIKEY,
                 KEY_MOAI, KEY_KONG, LASER},
                999);
  const TPasswordData secondFour = StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, PARTY_FUMA,
                                              PARTY_MIKEY, WEAPON_MIKEY, KEY_KONG, KEY_MOAI});
  const TPasswordData blank = StateWith({});
  const std::vector<TSmallCase> cases = {
      {"copy pair 1/9 and letter 8", heroes, 1, {1, 9, 8}, {}, {}},
      {"held keys with keys", heroes, 2, {5, 6, 13}, {}, {}},
      {"party and copy 4/12", heroes, 3, {4, 11, 12}, {}, {}},
      {"ship weapons need the whole party", full, 4, {1, 4, 5}, {}, {}},
      {"weapons need their members", heroes, 1, {3, 4, 5}, {}, {}},
      {"weapons of the second four", secondFour, 2, {10, 11, 5}, {}, {}},
      {"bullet above 1000", full, 3, {7, 12, 14}, {}, {}},
      {"bullet given", full, 3, {7, 12, 14}, {}, 879},
      {"bullet given in the error range", full, 3, {7, 12, 14}, {}, 1014},
      {"flags required",
       heroes,
       2,
       {3, 5, 10},
       {{WEAPON_KONAMIMAN, true}, {WEAPON_FUMA, true}},
       {}},
      {"flag required", heroes, 2, {3, 4, 5}, {{WEAPON_SIMON, true}}, {}},
      {"all content zero is the reference", blank, 1, {2, 5, 10}, {}, {}},
  };
  for (const TSmallCase& c : cases) {
    TSearchQuery query;
    query.Letters = PatternAround(CodeOf(c.State, c.Encryption), c.Wildcards);
    query.Flags = c.Flags;
    query.Bullet = c.Bullet;
    const auto [withErrors, withoutErrors] = ExhaustiveMatches(query);
    for (bool allowErrors : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (allowErrors ? ", errors allowed" : ""));
      query.AllowErrors = allowErrors;
      const TMatchSet& expected = allowErrors ? withErrors : withoutErrors;
      EXPECT_EQ(CountMatches(query), expected.size());
      std::set<std::pair<TPasswordCode, int>> listed;
      for (const TSearchMatch& m : Listing(query, SIZE_MAX)) {
        EXPECT_TRUE(listed.insert({m.Code, m.Encryption}).second) << "listed twice";
      }
      EXPECT_EQ(listed, expected);
    }
  }
}

// Every encryption number sees the same number of codes when nothing is fixed; this counts
// them per checksum value from the letter terms alone, without the search's steps.
std::uint64_t CountAllFreeIndependently() {
  // ways[sum][balance + 16] over the content nibbles of all positions but 8.
  std::map<std::pair<int, int>, std::uint64_t> ways = {{{0, 0}, 1}};
  for (int p = 0; p < PasswordLength; ++p) {
    if (p == 7) {
      continue;
    }
    std::map<std::pair<int, int>, std::uint64_t> next;
    for (const auto& [state, n] : ways) {
      for (int nibble = 0; nibble < 16; ++nibble) {
        const TLetterTerms& t = LetterTerms[p][nibble];
        next[{state.first + t.Sum, state.second + t.Balance}] += n;
      }
    }
    ways = std::move(next);
  }
  // For each checksum value the bit-4s and letter 8's copy bits are fixed; letter 8 keeps
  // two free bits. The all-zero content (the reference code) has balance 0 and drops out.
  std::uint64_t total = 0;
  for (int sum = 0; sum < 256; ++sum) {
    auto found = ways.find({sum, FitBalance});
    if (found != ways.end()) {
      total += found->second * 4;
    }
  }
  return total * 4;
}

TEST(SearchCount, AllFreeAgreesWithCountingPerChecksumValue) {
  TSearchQuery query;
  query.AllowErrors = true;
  EXPECT_EQ(CountMatches(query), CountAllFreeIndependently());
}

TEST(SearchListing, AgreesWithCountUpToTheLimitOnLargerPatterns) {
  const TPasswordCode code = CodeOf(StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY}, 5), 2);
  struct TLargeCase {
    const char* Name;
    std::vector<int> Wildcards;
    bool AllowErrors;
  };
  const std::vector<TLargeCase> cases = {
      {"five wildcards", {2, 5, 8, 11, 14}, false},
      {"six wildcards with errors", {1, 3, 4, 9, 10, 12}, true},
      {"ten wildcards", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
  };
  for (const TLargeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSearchQuery query;
    query.Letters = PatternAround(code, c.Wildcards);
    query.AllowErrors = c.AllowErrors;
    const std::uint64_t count = CountMatches(query);
    const std::size_t limit = 3000;
    const std::vector<TSearchMatch> listed = Listing(query, limit);
    EXPECT_EQ(listed.size(), std::min<std::uint64_t>(count, limit));
    std::set<TPasswordCode> distinct;
    for (const TSearchMatch& m : listed) {
      int e = 0;
      ASSERT_TRUE(MatchesQuery(m.Code, query, &e)) << test::TextOf(m.Code);
      EXPECT_EQ(e, m.Encryption);
      distinct.insert(m.Code);
    }
    EXPECT_EQ(distinct.size(), listed.size());
  }
}

// A word of ten letters leaves four free letters at each place it can stand, few enough to try
// every code of every placement; the union of those is what the search must count and list,
// each code once. The words repeat one letter, so that every placement overlaps others.
TEST(SearchAnywhere, AgreesWithTryingEveryCodeOfEveryPlacement) {
  struct TWordCase {
    const char* Word;
    std::vector<TFlagRequirement> Flags;
  };
  const std::vector<TWordCase> cases = {
      {"ナナナナナナナナナナ", {}},
      {"トトトトトトトトトト", {}},
      {"ナナナナナナナナナナ", {{TFlag::PARTY_KONAMIMAN, true}}},
  };
  std::size_t errorFree = 0;
  for (const TWordCase& c : cases) {
    const TSearchWord word = ParseSearchWord(c.Word);
    ASSERT_TRUE(word.Ok) << c.Word;
    ASSERT_GT(word.Placements.size(), 1u) << c.Word;
    TSearchQuery query;
    query.Flags = c.Flags;
    TMatchSet withErrors;
    TMatchSet withoutErrors;
    for (const TLetterSets& placement : word.Placements) {
      query.Letters = placement;
      const auto [all, clean] = ExhaustiveMatches(query);
      withErrors.insert(all.begin(), all.end());
      withoutErrors.insert(clean.begin(), clean.end());
    }
    query.Letters = AnyLetters;
    query.Placements = word.Placements;
    for (bool allowErrors : {false, true}) {
      SCOPED_TRACE(std::string(c.Word) + (allowErrors ? ", errors allowed" : ""));
      query.AllowErrors = allowErrors;
      const TMatchSet& expected = allowErrors ? withErrors : withoutErrors;
      EXPECT_GT(withErrors.size(), withoutErrors.size());
      errorFree += withoutErrors.size();
      EXPECT_EQ(CountMatches(query), expected.size());
      TMatchSet listed;
      for (const TSearchMatch& m : Listing(query, SIZE_MAX)) {
        EXPECT_TRUE(listed.insert({m.Code, m.Encryption}).second) << "listed twice";
      }
      EXPECT_EQ(listed, expected);
    }
  }
  EXPECT_GT(errorFree, 0u);
}

// A word of one letter is counted by its complement; the codes of a pattern with four
// wildcards, tried one by one, tell whether that is right.
TEST(SearchAnywhere, OneLetterAgreesWithTryingEveryCode) {
  const TPasswordCode code = CodeOf(StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY}, 5), 2);
  for (const char* letter : {"ナ", "コ", "ワ"}) {
    SCOPED_TRACE(letter);
    const TSearchWord word = ParseSearchWord(letter);
    ASSERT_TRUE(word.Ok);
    TSearchQuery query;
    query.Letters = PatternAround(code, {2, 5, 8, 11});
    const auto [withErrors, withoutErrors] = ExhaustiveMatches(query);
    auto holdsTheWord = [&](const TPasswordCode& c) {
      for (const TLetterSets& placement : word.Placements) {
        bool fits = true;
        for (std::size_t p = 0; p < c.size(); ++p) {
          fits = fits && Holds(placement[p], c[p]);
        }
        if (fits) {
          return true;
        }
      }
      return false;
    };
    query.Placements = word.Placements;
    for (bool allowErrors : {false, true}) {
      query.AllowErrors = allowErrors;
      TMatchSet expected;
      for (const auto& match : allowErrors ? withErrors : withoutErrors) {
        if (holdsTheWord(match.first)) {
          expected.insert(match);
        }
      }
      EXPECT_EQ(CountMatches(query), expected.size());
      TMatchSet listed;
      for (const TSearchMatch& m : Listing(query, SIZE_MAX)) {
        listed.insert({m.Code, m.Encryption});
      }
      EXPECT_EQ(listed, expected);
    }
  }
}

// Every letter of either alphabet once, and the wildcard, as a player types them.
std::vector<std::string> EveryLetterAndWildcard() {
  std::vector<std::string> letters = {"？"};
  for (const auto* alphabet : {&OddLetters, &EvenLetters}) {
    for (std::string_view letter : *alphabet) {
      const std::string utf8 = SjisToUtf8(letter);
      if (std::find(letters.begin(), letters.end(), utf8) == letters.end()) {
        letters.push_back(utf8);
      }
    }
  }
  return letters;
}

// The two ways of counting a word's placements share nothing but the boxes and the plain
// programme's completions: the overlaps' boxes are fresh programmes, the agreeing placements
// one programme with its own states. Every word of one and two letters, inside a pattern that
// leaves seven positions free (among them both sides of two copy bits, and where the word's
// placements meet), with and without errors allowed.
TEST(SearchMethods, AgreeOnEveryWordOfOneAndTwoLetters) {
  const TPasswordCode code =
      CodeOf(StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, KEY_GOEMON}, 300), 3);
  const std::vector<std::string> letters = EveryLetterAndWildcard();
  ASSERT_EQ(letters.size(), 47u);
  std::vector<std::string> words = letters;
  for (const std::string& first : letters) {
    for (const std::string& second : letters) {
      words.push_back(first + second);
    }
  }
  std::size_t nonZero = 0;
  for (const std::string& word : words) {
    const TSearchWord parsed = ParseSearchWord(word);
    if (!parsed.Ok) {
      continue;
    }
    TSearchQuery query;
    query.Letters = PatternAround(code, {2, 3, 4, 5, 10, 11, 12});
    query.Placements = parsed.Placements;
    for (bool allowErrors : {false, true}) {
      SCOPED_TRACE(word + (allowErrors ? ", errors allowed" : ""));
      query.AllowErrors = allowErrors;
      const std::uint64_t byOverlaps = CountByOverlaps(query);
      ASSERT_EQ(CountByAgreeingPlacements(query), byOverlaps);
      ASSERT_EQ(CountMatches(query), byOverlaps);
      nonZero += byOverlaps != 0 ? 1 : 0;
    }
  }
  EXPECT_GT(nonZero, words.size() / 2);
}

// Words that overlap themselves (the overlaps run into hundreds) or stand far apart (the
// agreeing placements' states run into dozens), over every position free, with the filters.
TEST(SearchMethods, AgreeOnWordsThatOverlapThemselves) {
  struct TFilter {
    const char* Name;
    std::vector<TFlagRequirement> Flags;
    std::optional<int> Bullet;
  };
  const std::vector<TFilter> filters = {
      {"no filter", {}, {}},
      {"a member and a key", {{PARTY_GOEMON, true}, {KEY_SIMON, false}}, {}},
      {"a bullet count", {}, 300},
  };
  std::size_t nonZero = 0;
  for (const char* word : {"ナナ", "ナナナ", "ヘホヘホ", "ワイワイワ", "ト？？？ナ", "コナミ"}) {
    for (const TFilter& filter : filters) {
      TSearchQuery query;
      query.Placements = ParseSearchWord(word).Placements;
      query.Flags = filter.Flags;
      query.Bullet = filter.Bullet;
      for (bool allowErrors : {false, true}) {
        SCOPED_TRACE(std::string(word) + ", " + filter.Name + (allowErrors ? ", errors" : ""));
        query.AllowErrors = allowErrors;
        const std::uint64_t byOverlaps = CountByOverlaps(query);
        EXPECT_EQ(CountByAgreeingPlacements(query), byOverlaps);
        EXPECT_EQ(CountMatches(query), byOverlaps);
        nonZero += byOverlaps != 0 ? 1 : 0;
      }
    }
  }
  EXPECT_GE(nonZero, 32u);  // of 36: the longest word fits no member and key, nor that bullet
}

// Both ways against every code of small patterns, tried one by one: words whose placements
// overlap, agree and refuse each other where the pattern leaves letters free.
TEST(SearchMethods, AgreeWithTryingEveryCode) {
  const TPasswordCode code = CodeOf(StateWith({PARTY_KONAMIMAN, PARTY_GOEMON, KEY_FUMA}, 77), 4);
  struct TCase {
    const char* Word;
    std::vector<int> Wildcards;
  };
  const std::vector<TCase> cases = {
      {"ナナ", {3, 4, 5, 12}},
      {"ト？ナ", {1, 3, 9, 11}},
      {"ナトナ", {2, 3, 4, 6}},
      {"？", {6, 7, 13}},
  };
  for (const TCase& c : cases) {
    const TSearchWord word = ParseSearchWord(c.Word);
    ASSERT_TRUE(word.Ok) << c.Word;
    TSearchQuery query;
    query.Letters = PatternAround(code, c.Wildcards);
    const auto [withErrors, withoutErrors] = ExhaustiveMatches(query);
    query.Placements = word.Placements;
    for (bool allowErrors : {false, true}) {
      SCOPED_TRACE(std::string(c.Word) + (allowErrors ? ", errors allowed" : ""));
      query.AllowErrors = allowErrors;
      std::uint64_t expected = 0;
      for (const auto& match : allowErrors ? withErrors : withoutErrors) {
        expected += FitsSome(match.first, word.Placements) ? 1 : 0;
      }
      EXPECT_EQ(CountByOverlaps(query), expected);
      EXPECT_EQ(CountByAgreeingPlacements(query), expected);
    }
  }
}

}  // namespace
}  // namespace ww
