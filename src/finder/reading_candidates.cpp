#include "finder/reading_candidates.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <queue>

#include "codec/layout.h"
#include "finder/consistency_limits.h"
#include "finder/layout_sites.h"
#include "finder/letter_set.h"
#include "finder/letter_terms.h"

namespace ww {
namespace {

// The checksum's dynamic programme, as in fitting_codes.h, but weighted by the reader's scores:
// the state after some letters is (D, B, Q) with D = checksum sum - copy A, B = balance and Q =
// copy A XOR copy B over the copy bits with one side placed. Letters are placed one at a time in
// this order of code indices: each copy bit's two sides follow each other, so at most one copy
// bit is open between two letters, and the five letters that move the balance (party, held keys,
// keys) come in the second half, where D has narrowed and the balance is nearly settled. The
// programme stays at a few thousand states a layer.
constexpr std::array<int, PasswordLength> PlacingOrder = {0,  8, 1,  9, 6,  7, 2,
                                                          10, 3, 11, 4, 12, 5, 13};

constexpr std::uint8_t CopyBitsOf(int index) {
  std::uint8_t bits = 0;
  for (int k = 0; k < CheckSumBits; ++k) {
    if (CopyASites[k].Index == index) {
      bits ^= static_cast<std::uint8_t>(1U << k);
    }
    if (CopyBSites[k].Index == index) {
      bits ^= static_cast<std::uint8_t>(1U << k);
    }
  }
  return bits;
}

// Layer i is the state before the i-th letter of PlacingOrder.
constexpr std::array<std::uint8_t, PasswordLength + 1> OpenBits = [] {
  std::array<std::uint8_t, PasswordLength + 1> open{};
  for (int i = 0; i < PasswordLength; ++i) {
    open[i + 1] = static_cast<std::uint8_t>(open[i] ^ CopyBitsOf(PlacingOrder[i]));
  }
  return open;
}();

constexpr bool AtMostOneOpenBit() {
  return std::all_of(OpenBits.begin(), OpenBits.end(),
                     [](std::uint8_t open) { return std::popcount(open) <= 1; }) &&
         OpenBits.back() == 0;
}
static_assert(AtMostOneOpenBit(),
              "the placing order must close each copy bit right after opening it");

struct TMoveTerms {
  int DD = 0;
  std::int8_t DB = 0;
  std::uint8_t Flips = 0;
};

struct TLayerShape {
  int DLo = 0, DHi = -1, BLo = 0, BHi = -1;
  std::uint8_t Open = 0;
  std::size_t Size = 0;

