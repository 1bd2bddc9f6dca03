#include "finder/fitting_codes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <stdexcept>

#include "codec/layout.h"
#include "finder/consistency_limits.h"
#include "finder/layout_sites.h"
#include "finder/letter_terms.h"

namespace ww {
namespace {

// Positions (code indices) in search order, one or two per step. Each copy bit is placed on
// both sides within two neighbouring steps, so at most one copy bit is pending between steps;
// each member shares a step with his weapon, so the rule linking them is checked in the step.
constexpr std::array<std::array<int, 2>, 12> SearchSteps = {{
    {0, -1},
    {8, -1},
    {1, -1},
    {9, 10},
    {2, 3},
    {11, -1},
    {4, -1},
    {12, -1},
    {5, -1},
    {13, -1},
    {6, -1},
    {7, -1},
}};

// The packed bits of `q` under `mask` spread back to their places.
constexpr std::uint8_t Expand(std::size_t packed, std::uint8_t mask) {
  std::uint8_t q = 0;
  int in = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if ((mask >> bit) & 1) {
      q |= static_cast<std::uint8_t>(((packed >> in++) & 1) << bit);
    }
  }
  return q;
}

bool IsSet(int x, TLayoutSite place) {
  return (x & place.Mask) != 0;
}

// False when the letters (x values at `indices`) give a weapon to a member not in the party.
bool MembersKeepWeapons(const std::array<int, 2>& indices, const std::array<int, 2>& xs) {
  for (const TMemberWeapon& rule : MemberWeapons) {
    const TLayoutSite member = SiteOf(rule.Member);
    const TLayoutSite weapon = SiteOf(rule.Weapon);
    int memberSlot = -1;
    int weaponSlot = -1;
    for (int slot = 0; slot < 2; ++slot) {
      if (indices[slot] == member.Index) {
        memberSlot = slot;
      }
      if (indices[slot] == weapon.Index) {
        weaponSlot = slot;
      }
    }
    // The rule touches neither position of this step, so it is checked in another one.
    if (memberSlot < 0 && weaponSlot < 0) {
      continue;
    }
    // With one half elsewhere the rule could not be judged, because the state (D, B, Q) does not
    // remember who is in the party. The exception reports that SearchSteps no longer suits the bit
    // layout.
    if (memberSlot < 0 || weaponSlot < 0) {
      throw std::logic_error("a member and his weapon must share a search step");
    }
    if (IsSet(xs[weaponSlot], weapon) && !IsSet(xs[memberSlot], member)) {
      return false;
    }
  }
  return true;
}

// Copy bits whose two sides have been placed an odd number of times after `stepCount` steps.
constexpr std::uint8_t OpenBitsAfter(std::size_t stepCount) {
  std::uint8_t open = 0;
  for (std::size_t s = 0; s < stepCount; ++s) {
    for (int index : SearchSteps[s]) {
      if (index < 0) {
        continue;
      }
      for (int k = 0; k < CheckSumBits; ++k) {
        if (CopyASites[k].Index == index) {
          open ^= static_cast<std::uint8_t>(1u << k);
        }
        if (CopyBSites[k].Index == index) {
          open ^= static_cast<std::uint8_t>(1u << k);
        }
      }
    }
  }
  return open;
}

// The open copy bits before each step, and how many: known when compiled, so that no bit is
// counted while a search runs (the baseline x86-64 has no instruction for it).
constexpr std::array<std::uint8_t, SearchSteps.size() + 1> OpenBits = [] {
  std::array<std::uint8_t, SearchSteps.size() + 1> open{};
  for (std::size_t s = 0; s < open.size(); ++s) {
    open[s] = OpenBitsAfter(s);
  }
  return open;
}();
constexpr std::array<int, SearchSteps.size() + 1> OpenBitCounts = [] {
  std::array<int, SearchSteps.size() + 1> counts{};
  for (std::size_t s = 0; s < counts.size(); ++s) {
    counts[s] = std::popcount(OpenBits[s]);
  }
  return counts;
}();

// The programme's inner loop moves a whole row of states at a time, with a small table of the
// open bits' values; the search order keeps that table tiny.
constexpr int MaxOpenBits = 2;
static_assert(std::all_of(OpenBitCounts.begin(), OpenBitCounts.end(),
                          [](int count) { return count <= MaxOpenBits; }));

// The rows of states that one group of moves adds to: row d of `Into` gains `Ways` times row d
// of `From`, for `Count` rows of `Width` values of B.
struct TRows {
  std::uint64_t* Into;
  const std::uint64_t* From;
  std::size_t IntoStride, FromStride, Count, Width;
  std::uint64_t Ways;
};

void AddRuns(const TRows& rows, std::size_t run) {
  for (std::size_t d = 0; d < rows.Count; ++d) {
    std::uint64_t* row = rows.Into + d * rows.IntoStride;
    const std::uint64_t* from = rows.From + d * rows.FromStride;
    for (std::size_t i = 0; i < run; ++i) {
      row[i] += rows.Ways * from[i];
    }
  }
}

template <int FromBits, int ToBits>
void AddRowsOf(const TRows& rows, const std::size_t* qFrom, const std::size_t* qTo,
               std::size_t pairs) {
  for (std::size_t k = 0; k < pairs; ++k) {
    const std::size_t qf = qFrom[k];
    const std::size_t qt = qTo[k];
    for (std::size_t d = 0; d < rows.Count; ++d) {
      std::uint64_t* row = rows.Into + d * rows.IntoStride + qf;
      const std::uint64_t* from = rows.From + d * rows.FromStride + qt;
      for (std::size_t b = 0; b < rows.Width; ++b) {
        row[b << FromBits] += rows.Ways * from[b << ToBits];
      }
    }
  }
}

}  // namespace

