#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "codec/letters.h"
#include "codec/password_data.h"
#include "finder/letter_set.h"

namespace ww {

struct TFlagRequirement {
  TFlag Flag;
  bool Set = true;
};

// Which passwords to find: those that score 0 and match all of this.
struct TSearchQuery {
  TLetterSets Letters = AnyLetters;  // allowed letter values per position
  std::vector<TFlagRequirement> Flags;
  std::optional<int> Bullet;  // the decoded BULLET (0..1023); other values match nothing
  bool AllowErrors = false;   // otherwise the consistency checks must find no error
  // When not empty, the letters must also fit at least one of these: a word at each place it
  // can stand. A code that fits several is still one match.
  std::vector<TLetterSets> Placements;
};

// The matches shown at a time: a page of the web edition, wwpass search without --limit.
inline constexpr int SearchPageSize = 20;

struct TSearchMatch {
  TPasswordCode Code{};
  int Encryption = 0;
};

struct TSearchControl {
  // Polled between matches; true ends the listing early.
  std::function<bool()> ShouldStop;
  // Told about the encryption number being searched and the matches found so far.
  std::function<void(int encryption, std::uint64_t found)> Progress;
};

// The exact number of matches. No code fits two encryption numbers, so the numbers' counts add;
// the placements' counts are joined by inclusion and exclusion over their overlaps.
std::uint64_t CountMatches(const TSearchQuery& query);

// The two exact ways CountMatches counts a query with placements, each callable on its own:
// inclusion and exclusion over the placements' overlaps, whose cost follows how many overlaps
// meet (few for most words, many for a word that overlaps itself), and one programme per box
// that follows which placements the letters placed so far still agree with, whose cost follows
// how many of those sets a layer can hold (at most 32 placements; a word has at most 14).
// CountMatches takes the cheaper for each query.
std::uint64_t CountByOverlaps(const TSearchQuery& query);
std::uint64_t CountByAgreeingPlacements(const TSearchQuery& query);

// Visits the matches, encryption number 1 first (then the placements in their order, each code
// at the first it fits), until `visit` returns false or the control says stop. Returns true when
// every match was visited.
bool ForEachMatch(const TSearchQuery& query, const std::function<bool(const TSearchMatch&)>& visit,
                  const TSearchControl& control = {});

}  // namespace ww