  bool Holds(int d, int b) const { return d >= DLo && d <= DHi && b >= BLo && b <= BHi; }
  // Q holds no bit outside Open, and Open at most one: Q is 0 or Open.
  std::size_t Index(int d, int b, std::uint8_t q) const {
    const std::size_t row =
        static_cast<std::size_t>(d - DLo) * static_cast<std::size_t>(BHi - BLo + 1) +
        static_cast<std::size_t>(b - BLo);
    return Open == 0 ? row : 2 * row + (q != 0 ? 1 : 0);
  }
};

// What the programme looks like whatever the scores and the encryption number: in content space
// (letter value XOR reference) the moves of every position are the same for all four numbers.
struct TShape {
  std::array<std::array<TMoveTerms, LetterValues>, PasswordLength> Moves{};  // by step, content x
  std::array<TLayerShape, PasswordLength + 1> Layers{};
};

TShape MakeShape() {
  TShape shape;
  std::array<std::array<int, 4>, PasswordLength> ranges{};  // DD low, high, DB low, high
  for (int i = 0; i < PasswordLength; ++i) {
    const int index = PlacingOrder[i];
    ranges[i] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                 std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (int x = 0; x < LetterValues; ++x) {
      const TLetterTerms& t = LetterTerms[index][x];
      TMoveTerms& move = shape.Moves[i][x];
      move.DD = t.Sum - t.CopyA;
      move.DB = t.Balance;
      move.Flips = static_cast<std::uint8_t>(t.CopyA ^ t.CopyB);
      ranges[i] = {std::min(ranges[i][0], move.DD), std::max(ranges[i][1], move.DD),
                   std::min(ranges[i][2], int{move.DB}), std::max(ranges[i][3], int{move.DB})};
    }
  }
  // Each layer keeps the states reachable from the start that can still reach the fit.
  std::array<std::array<int, 4>, PasswordLength + 1> forward{};
  std::array<std::array<int, 4>, PasswordLength + 1> backward{};
  forward[0] = {0, 0, 0, 0};
  for (int i = 0; i < PasswordLength; ++i) {
    const auto& f = forward[i];
    forward[i + 1] = {f[0] + ranges[i][0], f[1] + ranges[i][1], f[2] + ranges[i][2],
                      f[3] + ranges[i][3]};
  }
  backward[PasswordLength] = {0, 0, FitBalance, FitBalance};
  for (int i = PasswordLength; i-- > 0;) {
    const auto& b = backward[i + 1];
    backward[i] = {b[0] - ranges[i][1], b[1] - ranges[i][0], b[2] - ranges[i][3],
                   b[3] - ranges[i][2]};
  }
  for (int i = 0; i <= PasswordLength; ++i) {
    TLayerShape& layer = shape.Layers[i];
    layer.DLo = std::max(forward[i][0], backward[i][0]);
    layer.DHi = std::min(forward[i][1], backward[i][1]);
    layer.BLo = std::max(forward[i][2], backward[i][2]);
    layer.BHi = std::min(forward[i][3], backward[i][3]);
    layer.Open = OpenBits[i];
    layer.Size = static_cast<std::size_t>(layer.DHi - layer.DLo + 1) *
                 static_cast<std::size_t>(layer.BHi - layer.BLo + 1) * (layer.Open == 0 ? 1 : 2);
  }
  return shape;
}

const TShape& Shape() {
  static const TShape shape = MakeShape();
  return shape;
}

constexpr double NoWay = -std::numeric_limits<double>::infinity();

// The scores as the programme reads them: floored, and less each position's best, so that the
// likeliest letters weigh 1 and the sums stay well inside a double.
struct TFlooredScores {
  std::array<std::array<double, LetterValues>, PasswordLength> Relative{};
  double BestSum = 0;  // the sum of the positions' best scores
  TPasswordCode FirstChoice{};
};

TFlooredScores FloorScores(const TPositionScores& scores) {
  TFlooredScores floored;
  for (int p = 0; p < PasswordLength; ++p) {
    double best = NoWay;
    int first = 0;
    for (int v = 0; v < LetterValues; ++v) {
      const double score = scores[p][v];
      if (std::isfinite(score) && score > best) {
        best = score;
        first = v;
      }
    }
    if (best == NoWay) {
      best = 0;  // nothing readable: every letter as likely as any other
    }
    for (int v = 0; v < LetterValues; ++v) {
      const double score = scores[p][v];
      const double relative = std::isfinite(score) ? score - best : NoWay;
      floored.Relative[p][v] = std::max(relative, -ScoreFloorBelowBest);
    }
    floored.BestSum += best;
    floored.FirstChoice[p] = static_cast<TLetterValue>(first);
  }
  return floored;
}

// The programme of one encryption number, filled from the fit backwards: per state the best
// log-weight of a completion (for listing the likeliest first) and the sum of the weights of
// all completions.
class TWeightedProgramme {
 public:
  TWeightedProgramme(const TFlooredScores& scores, int encryption) : encryption_(encryption) {
    const TPasswordCode& reference = ReferenceCode(encryption);
    for (int i = 0; i < PasswordLength; ++i) {
      const int index = PlacingOrder[i];
      for (int x = 0; x < LetterValues; ++x) {
        logWeights_[i][x] = scores.Relative[index][x ^ reference[index]];
        weights_[i][x] = std::exp(logWeights_[i][x]);
      }
    }
    Fill();
  }

  int Encryption() const { return encryption_; }
  double Mass() const { return mass_[0][Shape().Layers[0].Index(0, 0, 0)]; }
  double Best(int layer, std::size_t state) const { return best_[layer][state]; }
  double LogWeight(int step, int x) const { return logWeights_[step][x]; }

