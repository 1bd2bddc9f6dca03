#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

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

struct TFittingCodes::TAgreement {
  bool HoldsFromTheStart = false;  // a placement asks nothing of the box
  // Each step's moves grouped as the plain programme groups them, and apart by the
  // placements they refuse; each refusal is one class of the step.
  struct TRefusal {
    TPlacementMask Refused = 0;
    std::vector<TGroupedMoves> Grouped;
  };
  std::vector<std::vector<TRefusal>> Classes;
  // The undecided states of each layer, as the placements still agreeing; the part of the
  // layer's (D, B) each can be in; and per state and class, where the moves take it.
  std::vector<std::vector<TPlacementMask>> States;
  std::vector<std::vector<TLayer>> Shapes;
  std::vector<std::vector<int>> Targets;

  // What the placements ask of the box's steps. Each step places at least one position, so
  // there are at most as many steps as positions.
  struct TAsks {
    TPlacementMask All = 0;
    // Decided[s]: the placements all of whose asked positions lie before step s.
    std::array<TPlacementMask, PasswordLength + 1> Decided{};
    // Refused[s][slot][v]: the placements that letter v in that slot of step s disagrees with.
    std::array<std::array<std::array<TPlacementMask, LetterValues>, 2>, PasswordLength> Refused{};
  };
  static TAsks AsksOf(const std::vector<TStep>& steps, const std::vector<TLetterSets>& placements);
  void Classify(const std::vector<TStep>& steps, const TAsks& asks);
  void Reach(const std::vector<TLayer>& layers, const TAsks& asks);
  void ReachNext(std::size_t s, const TAsks& asks);
  void KeepWhatCanFit(std::size_t s, const TLayer& next);
};

TFittingCodes::TAgreement::TAsks TFittingCodes::TAgreement::AsksOf(
    const std::vector<TStep>& steps, const std::vector<TLetterSets>& placements) {
  // The letters the box offers at each code index: a placement that allows them all there
  // does not ask anything of that position.
  TLetterSets offered{};
  for (const TStep& step : steps) {
    for (const TMove& move : step.Moves) {
      for (std::size_t slot = 0; slot < 2; ++slot) {
        if (step.Indices[slot] >= 0) {
          offered[step.Indices[slot]] |= OnlyLetter(move.Letters[slot]);
        }
      }
    }
  }
  TAsks asks;
  for (std::size_t j = 0; j < placements.size(); ++j) {
    const TPlacementMask bit = TPlacementMask{1} << j;
    asks.All |= bit;
    std::size_t after = 0;
    for (std::size_t s = 0; s < steps.size(); ++s) {
      for (std::size_t slot = 0; slot < 2; ++slot) {
        const int index = steps[s].Indices[slot];
        if (index < 0 || (offered[index] & ~placements[j][index]) == 0) {
          continue;
        }
        after = s + 1;
        for (int v = 0; v < LetterValues; ++v) {
          if (!Holds(placements[j][index], v)) {
            asks.Refused[s][slot][v] |= bit;
          }
        }
      }
    }
    for (std::size_t s = after; s <= steps.size(); ++s) {
      asks.Decided[s] |= bit;
    }
  }
  return asks;
}

void TFittingCodes::TAgreement::Classify(const std::vector<TStep>& steps, const TAsks& asks) {
  Classes.resize(steps.size());
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const TStep& step = steps[s];
    std::vector<std::uint64_t> keys;
    keys.reserve(step.Moves.size());
    for (const TMove& move : step.Moves) {
      TPlacementMask refused = asks.Refused[s][0][move.Letters[0]];
      if (step.Indices[1] >= 0) {
        refused |= asks.Refused[s][1][move.Letters[1]];
      }
      keys.push_back(std::uint64_t{refused} << 32 | MoveKey(move.DD, move.DB, move.Flips));
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size();) {
      std::size_t j = i;
      while (j < keys.size() && keys[j] == keys[i]) {
        ++j;
      }
      const auto refused = static_cast<TPlacementMask>(keys[i] >> 32);
      if (Classes[s].empty() || Classes[s].back().Refused != refused) {
        Classes[s].push_back({refused, {}});
      }
      Classes[s].back().Grouped.push_back(GroupOf(static_cast<std::uint32_t>(keys[i]), j - i));
      i = j;
    }
  }
}

// The states reached from the start. A state that holds some letters of agreeing placements
// has those letters' terms alone, so its part of the layer is often far smaller.
void TFittingCodes::TAgreement::Reach(const std::vector<TLayer>& layers, const TAsks& asks) {
  const std::size_t n = Classes.size();
  States.assign(n + 1, {});
  Shapes.assign(n + 1, {});
  Targets.assign(n, {});
  States[0].push_back(asks.All);
  Shapes[0].push_back(layers[0]);
  Shapes[0][0].Completions.clear();
  for (std::size_t s = 0; s < n; ++s) {
    ReachNext(s, asks);
    KeepWhatCanFit(s, layers[s + 1]);
  }
}