TFittingCodes::TFittingCodes(const TSearchBox& box) {
  BuildSteps(box);
  empty_ = !BuildBounds();
  if (!empty_) {
    FillCompletions();
  }
}

void TFittingCodes::BuildSteps(const TSearchBox& box) {
  const TPasswordCode& reference = ReferenceCode(box.Encryption);
  steps_.clear();
  for (const auto& indices : SearchSteps) {
    TStep step;
    step.Indices = indices;
    const int count = indices[1] < 0 ? 1 : 2;
    auto lettersAt = [&](int slot) {
      return slot < count ? box.Letters[indices[slot]] : TLetterSet{1};
    };
    for (int v0 = 0; v0 < LetterValues; ++v0) {
      if (!Holds(lettersAt(0), v0)) {
        continue;
      }
      for (int v1 = 0; v1 < LetterValues; ++v1) {
        if (!Holds(lettersAt(1), v1)) {
          continue;
        }
        TMove move;
        move.Letters = {static_cast<TLetterValue>(v0), static_cast<TLetterValue>(v1)};
        std::array<int, 2> xs{};
        for (int slot = 0; slot < count; ++slot) {
          xs[slot] = move.Letters[slot] ^ reference[indices[slot]];
          const TLetterTerms& t = LetterTerms[indices[slot]][xs[slot]];
          move.DD = static_cast<std::int16_t>(move.DD + t.Sum - t.CopyA);
          move.DB = static_cast<std::int8_t>(move.DB + t.Balance);
          move.Flips ^= static_cast<std::uint8_t>(t.CopyA ^ t.CopyB);
        }
        if (box.MembersKeepTheirWeapons && !MembersKeepWeapons(indices, xs)) {
          continue;
        }
        step.Moves.push_back(move);
      }
    }
    std::vector<std::uint64_t> keys;
    keys.reserve(step.Moves.size());
    for (const TMove& move : step.Moves) {
      keys.push_back(MoveKey(move.DD, move.DB, move.Flips));
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size();) {
      std::size_t j = i;
      while (j < keys.size() && keys[j] == keys[i]) {
        ++j;
      }
      step.Grouped.push_back(GroupOf(static_cast<std::uint32_t>(keys[i]), j - i));
      i = j;
    }
    steps_.push_back(std::move(step));
  }
}

