/*
 * Looks up what it costs to read one Shift_JIS letter for another, by a linear search through
 * ConfusablePairs, converted from UTF-8 once.
 */
#include "finder/confusable_letters.h"

#include <string>
#include <vector>

#include "entry/sjis.h"

namespace ww {
namespace {

struct TSjisPair {
  std::string First;
  std::string Second;
  // Points into ConfusablePairs, which lives as long as the program, so the pointer stays valid.
  const TConfusablePair* Pair;
};

const std::vector<TSjisPair>& SjisPairs() {
  static const std::vector<TSjisPair> pairs = [] {
    std::vector<TSjisPair> converted;
    converted.reserve(ConfusablePairs.size());
    for (const TConfusablePair& pair : ConfusablePairs) {
      converted.push_back({Utf8ToSjis(pair.First), Utf8ToSjis(pair.Second), &pair});
    }
    return converted;
  }();
  return pairs;
}

int CostOf(TConfusion kind) {
  return kind == TConfusion::LooksAlike ? CostLooksAlike : CostSoundsAlike;
}

}  // namespace

TSubstitutionCost SubstitutionCost(std::string_view from, std::string_view to) {
  for (const TSjisPair& p : SjisPairs()) {
    // A pair counts in both directions, though the table lists it once.
    if ((p.First == from && p.Second == to) || (p.First == to && p.Second == from)) {
      return {CostOf(p.Pair->Kind), p.Pair->Reason};
    }
  }
  return {};
}

}  // namespace ww
