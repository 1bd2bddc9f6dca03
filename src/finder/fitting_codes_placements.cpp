#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "finder/fitting_codes.h"

namespace ww {
namespace {

// Bit j stands for placement j.
using TPlacementMask = std::uint32_t;
constexpr std::size_t MaxPlacements = 32;

// Where a state goes when it is no longer undecided.
constexpr int Holding = -1;  // an agreeing placement has all its letters placed
constexpr int Missing = -2;  // no placement agrees any more

}  // namespace

std::uint64_t TFittingCodes::CountHoldingAny(const std::vector<TLetterSets>& placements) const {
  if (placements.size() > MaxPlacements) {
    throw std::invalid_argument("at most 32 placements are counted together");
  }
  if (empty_ || placements.empty()) {
    return 0;
  }
  const std::size_t n = steps_.size();
  // The letters the box offers at each code index: a placement that allows them all there
  // does not ask anything of that position.
  TLetterSets offered{};
  for (const TStep& step : steps_) {
    for (const TMove& move : step.Moves) {
      for (std::size_t slot = 0; slot < 2; ++slot) {
        if (step.Indices[slot] >= 0) {
          offered[step.Indices[slot]] |= OnlyLetter(move.Letters[slot]);
        }
      }
    }
  }
  // Each step places at least one position, so there are at most as many steps as positions.
  // decided[s]: the placements all of whose asked positions lie before step s.
  std::array<TPlacementMask, PasswordLength + 1> decided{};
  // refused[s][slot][v]: the placements that letter v in that slot of step s disagrees with.
  std::array<std::array<std::array<TPlacementMask, LetterValues>, 2>, PasswordLength> refused{};
  for (std::size_t j = 0; j < placements.size(); ++j) {
    const TPlacementMask bit = TPlacementMask{1} << j;
    std::size_t after = 0;
    for (std::size_t s = 0; s < n; ++s) {
      for (std::size_t slot = 0; slot < 2; ++slot) {
        const int index = steps_[s].Indices[slot];
        if (index < 0 || (offered[index] & ~placements[j][index]) == 0) {
          continue;
        }
        after = s + 1;
        for (int v = 0; v < LetterValues; ++v) {
          if (!Holds(placements[j][index], v)) {
            refused[s][slot][v] |= bit;
          }
        }
      }
    }
    for (std::size_t s = after; s <= n; ++s) {
      decided[s] |= bit;
    }
  }
  const TPlacementMask all = placements.size() == MaxPlacements
                                 ? ~TPlacementMask{0}
                                 : (TPlacementMask{1} << placements.size()) - 1;
  if ((decided[0] & all) != 0) {
    return Count();
  }

  // Each step's moves grouped as the plain programme groups them, and apart by the placements
  // they refuse; each refusal is one class of the step.
  struct TRefusal {
    TPlacementMask Refused = 0;
    std::vector<TGroupedMoves> Grouped;
  };
  std::vector<std::vector<TRefusal>> classes(n);
  for (std::size_t s = 0; s < n; ++s) {
    const TStep& step = steps_[s];
    std::vector<std::tuple<TPlacementMask, std::int16_t, std::int8_t, std::uint8_t>> keys;
    keys.reserve(step.Moves.size());
    for (const TMove& move : step.Moves) {
      TPlacementMask refusedHere = refused[s][0][move.Letters[0]];
      if (step.Indices[1] >= 0) {
        refusedHere |= refused[s][1][move.Letters[1]];
      }
      keys.emplace_back(refusedHere, move.DD, move.DB, move.Flips);
    }
    std::sort(keys.begin(), keys.end());
    for (const auto& [mask, dd, db, flips] : keys) {
      if (classes[s].empty() || classes[s].back().Refused != mask) {
        classes[s].push_back({mask, {}});
      }
      std::vector<TGroupedMoves>& grouped = classes[s].back().Grouped;
      if (!grouped.empty() && grouped.back().DD == dd && grouped.back().DB == db &&
          grouped.back().Flips == flips) {
        ++grouped.back().Ways;
      } else {
        grouped.push_back({dd, db, flips, 1});
      }
    }
  }

  // The undecided states of each layer, reached from the start, and where each class of moves
  // takes each of them.
  std::vector<std::vector<TPlacementMask>> states(n + 1);
  std::vector<std::vector<int>> targets(n);
  states[0].push_back(all);
  for (std::size_t s = 0; s < n; ++s) {
    for (const TPlacementMask state : states[s]) {
      for (const TRefusal& c : classes[s]) {
        const TPlacementMask agreeing = state & ~c.Refused;
        int target = Missing;
        if ((agreeing & decided[s + 1]) != 0) {
          target = Holding;
        } else if (agreeing != 0) {
          std::vector<TPlacementMask>& next = states[s + 1];
          const auto found = std::find(next.begin(), next.end(), agreeing);
          target = static_cast<int>(found - next.begin());
          if (found == next.end()) {
            next.push_back(agreeing);
          }
        }
        targets[s].push_back(target);
      }
    }
  }

  // Filled from the end as the plain programme is; a state that holds a placement completes as
  // the box does, one that holds none any more adds nothing.
  std::vector<std::vector<std::uint64_t>> later;
  std::vector<std::vector<std::uint64_t>> tables;
  for (std::size_t s = n; s-- > 0;) {
    const TLayer& layer = layers_[s];
    const TLayer& next = layers_[s + 1];
    tables.assign(states[s].size(), std::vector<std::uint64_t>(layer.Size(), 0));
    for (std::size_t i = 0; i < states[s].size(); ++i) {
      for (std::size_t k = 0; k < classes[s].size(); ++k) {
        const int target = targets[s][i * classes[s].size() + k];
        if (target == Missing) {
          continue;
        }
        const std::uint64_t* from = target == Holding
                                        ? next.Completions.data()
                                        : later[static_cast<std::size_t>(target)].data();
        for (const TGroupedMoves& g : classes[s][k].Grouped) {
          AddCompletions(layer, next, g, from, tables[i].data());
        }
      }
    }
    std::swap(later, tables);
  }
  return later[0][layers_[0].Index(0, 0, 0)];
}

}  // namespace ww