  // The state after placing content `x` at step `step` from `state`, when it can still fit.
  bool Next(int step, std::uint32_t state, int x, std::uint32_t& next) const {
    const TShape& shape = Shape();
    const TLayerShape& layer = shape.Layers[step];
    const TLayerShape& after = shape.Layers[step + 1];
    int d = 0, b = 0;
    std::uint8_t q = 0;
    Unpack(layer, state, d, b, q);
    const TMoveTerms& move = shape.Moves[step][x];
    const auto q2 = static_cast<std::uint8_t>(q ^ move.Flips);
    // A copy bit that is no longer open must have met equal values on both sides.
    if ((q2 & ~after.Open) != 0 || !after.Holds(d + move.DD, b + move.DB)) {
      return false;
    }
    next = static_cast<std::uint32_t>(after.Index(d + move.DD, b + move.DB, q2));
    return best_[step + 1][next] != NoWay;
  }

 private:
  static void Unpack(const TLayerShape& layer, std::uint32_t state, int& d, int& b,
                     std::uint8_t& q) {
    std::size_t row = state;
    q = 0;
    if (layer.Open != 0) {
      q = (row & 1U) != 0 ? layer.Open : 0;
      row >>= 1U;
    }
    const auto width = static_cast<std::size_t>(layer.BHi) - layer.BLo + 1;
    d = layer.DLo + static_cast<int>(row / width);
    b = layer.BLo + static_cast<int>(row % width);
  }

  void Fill() {
    const TShape& shape = Shape();
    const TLayerShape& last = shape.Layers[PasswordLength];
    best_[PasswordLength].assign(last.Size, NoWay);
    mass_[PasswordLength].assign(last.Size, 0.0);
    best_[PasswordLength][last.Index(0, FitBalance, 0)] = 0;
    mass_[PasswordLength][last.Index(0, FitBalance, 0)] = 1;
    for (int i = PasswordLength; i-- > 0;) {
      const TLayerShape& layer = shape.Layers[i];
      const TLayerShape& after = shape.Layers[i + 1];
      const std::vector<double>& bestAfter = best_[i + 1];
      const std::vector<double>& massAfter = mass_[i + 1];
      std::vector<double>& best = best_[i];
      std::vector<double>& mass = mass_[i];
      best.assign(layer.Size, NoWay);
      mass.assign(layer.Size, 0.0);
      const int qCount = layer.Open == 0 ? 1 : 2;
      for (int d = layer.DLo; d <= layer.DHi; ++d) {
        for (int b = layer.BLo; b <= layer.BHi; ++b) {
          for (int qi = 0; qi < qCount; ++qi) {
            const std::uint8_t q = qi == 0 ? 0 : layer.Open;
            double top = NoWay;
            double sum = 0;
            for (int x = 0; x < LetterValues; ++x) {
              const TMoveTerms& move = shape.Moves[i][x];
              const auto q2 = static_cast<std::uint8_t>(q ^ move.Flips);
              const int d2 = d + move.DD;
              const int b2 = b + move.DB;
              if ((q2 & ~after.Open) != 0 || !after.Holds(d2, b2)) {
                continue;
              }
              const std::size_t next = after.Index(d2, b2, q2);
              if (bestAfter[next] == NoWay) {
                continue;
              }
              top = std::max(top, logWeights_[i][x] + bestAfter[next]);
              sum += weights_[i][x] * massAfter[next];
            }
            const std::size_t at = layer.Index(d, b, q);
            best[at] = top;
            mass[at] = sum;
          }
        }
      }
    }
  }

  int encryption_;
  std::array<std::array<double, LetterValues>, PasswordLength> logWeights_{};
  std::array<std::array<double, LetterValues>, PasswordLength> weights_{};
  std::array<std::vector<double>, PasswordLength + 1> best_;
  std::array<std::vector<double>, PasswordLength + 1> mass_;
};

// Lists the fitting codes of all four encryption numbers, likeliest first, by a best-first
// walk whose guide (the best completion of each state) is exact: a partial code is taken up in
// order of the best whole code it can still become, and each next letter of it is offered only
// once the likelier one before it has been taken up. A state's letters, in order, are the same
// whatever led to it, so each state's list is made once.
class TLikeliestCodes {
 public:
  struct TCode {
    TPasswordCode Code{};
    int Encryption = 0;
    double LogWeight = 0;  // relative to the sum of the positions' best scores
  };

