#include "finder/search.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "codec/layout.h"
#include "finder/content_boxes.h"
#include "finder/fitting_codes.h"

namespace ww {
namespace {

// The state the query asks for, as content sets.
TLetterSets RequiredContent(const TSearchQuery& query) {
  TLetterSets content = AnyLetters;
  for (const TFlagRequirement& requirement : query.Flags) {
    content = Intersect(content, FlagBox(requirement.Flag, requirement.Set));
  }
  if (query.Bullet) {
    content = Intersect(content, BulletBox(*query.Bullet));
  }
  return content;
}

// The boxes to search under one encryption number for codes of `letters`, each as letters.
std::vector<TSearchBox> BoxesOf(const TSearchQuery& query, const TLetterSets& letters,
                                int encryption) {
  const TLetterSets required = RequiredContent(query);
  // The same for every query: made once, not for every overlap of every count.
  static const std::vector<TLetterSets> errorFree = ErrorFreeBoxes();
  static const std::vector<TLetterSets> any = {AnyLetters};
  const std::vector<TLetterSets>& contents = query.AllowErrors ? any : errorFree;
  const TPasswordCode& reference = ReferenceCode(encryption);
  std::vector<TSearchBox> boxes;
  for (const TLetterSets& content : contents) {
    TSearchBox box;
    box.Encryption = encryption;
    box.MembersKeepTheirWeapons = !query.AllowErrors;
    const TLetterSets wanted = Intersect(content, required);
    for (std::size_t p = 0; p < box.Letters.size(); ++p) {
      box.Letters[p] = letters[p] & XorSet(wanted[p], reference[p]);
    }
    if (!IsEmpty(box.Letters)) {
      boxes.push_back(box);
    }
  }
  return boxes;
}

// The programmes of the boxes a query's own letters make, kept for the next count on this
// thread: a player typing a word asks for the same boxes at every letter, and only the
// placements change. The most recent are kept, enough for two sets of filters.
std::shared_ptr<const TFittingCodes> KeptCodes(const TSearchBox& box) {
  struct TKept {
    TSearchBox Box;
    std::shared_ptr<const TFittingCodes> Codes;
  };
  constexpr std::size_t Keep = std::size_t{2} * 8 * EncryptionCount;
  thread_local std::vector<TKept> kept;  // the most recently used last
  const auto found = std::find_if(kept.begin(), kept.end(), [&](const TKept& k) {
    return k.Box.Encryption == box.Encryption && k.Box.Letters == box.Letters &&
           k.Box.MembersKeepTheirWeapons == box.MembersKeepTheirWeapons;
  });
  std::shared_ptr<const TFittingCodes> codes;
  if (found != kept.end()) {
    codes = found->Codes;
    kept.erase(found);
  } else {
    codes = std::make_shared<const TFittingCodes>(box);
    if (kept.size() == Keep) {
      kept.erase(kept.begin());
    }
  }
  kept.push_back({box, codes});
  return codes;
}

std::uint64_t CountWithin(const TSearchQuery& query, const TLetterSets& letters) {
  std::uint64_t count = 0;
  for (int e = 1; e <= EncryptionCount; ++e) {
    for (const TSearchBox& box : BoxesOf(query, letters, e)) {
      count += TFittingCodes(box).Count();
    }
  }
  return count;
}

// The letter sets in which the query's letters meet every placement of some non-empty
// subset, each with its inclusion-exclusion sign summed over the subsets that give it.
// Subsets whose placements disagree on a letter meet nowhere and drop out with all their
// supersets; equal meetings share one count.
std::map<TLetterSets, std::int64_t> Overlaps(const TSearchQuery& query) {
  std::map<TLetterSets, std::int64_t> terms;
  for (const TLetterSets& placement : query.Placements) {
    std::map<TLetterSets, std::int64_t> next = terms;
    auto add = [&](const TLetterSets& letters, std::int64_t sign) {
      if (IsEmpty(letters) || sign == 0) {
        return;
      }
      if ((next[letters] += sign) == 0) {
        next.erase(letters);
      }
    };
    add(Intersect(query.Letters, placement), 1);
    for (const auto& [letters, sign] : terms) {
      add(Intersect(letters, placement), -sign);
    }
    terms = std::move(next);
  }
  return terms;
}

// The one position a placement fixes, or -1 when it fixes more (or none).
int SoleFixedPosition(const TLetterSets& placement) {
  int fixed = -1;
  for (std::size_t p = 0; p < placement.size(); ++p) {
    if (placement[p] != AnyLetter) {
      if (fixed >= 0) {
        return -1;
      }
      fixed = static_cast<int>(p);
    }
  }
  return fixed;
}

// The letters of the query that fit none of the placements, when each placement fixes one
// position: then "fits none" is a box of its own.
std::optional<TLetterSets> LettersFittingNone(const TSearchQuery& query) {
  TLetterSets none = query.Letters;
  for (const TLetterSets& placement : query.Placements) {
    const int p = SoleFixedPosition(placement);
    if (p < 0) {
      return std::nullopt;
    }
    none[static_cast<std::size_t>(p)] &= ~placement[static_cast<std::size_t>(p)];
  }
  return none;
}

// The true count is below 2^64, so the signed terms may wrap on the way and still end right.
std::uint64_t CountOverTerms(const TSearchQuery& query,
                             const std::map<TLetterSets, std::int64_t>& terms) {
  std::uint64_t count = 0;
  for (const auto& [letters, sign] : terms) {
    count += static_cast<std::uint64_t>(sign) * CountWithin(query, letters);
  }
  return count;
}

constexpr std::size_t MaxPlacementsTogether = 32;

// The cost of either way, estimated on the query's first box: an overlap costs about as much
// as filling that box's programme once; following the agreeing placements costs the additions
// of its programme, and building its states about as much as filling the box twice more. Per
// addition of the box's own programme, about 7 overlaps cost as much (measured over the words
// of the benchmark, with errors allowed or not). Where the two come close, either is fast.
bool OverlapsAreCheaper(const TSearchQuery& query, std::size_t terms) {
  const std::vector<TSearchBox> boxes = BoxesOf(query, query.Letters, 1);
  if (boxes.empty()) {
    return true;
  }
  const std::shared_ptr<const TFittingCodes> codes = KeptCodes(boxes.front());
  constexpr std::uint64_t OverlapsPerBox = 7;
  constexpr std::uint64_t BuildingInBoxes = 2;
  const std::uint64_t box = codes->Work();
  return terms * box <
         OverlapsPerBox * (codes->HoldingAnyWork(query.Placements) + BuildingInBoxes * box);
}

bool FitsAny(const TPasswordCode& code, const std::vector<TLetterSets>& placements,
             std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    bool fits = true;
    for (std::size_t p = 0; p < code.size() && fits; ++p) {
      fits = Holds(placements[i][p], code[p]);
    }
    if (fits) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::uint64_t CountByAgreeingPlacements(const TSearchQuery& query) {
  if (query.Placements.empty()) {
    return CountWithin(query, query.Letters);
  }
  std::uint64_t count = 0;
  for (int e = 1; e <= EncryptionCount; ++e) {
    for (const TSearchBox& box : BoxesOf(query, query.Letters, e)) {
      count += KeptCodes(box)->CountHoldingAny(query.Placements);
    }
  }
  return count;
}

std::uint64_t CountByOverlaps(const TSearchQuery& query) {
  if (query.Placements.empty()) {
    return CountWithin(query, query.Letters);
  }
  // A word of one letter has a placement for each of up to 14 positions, and inclusion and
  // exclusion would count 2^14 overlaps; counting the codes that hold it nowhere takes two.
  if (const std::optional<TLetterSets> none = LettersFittingNone(query)) {
    return CountWithin(query, query.Letters) - CountWithin(query, *none);
  }
  return CountOverTerms(query, Overlaps(query));
}

std::uint64_t CountMatches(const TSearchQuery& query) {
  if (query.Placements.empty()) {
    return CountWithin(query, query.Letters);
  }
  if (const std::optional<TLetterSets> none = LettersFittingNone(query)) {
    return CountWithin(query, query.Letters) - CountWithin(query, *none);
  }
  if (query.Placements.size() > MaxPlacementsTogether) {
    return CountByOverlaps(query);
  }
  const std::map<TLetterSets, std::int64_t> terms = Overlaps(query);
  return OverlapsAreCheaper(query, terms.size()) ? CountOverTerms(query, terms)
                                                 : CountByAgreeingPlacements(query);
}

bool ForEachMatch(const TSearchQuery& query, const std::function<bool(const TSearchMatch&)>& visit,
                  const TSearchControl& control) {
  const std::vector<TLetterSets> placements =
      query.Placements.empty() ? std::vector<TLetterSets>{AnyLetters} : query.Placements;
  std::uint64_t found = 0;
  auto stopRequested = [&] { return control.ShouldStop && control.ShouldStop(); };
  for (int e = 1; e <= EncryptionCount; ++e) {
    for (std::size_t place = 0; place < placements.size(); ++place) {
      const TLetterSets letters = Intersect(query.Letters, placements[place]);
      for (const TSearchBox& box : BoxesOf(query, letters, e)) {
        if (control.Progress) {
          control.Progress(e, found);
        }
        if (stopRequested()) {
          return false;
        }
        const bool finished = TFittingCodes(box).ForEach([&](const TPasswordCode& code) {
          if (FitsAny(code, placements, place)) {
            return !stopRequested();  // listed already, at an earlier placement
          }
          ++found;
          if (control.Progress && found % 4096 == 0) {
            control.Progress(e, found);
          }
          return visit(TSearchMatch{code, e}) && !stopRequested();
        });
        if (!finished) {
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace ww