// Each layer keeps only the states that can be reached from the start and can still reach
// the fit; false when no state can do both at some layer.
bool TFittingCodes::BuildBounds() {
  const std::size_t n = steps_.size();
  layers_.assign(n + 1, TLayer{});
  std::vector<std::array<int, 2>> dRange(n), bRange(n);
  for (std::size_t s = 0; s < n; ++s) {
    if (steps_[s].Grouped.empty()) {
      return false;
    }
    dRange[s] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    bRange[s] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const TGroupedMoves& g : steps_[s].Grouped) {
      dRange[s] = {std::min(dRange[s][0], int{g.DD}), std::max(dRange[s][1], int{g.DD})};
      bRange[s] = {std::min(bRange[s][0], int{g.DB}), std::max(bRange[s][1], int{g.DB})};
    }
  }
  std::vector<std::array<int, 4>> forward(n + 1), backward(n + 1);
  forward[0] = {0, 0, 0, 0};
  for (std::size_t s = 0; s < n; ++s) {
    const auto& f = forward[s];
    forward[s + 1] = {f[0] + dRange[s][0], f[1] + dRange[s][1], f[2] + bRange[s][0],
                      f[3] + bRange[s][1]};
  }
  backward[n] = {0, 0, FitBalance, FitBalance};
  for (std::size_t s = n; s-- > 0;) {
    const auto& b = backward[s + 1];
    backward[s] = {b[0] - dRange[s][1], b[1] - dRange[s][0], b[2] - bRange[s][1],
                   b[3] - bRange[s][0]};
  }
  for (std::size_t i = 0; i <= n; ++i) {
    TLayer& layer = layers_[i];
    layer.DLo = std::max(forward[i][0], backward[i][0]);
    layer.DHi = std::min(forward[i][1], backward[i][1]);
    layer.BLo = std::max(forward[i][2], backward[i][2]);
    layer.BHi = std::min(forward[i][3], backward[i][3]);
    layer.Open = OpenBits[i];
    layer.OpenCount = OpenBitCounts[i];
    if (layer.DLo > layer.DHi || layer.BLo > layer.BHi) {
      return false;
    }
    layer.Completions.assign(layer.Size(), 0);
  }
  return true;
}

TFittingCodes::TReach TFittingCodes::Reach(const TLayer& layer, const TLayer& next,
                                           const TGroupedMoves& moves) {
  return {std::max(layer.DLo, next.DLo - moves.DD), std::min(layer.DHi, next.DHi - moves.DD),
          std::max(layer.BLo, next.BLo - moves.DB), std::min(layer.BHi, next.BHi - moves.DB)};
}

std::uint64_t TFittingCodes::Additions(const TLayer& layer, const TLayer& next,
                                       const TGroupedMoves& moves) {
  const TReach reach = Reach(layer, next, moves);
  if (reach.Empty()) {
    return 0;
  }
  return static_cast<std::uint64_t>(reach.DHi - reach.DLo + 1) * (reach.BHi - reach.BLo + 1)
         << layer.OpenCount;
}