  explicit TLikeliestCodes(const std::vector<TWeightedProgramme>& programmes)
      : programmes_(programmes), listOf_(programmes.size()) {
    const TShape& shape = Shape();
    const auto start = static_cast<std::uint32_t>(shape.Layers[0].Index(0, 0, 0));
    for (std::size_t e = 0; e < programmes_.size(); ++e) {
      for (int layer = 0; layer < PasswordLength; ++layer) {
        listOf_[e][layer].assign(shape.Layers[layer].Size, NoList);
      }
      const double best = programmes_[e].Best(0, start);
      if (best != NoWay) {
        partials_.push_back({0, static_cast<int>(e), 0, start, {}, -1, -1, 0});
        queue_.push({best, 0, partials_.size() - 1});
      }
    }
  }

  // The next likeliest fitting code; false when there is none left.
  bool Next(TCode& out) {
    while (!queue_.empty()) {
      const TQueued top = queue_.top();
      queue_.pop();
      const TPartial partial = partials_[top.Partial];
      if (partial.Parent >= 0 && partial.Rank + 1 < lists_[partial.List].size()) {
        Offer(static_cast<std::size_t>(partial.Parent), partial.List, partial.Rank + 1);
      }
      if (partial.Layer == PasswordLength) {
        out = {partial.Code, programmes_[partial.Programme].Encryption(), partial.LogWeight};
        return true;
      }
      const int list = ListOf(partial);
      if (!lists_[list].empty()) {
        Offer(top.Partial, list, 0);
      }
    }
    return false;
  }

 private:
  static constexpr int NoList = -1;

  struct TPartial {
    double LogWeight = 0;
    int Programme = 0;
    int Layer = 0;
    std::uint32_t State = 0;
    TPasswordCode Code{};
    int Parent = -1;  // the partial code it extends by one letter
    int List = -1;    // its parent's list of next letters, and its place in it
    std::size_t Rank = 0;
  };
  struct TChild {
    double Gain = 0;       // the letter's log-weight and the best completion after it
    double LogWeight = 0;  // the letter's alone
    std::uint8_t X = 0;
    std::uint32_t Next = 0;
  };
  // Among equal guides the longer partial code goes first, so that scores that tie (a reader
  // that saw nothing) lead straight to whole codes.
  struct TQueued {
    double Guide = 0;
    int Layer = 0;
    std::size_t Partial = 0;
    bool operator<(const TQueued& other) const {
      return Guide != other.Guide ? Guide < other.Guide : Layer < other.Layer;
    }
  };

  int ListOf(const TPartial& partial) {
    int& list = listOf_[partial.Programme][partial.Layer][partial.State];
    if (list != NoList) {
      return list;
    }
    const TWeightedProgramme& programme = programmes_[partial.Programme];
    std::vector<TChild> children;
    children.reserve(LetterValues);
    for (int x = 0; x < LetterValues; ++x) {
      std::uint32_t next = 0;
      if (programme.Next(partial.Layer, partial.State, x, next)) {
        const double weight = programme.LogWeight(partial.Layer, x);
        children.push_back({weight + programme.Best(partial.Layer + 1, next), weight,
                            static_cast<std::uint8_t>(x), next});
      }
    }
    std::sort(children.begin(), children.end(),
              [](const TChild& a, const TChild& b) { return a.Gain > b.Gain; });
    lists_.push_back(std::move(children));
    list = static_cast<int>(lists_.size() - 1);
    return list;
  }

  void Offer(std::size_t parent, int list, std::size_t rank) {
    const TChild child = lists_[list][rank];
    TPartial partial = partials_[parent];
    const int index = PlacingOrder[partial.Layer];
    const double guide = partial.LogWeight + child.Gain;
    partial.LogWeight += child.LogWeight;
    partial.Code[index] = static_cast<TLetterValue>(
        child.X ^ ReferenceCode(programmes_[partial.Programme].Encryption())[index]);
    ++partial.Layer;
    partial.State = child.Next;
    partial.Parent = static_cast<int>(parent);
    partial.List = list;
    partial.Rank = rank;
    partials_.push_back(partial);
    queue_.push({guide, partial.Layer, partials_.size() - 1});
  }

