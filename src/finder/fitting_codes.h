#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "codec/letters.h"
#include "finder/letter_set.h"

namespace ww {

// A box of codes to search under one encryption number: a set of letter values per position.
struct TSearchBox {
  int Encryption = 1;
  TLetterSets Letters = AnyLetters;
  // Leave out codes that give a projectile weapon to a member who is not in the party.
  bool MembersKeepTheirWeapons = false;
};

// The codes of a box that score 0 under its encryption number, counted exactly and listed
// without a blind loop over letters.
//
// Dynamic programming over the positions (see letter_terms.h): the state after some positions
// is (D, B, Q) with D = checksum sum - copy A so far, B = balance so far, and Q = copy A XOR
// copy B over the copy bits of which only one side has been placed yet. A code fits when it
// ends in (0, FitBalance, 0). A table of completions per state, filled from the end, gives the
// count at the start and lets the listing follow only branches that still lead to a fit.
class TFittingCodes {
 public:
  explicit TFittingCodes(const TSearchBox& box);

  // Fewer than 2^58 per encryption number: eight copy-B bits follow from copy A, and the
  // held-key field from the keys and party; so the count cannot overflow.
  std::uint64_t Count() const;

  // The fitting codes of the box that hold the letters of at least one of `placements` (at
  // most 32), each code counted once however many it holds.
  //
  // The same programme, with one more part to the state: which placements the letters so far
  // still agree with. Once the letters of an agreeing placement are all placed, or none
  // agrees any more, the rest is the box's own completions; so only the undecided states need
  // tables of their own, each over the part of its layer it can reach. Their number follows
  // how many placements a layer leaves half placed, not how often the word overlaps itself.
  std::uint64_t CountHoldingAny(const std::vector<TLetterSets>& placements) const;

  // What the counts cost, as the additions of their programmes: Count's, and CountHoldingAny's
  // with it.
  std::uint64_t Work() const;
  std::uint64_t HoldingAnyWork(const std::vector<TLetterSets>& placements) const;

  // Visits the fitting codes in order of their letter values, taken position by position in
  // the search order. Returns false when `visit` returned false (the listing stops there).
  bool ForEach(const std::function<bool(const TPasswordCode&)>& visit) const;

 private:
  struct TMove {
    std::array<TLetterValue, 2> Letters{};
    std::int16_t DD = 0;
    std::int8_t DB = 0;
    std::uint8_t Flips = 0;  // copy A XOR copy B bits set by the letters of the move
  };
  struct TGroupedMoves {
    std::int16_t DD = 0;
    std::int8_t DB = 0;
    std::uint8_t Flips = 0;
    std::uint64_t Ways = 0;
  };
  // A move's terms as one sortable number: equal terms, equal keys.
  static std::uint32_t MoveKey(std::int16_t dd, std::int8_t db, std::uint8_t flips) {
    return static_cast<std::uint32_t>(dd + 0x8000) << 16 |
           static_cast<std::uint32_t>(db + 0x80) << 8 | flips;
  }
  static TGroupedMoves GroupOf(std::uint32_t key, std::uint64_t ways) {
    return {static_cast<std::int16_t>(static_cast<int>(key >> 16) - 0x8000),
            static_cast<std::int8_t>(static_cast<int>((key >> 8) & 0xFF) - 0x80),
            static_cast<std::uint8_t>(key & 0xFF), ways};
  }
  struct TStep {
    std::array<int, 2> Indices{};  // code indices; a second index of -1 means one position
    std::vector<TMove> Moves;      // in order of letter values
    std::vector<TGroupedMoves> Grouped;
  };
  struct TLayer {
    int DLo = 0, DHi = -1, BLo = 0, BHi = -1;
    std::uint8_t Open = 0;  // copy bits with one side placed
    int OpenCount = 0;      // how many
    std::vector<std::uint64_t> Completions;
    bool Holds(int d, int b) const { return d >= DLo && d <= DHi && b >= BLo && b <= BHi; }
    std::size_t Size() const {
      return static_cast<std::size_t>(DHi - DLo + 1) * (BHi - BLo + 1) << OpenCount;
    }
    std::size_t Pack(std::uint8_t q) const {
      std::size_t packed = 0;
      int out = 0;
      for (std::uint8_t rest = Open; rest != 0; rest &= rest - 1, ++out) {
        if ((q & rest & -rest) != 0) {
          packed |= std::size_t{1} << out;
        }
      }
      return packed;
    }
    std::size_t Index(int d, int b, std::uint8_t q) const {
      const std::size_t row = static_cast<std::size_t>(d - DLo) * (BHi - BLo + 1) + (b - BLo);
      return (row << OpenCount) | Pack(q);
    }
  };

  struct TAgreement;
  TAgreement Agree(const std::vector<TLetterSets>& placements) const;

  void BuildSteps(const TSearchBox& box);
  bool BuildBounds();
  void FillCompletions();
  // The states of a layer that a group of moves takes into the next: a range of D and of B.
  struct TReach {
    int DLo, DHi, BLo, BHi;
    bool Empty() const { return DLo > DHi || BLo > BHi; }
  };
  static TReach Reach(const TLayer& layer, const TLayer& next, const TGroupedMoves& moves);
  static std::uint64_t Additions(const TLayer& layer, const TLayer& next,
                                 const TGroupedMoves& moves);
  static void AddCompletions(const TLayer& layer, const TLayer& next, const TGroupedMoves& moves,
                             const std::uint64_t* from, std::uint64_t* into);
  bool Walk(std::size_t step, int d, int b, std::uint8_t q, TPasswordCode& code,
            const std::function<bool(const TPasswordCode&)>& visit) const;

  std::vector<TStep> steps_;
  std::vector<TLayer> layers_;  // layer i is the state before step i
  bool empty_ = false;
};

}  // namespace ww