void TFittingCodes::AddCompletions(const TLayer& layer, const TLayer& next,
                                   const TGroupedMoves& moves, const std::uint64_t* from,
                                   std::uint64_t* into) {
  const TReach reach = Reach(layer, next, moves);
  if (reach.Empty()) {
    return;
  }
  // Which packed Q of this layer goes to which of the next; a copy bit that is no longer open
  // must have met equal values on both sides.
  std::array<std::size_t, 1u << MaxOpenBits> qFrom{};
  std::array<std::size_t, 1u << MaxOpenBits> qTo{};
  std::size_t pairs = 0;
  for (std::size_t packed = 0; packed < (std::size_t{1} << layer.OpenCount); ++packed) {
    const auto q2 = static_cast<std::uint8_t>(Expand(packed, layer.Open) ^ moves.Flips);
    if ((q2 & ~next.Open) == 0) {
      qFrom[pairs] = packed;
      qTo[pairs] = next.Pack(q2);
      ++pairs;
    }
  }
  const std::size_t width = static_cast<std::size_t>(reach.BHi - reach.BLo) + 1;
  const TRows rows{into + layer.Index(reach.DLo, reach.BLo, 0),
                   from + next.Index(reach.DLo + moves.DD, reach.BLo + moves.DB, 0),
                   (static_cast<std::size_t>(layer.BHi - layer.BLo) + 1) << layer.OpenCount,
                   (static_cast<std::size_t>(next.BHi - next.BLo) + 1) << next.OpenCount,
                   static_cast<std::size_t>(reach.DHi - reach.DLo + 1),
                   width,
                   moves.Ways};
  // Where Q keeps its open bit and no move changes it, a row is one run of cells.
  bool same = layer.OpenCount == next.OpenCount && pairs == (std::size_t{1} << layer.OpenCount);
  for (std::size_t k = 0; k < pairs && same; ++k) {
    same = qFrom[k] == qTo[k];
  }
  if (same) {
    AddRuns(rows, width << layer.OpenCount);
  } else if (layer.OpenCount == 1 && next.OpenCount == 1) {
    AddRowsOf<1, 1>(rows, qFrom.data(), qTo.data(), pairs);
  } else if (layer.OpenCount == 1 && next.OpenCount == 0) {
    AddRowsOf<1, 0>(rows, qFrom.data(), qTo.data(), pairs);
  } else if (layer.OpenCount == 0 && next.OpenCount == 1) {
    AddRowsOf<0, 1>(rows, qFrom.data(), qTo.data(), pairs);
  } else {
    for (std::size_t d = 0; d < rows.Count; ++d) {
      std::uint64_t* row = rows.Into + d * rows.IntoStride;
      const std::uint64_t* nextRow = rows.From + d * rows.FromStride;
      for (std::size_t b = 0; b < width; ++b) {
        for (std::size_t k = 0; k < pairs; ++k) {
          row[(b << layer.OpenCount) | qFrom[k]] +=
              rows.Ways * nextRow[(b << next.OpenCount) | qTo[k]];
        }
      }
    }
  }
}

void TFittingCodes::FillCompletions() {
  const std::size_t n = steps_.size();
  layers_[n].Completions[layers_[n].Index(0, FitBalance, 0)] = 1;
  for (std::size_t s = n; s-- > 0;) {
    for (const TGroupedMoves& g : steps_[s].Grouped) {
      AddCompletions(layers_[s], layers_[s + 1], g, layers_[s + 1].Completions.data(),
                     layers_[s].Completions.data());
    }
  }
}

std::uint64_t TFittingCodes::Count() const {
  if (empty_) {
    return 0;
  }
  // The first layer holds the start state alone, so this entry covers the whole box.
  return layers_[0].Completions[layers_[0].Index(0, 0, 0)];
}

bool TFittingCodes::ForEach(const std::function<bool(const TPasswordCode&)>& visit) const {
  // Besides saving the walk, this keeps Walk away from layers that BuildBounds left without a
  // table. Nothing was stopped, so the answer is true.
  if (Count() == 0) {
    return true;
  }
  TPasswordCode code{};
  return Walk(0, 0, 0, 0, code, visit);
}

bool TFittingCodes::Walk(std::size_t s, int d, int b, std::uint8_t q, TPasswordCode& code,
                         const std::function<bool(const TPasswordCode&)>& visit) const {
  if (s == steps_.size()) {
    return visit(code);
  }
  const TStep& step = steps_[s];
  const TLayer& next = layers_[s + 1];
  for (const TMove& move : step.Moves) {
    const std::uint8_t q2 = q ^ move.Flips;
    const int d2 = d + move.DD;
    const int b2 = b + move.DB;
    // The table is read last, since Index is valid only for a state within the bounds and with no
    // closed bit set. A nonzero entry means the branch ends in at least one visit.
    if ((q2 & ~next.Open) != 0 || !next.Holds(d2, b2) ||
        next.Completions[next.Index(d2, b2, q2)] == 0) {
      continue;
    }
    // Nothing is restored after the recursion: the next move overwrites the same positions, and
    // all 14 are set by the time `visit` runs. The visitor sees this shared buffer, so it must
    // copy a code it wants to keep.
    code[step.Indices[0]] = move.Letters[0];
    if (step.Indices[1] >= 0) {
      code[step.Indices[1]] = move.Letters[1];
    }
    // A refusal from `visit` passes up through all the levels and ends the listing.
    if (!Walk(s + 1, d2, b2, q2, code, visit)) {
      return false;
    }
  }
  return true;
}

}  // namespace ww