  const std::vector<TWeightedProgramme>& programmes_;
  // Per programme and layer, each state's list of next letters once made.
  std::vector<std::array<std::vector<int>, PasswordLength>> listOf_;
  std::vector<std::vector<TChild>> lists_;
  std::vector<TPartial> partials_;
  std::priority_queue<TQueued> queue_;
};

// The error rules a fitting code can break, without wording any: most of the likeliest codes
// of a garbled reading break one, and only those that are kept get the whole checks.
bool BreaksAnErrorRule(const TPasswordData& state) {
  const bool memberless = std::any_of(
      MemberWeapons.begin(), MemberWeapons.end(),
      [&](const TMemberWeapon& rule) { return state[rule.Weapon] && !state[rule.Member]; });
  const bool wholeParty = std::all_of(PartyMembers.begin(), PartyMembers.end(),
                                      [&](TFlag member) { return state[member]; });
  const bool shipWeapon = std::any_of(ShipWeapons.begin(), ShipWeapons.end(),
                                      [&](TFlag weapon) { return state[weapon]; });
  return memberless || (shipWeapon && !wholeParty) || state.BULLET > MaxBullet;
}

TReadCandidate MakeCandidate(const TLikeliestCodes::TCode& found, const TPasswordData& state,
                             const TFlooredScores& scores, double logMass) {
  TReadCandidate candidate;
  candidate.Code = found.Code;
  candidate.Encryption = found.Encryption;
  candidate.LogLikelihood = scores.BestSum + found.LogWeight;
  candidate.Confidence = std::clamp(std::exp(found.LogWeight - logMass), 0.0, 1.0);
  for (int p = 0; p < PasswordLength; ++p) {
    candidate.Changed[p] = found.Code[p] != scores.FirstChoice[p];
  }
  candidate.State = state;
  candidate.Report = CheckConsistency(candidate.State);
  return candidate;
}

// Likelier first, then by text, so that equal scores list the same way every time.
void RankByLikelihood(std::vector<TReadCandidate>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TReadCandidate& a, const TReadCandidate& b) {
                     if (a.LogLikelihood != b.LogLikelihood) {
                       return a.LogLikelihood > b.LogLikelihood;
                     }
                     return CodeToLetters(a.Code).View() < CodeToLetters(b.Code).View();
                   });
}

}  // namespace

std::vector<TReadCandidate> ReadingCandidates(const TPositionScores& scores, std::size_t limit) {
  if (limit == 0) {
    return {};
  }
  const TFlooredScores floored = FloorScores(scores);
  std::vector<TWeightedProgramme> programmes;
  programmes.reserve(EncryptionCount);
  double mass = 0;
  for (int e = 1; e <= EncryptionCount; ++e) {
    programmes.emplace_back(floored, e);
    mass += programmes.back().Mass();
  }
  const double logMass = std::log(mass);

  // The likeliest come first; the walk stops once `limit` of them have no error line, since
  // nothing after them can rank higher.
  std::vector<TReadCandidate> clean;
  std::vector<TReadCandidate> withErrors;
  TLikeliestCodes likeliest(programmes);
  TLikeliestCodes::TCode found;
  for (std::size_t examined = 0;
       clean.size() < limit && examined < MostReadCandidatesExamined && likeliest.Next(found);
       ++examined) {
    const TPasswordData state = DecodePassword(found.Code, found.Encryption);
    if (withErrors.size() == limit && BreaksAnErrorRule(state)) {
      continue;  // one more with an error line could not be listed
    }
    TReadCandidate candidate = MakeCandidate(found, state, floored, logMass);
    (candidate.Report.HasError ? withErrors : clean).push_back(std::move(candidate));
  }
  RankByLikelihood(clean);
  RankByLikelihood(withErrors);
  std::vector<TReadCandidate> candidates = std::move(clean);
  for (TReadCandidate& candidate : withErrors) {
    if (candidates.size() == limit) {
      break;
    }
    candidates.push_back(std::move(candidate));
  }
  if (!candidates.empty()) {
    TReadCandidate& first = candidates.front();
    const auto changed = std::count(first.Changed.begin(), first.Changed.end(), true);
    first.Sure =
        !first.Report.HasError && first.Confidence >= SureConfidence && changed <= SureMostChanged;
  }
  return candidates;
}

TPasswordCode FirstChoices(const TPositionScores& scores) {
  TPasswordCode code{};
  for (int p = 0; p < PasswordLength; ++p) {
    code[p] = static_cast<TLetterValue>(std::max_element(scores[p].begin(), scores[p].end()) -
                                        scores[p].begin());
  }
  return code;
}

}  // namespace ww