void TFittingCodes::TAgreement::ReachNext(std::size_t s, const TAsks& asks) {
  std::vector<TPlacementMask>& nextStates = States[s + 1];
  std::vector<TLayer>& nextShapes = Shapes[s + 1];
  std::map<TPlacementMask, int> found;
  for (std::size_t i = 0; i < States[s].size(); ++i) {
    const TLayer& shape = Shapes[s][i];
    for (const TRefusal& c : Classes[s]) {
      const TPlacementMask agreeing = States[s][i] & ~c.Refused;
      int target = Missing;
      if (shape.DLo <= shape.DHi && (agreeing & asks.Decided[s + 1]) != 0) {
        target = Holding;
      } else if (shape.DLo <= shape.DHi && agreeing != 0) {
        const auto [at, added] = found.try_emplace(agreeing, static_cast<int>(nextStates.size()));
        target = at->second;
        if (added) {
          nextStates.push_back(agreeing);
          TLayer empty;
          empty.DLo = empty.BLo = std::numeric_limits<int>::max();
          empty.DHi = empty.BHi = std::numeric_limits<int>::min();
          nextShapes.push_back(empty);
        }
        TLayer& reached = nextShapes[static_cast<std::size_t>(target)];
        for (const TGroupedMoves& g : c.Grouped) {
          reached.DLo = std::min(reached.DLo, shape.DLo + g.DD);
          reached.DHi = std::max(reached.DHi, shape.DHi + g.DD);
          reached.BLo = std::min(reached.BLo, shape.BLo + g.DB);
          reached.BHi = std::max(reached.BHi, shape.BHi + g.DB);
        }
      }
      Targets[s].push_back(target);
    }
  }
}

// Only the part of each new state that can still reach the fit; a state with none adds
// nothing, and the moves into it are dropped.
void TFittingCodes::TAgreement::KeepWhatCanFit(std::size_t s, const TLayer& next) {
  std::vector<TLayer>& nextShapes = Shapes[s + 1];
  for (TLayer& shape : nextShapes) {
    shape.DLo = std::max(shape.DLo, next.DLo);
    shape.DHi = std::min(shape.DHi, next.DHi);
    shape.BLo = std::max(shape.BLo, next.BLo);
    shape.BHi = std::min(shape.BHi, next.BHi);
    shape.Open = next.Open;
    shape.OpenCount = next.OpenCount;
    if (shape.DLo > shape.DHi || shape.BLo > shape.BHi) {
      shape.DLo = 1;
      shape.DHi = 0;
    }
  }
  for (int& target : Targets[s]) {
    if (target >= 0) {
      const TLayer& shape = nextShapes[static_cast<std::size_t>(target)];
      if (shape.DLo > shape.DHi) {
        target = Missing;
      }
    }
  }
}

TFittingCodes::TAgreement TFittingCodes::Agree(const std::vector<TLetterSets>& placements) const {
  if (placements.size() > MaxPlacements) {
    throw std::invalid_argument("at most 32 placements are counted together");
  }
  TAgreement agreement;
  const TAgreement::TAsks asks = TAgreement::AsksOf(steps_, placements);
  if ((asks.Decided[0] & asks.All) != 0) {
    agreement.HoldsFromTheStart = true;
    return agreement;
  }
  agreement.Classify(steps_, asks);
  agreement.Reach(layers_, asks);
  return agreement;
}

std::uint64_t TFittingCodes::Work() const {
  std::uint64_t work = 0;
  for (std::size_t s = 0; s < steps_.size(); ++s) {
    for (const TGroupedMoves& g : steps_[s].Grouped) {
      work += Additions(layers_[s], layers_[s + 1], g);
    }
  }
  return work;
}

std::uint64_t TFittingCodes::HoldingAnyWork(const std::vector<TLetterSets>& placements) const {
  if (empty_ || placements.empty()) {
    return 0;
  }
  const TAgreement agreement = Agree(placements);
  std::uint64_t work = Work();
  for (std::size_t s = 0; s < agreement.Targets.size(); ++s) {
    const std::vector<TAgreement::TRefusal>& classes = agreement.Classes[s];
    for (std::size_t i = 0; i < agreement.States[s].size(); ++i) {
      for (std::size_t k = 0; k < classes.size(); ++k) {
        const int target = agreement.Targets[s][i * classes.size() + k];
        if (target == Missing) {
          continue;
        }
        const TLayer& to = target == Holding
                               ? layers_[s + 1]
                               : agreement.Shapes[s + 1][static_cast<std::size_t>(target)];
        for (const TGroupedMoves& g : classes[k].Grouped) {
          work += Additions(agreement.Shapes[s][i], to, g);
        }
      }
    }
  }
  return work;
}

std::uint64_t TFittingCodes::CountHoldingAny(const std::vector<TLetterSets>& placements) const {
  if (empty_ || placements.empty()) {
    return 0;
  }
  const TAgreement agreement = Agree(placements);
  if (agreement.HoldsFromTheStart) {
    return Count();
  }
  const std::size_t n = steps_.size();
  const auto& classes = agreement.Classes;
  const auto& states = agreement.States;
  const auto& shapes = agreement.Shapes;
  const auto& targets = agreement.Targets;
  // Filled from the end as the plain programme is; a state that holds a placement completes as
  // the box does, one that holds none any more adds nothing.
  std::vector<std::vector<std::uint64_t>> later;
  std::vector<std::vector<std::uint64_t>> tables;
  for (std::size_t s = n; s-- > 0;) {
    const TLayer& next = layers_[s + 1];
    tables.resize(states[s].size());
    for (std::size_t i = 0; i < states[s].size(); ++i) {
      const TLayer& shape = shapes[s][i];
      tables[i].assign(shape.DLo > shape.DHi ? 0 : shape.Size(), 0);
      for (std::size_t k = 0; k < classes[s].size(); ++k) {
        const int target = targets[s][i * classes[s].size() + k];
        if (target == Missing) {
          continue;
        }
        const auto t = static_cast<std::size_t>(target);
        const TLayer& to = target == Holding ? next : shapes[s + 1][t];
        const std::uint64_t* from = target == Holding ? next.Completions.data() : later[t].data();
        for (const TGroupedMoves& g : classes[s][k].Grouped) {
          AddCompletions(shape, to, g, from, tables[i].data());
        }
      }
    }
    std::swap(later, tables);
  }
  const TLayer& start = shapes[0][0];
  return start.Holds(0, 0) ? later[0][start.Index(0, 0, 0)] : 0;
}

}  // namespace ww
