/*
 * Proposes fitting passwords close to a given text. A backtracking search lines the text's letters
 * up with the 14 positions, keeping, replacing, swapping, inserting or deleting letters within a
 * limit on edits. Each complete alignment becomes a set of letters per position, which
 * TFittingCodes completes under every encryption number. The results meet in a map that keeps the
 * cheapest candidate per code, and these are finally decoded, checked for consistency and ranked.
 */
#include "finder/repair.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "codec/layout.h"
#include "finder/confusable_letters.h"
#include "finder/fitting_codes.h"
#include "finder/layout_sites.h"
#include "finder/letter_terms.h"

namespace ww {
namespace {

// The value of `letter` at `index` (0-based), or -1 when the position's alphabet lacks it.
int ValueAt(int index, std::string_view letter) {
  // Alphabets are numbered by position from 1, hence the shift. The letter's place in its alphabet
  // is its value.
  const TAlphabetLetters& letters = AlphabetOf(index + 1).Letters;
  const auto found = std::find(letters.begin(), letters.end(), letter);
  return found == letters.end() ? -1 : static_cast<int>(found - letters.begin());
}

std::vector<std::string_view> LettersOf(std::string_view text) {
  // The units are views into `text`, so the caller's text must outlive them. Five bytes give three
  // units of 2, 2 and 1 bytes.
  std::vector<std::string_view> letters;
  for (std::size_t at = 0; at < text.size(); at += 2) {
    letters.push_back(text.substr(at, 2));  // a stray last byte stays a unit of its own
  }
  return letters;
}

// One way to line the given letters up with the 14 positions: fixed letters, and edits whose
// new letters the search fills in.
struct TDraft {
  // Meaningful only for positions already lined up; later entries may be left over from an
  // abandoned branch until they are overwritten.
  TLetterSets Letters{};
  std::vector<TRepairEdit> Edits;
  int EditCount = 0;
  // Keeps an insertion and a deletion from standing side by side. Together they would replace one
  // letter, which Keep and Substitute already cover with fewer edits.
  enum class TLast { Other, Insert, Delete } Last = TLast::Other;
};

// False when some copy bit, both of whose sides are fixed letters, already disagrees.
bool CopiesCanAgree(const TLetterSets& letters, int encryption) {
  // A cheap test that spares Fill the tables of a search bound to find nothing. It must run per
  // encryption number, because the reference decides which content a letter stands for.
  const TPasswordCode& reference = ReferenceCode(encryption);
  std::uint8_t copyA = 0;
  std::uint8_t copyB = 0;
  std::array<bool, PasswordLength> fixed{};
  for (int p = 0; p < PasswordLength; ++p) {
    if (SizeOf(letters[p]) == 1) {
      fixed[p] = true;
      // A set of one value has one bit set, and the index of that bit is the letter value.
      const int x = std::countr_zero(letters[p]) ^ reference[p];
      copyA |= LetterTerms[p][x].CopyA;
      copyB |= LetterTerms[p][x].CopyB;
    }
  }
  for (int k = 0; k < CheckSumBits; ++k) {
    // An open position has added no bits, so a difference counts only when the letters on both
    // sides are fixed.
    if (fixed[CopyASites[k].Index] && fixed[CopyBSites[k].Index] &&
        (((copyA ^ copyB) >> k) & 1) != 0) {
      return false;
    }
  }
  return true;
}

class TRepairer {
 public:
  TRepairer(std::string_view given, int maxEdits) : given_(LettersOf(given)), max_(maxEdits) {}

  std::vector<TRepairCandidate> Run() {
    TDraft draft;
    Extend(0, 0, draft);
    // The text as given, when it fits, stays first; then a password the game takes without an
    // error line beats one it would refuse to finish with, however cheap that one's edits.
    using TRank = std::tuple<bool, bool, int, std::ptrdiff_t, std::string>;
    std::vector<std::pair<TRank, TRepairCandidate>> ranked;
    for (auto& [code, candidate] : best_) {
      candidate.State = DecodePassword(code, candidate.Encryption);
      candidate.Report = CheckConsistency(candidate.State);
      const auto warnings = std::count_if(
          candidate.Report.Findings.begin(), candidate.Report.Findings.end(),
          [](const TFinding& finding) { return finding.Level == THighlightLevel::Warning; });
      // False sorts before true: unedited comes before edited, then error-free before faulty.
      // Among edited candidates, one without errors at cost 9 thus precedes one with an error at
      // cost 2. Cost, warnings and finally the letters settle the rest.
      TRank rank(!candidate.Edits.empty(), candidate.Report.HasError, candidate.Cost, warnings,
                 std::string(CodeToLetters(code).View()));
      // This empties the candidates held in `best_`, so Run serves one call per object.
      ranked.emplace_back(std::move(rank), std::move(candidate));
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TRepairCandidate> candidates;
    candidates.reserve(ranked.size());
    for (auto& [rank, candidate] : ranked) {
      candidates.push_back(std::move(candidate));
    }
    return candidates;
  }

 private:
  // Lines up given letters from `i` with positions from `j` (both 0-based).
  void Extend(std::size_t i, int j, TDraft& draft) {
    const int left = max_ - draft.EditCount;
    // Letters left over minus positions left over. An insertion or a deletion changes this gap by
    // one and the other moves leave it alone, so closing it takes at least that many edits: 13
    // letters for 14 positions give -1, and with no edits left the branch ends at once.
    const int lengthGap = static_cast<int>(given_.size() - i) - (PasswordLength - j);
    if (std::abs(lengthGap) > left) {
      return;
    }
    if (i == given_.size() && j == PasswordLength) {
      Fill(draft);
      return;
    }
    if (i < given_.size() && j < PasswordLength) {
      Keep(i, j, draft);
      Substitute(i, j, draft);
      Swap(i, j, draft);
    }
    if (j < PasswordLength && draft.Last != TDraft::TLast::Delete) {
      Insert(i, j, draft);
    }
    if (i < given_.size() && draft.Last != TDraft::TLast::Insert) {
      Delete(i, j, draft);
    }
  }

  // Runs `next` with one more edit in the draft, then takes it back.
  template <typename Next>
  void WithEdit(TDraft& draft, TRepairEdit edit, TDraft::TLast last, Next next) {
    // All edits pass through here, so this is where the limit is enforced.
    if (draft.EditCount == max_) {
      return;
    }
    const TDraft::TLast before = draft.Last;
    draft.Edits.push_back(std::move(edit));
    ++draft.EditCount;
    draft.Last = last;
    next();
    // `Letters` is not restored, since each branch sets its own positions before it goes on.
    draft.Last = before;
    --draft.EditCount;
    draft.Edits.pop_back();
  }

  void Keep(std::size_t i, int j, TDraft& draft) {
    // A letter missing from this position's alphabet cannot stay here; the other moves have to
    // deal with it.
    const int value = ValueAt(j, given_[i]);
    if (value < 0) {
      return;
    }
    const TDraft::TLast before = draft.Last;
    draft.Letters[j] = OnlyLetter(value);
    draft.Last = TDraft::TLast::Other;
    Extend(i + 1, j + 1, draft);
    draft.Last = before;
  }

  void Substitute(std::size_t i, int j, TDraft& draft) {
    const int value = ValueAt(j, given_[i]);
    TRepairEdit edit{TEditKind::Substitute, j + 1, std::string(given_[i]), {}, 0, {}};
    WithEdit(draft, std::move(edit), TDraft::TLast::Other, [&] {
      // The given letter itself is left out, or Keep's codes would turn up again as edited ones:
      // value 5 leaves the set 0xFFFFFFDF. The cost stays 0 until Complete knows the new letter.
      draft.Letters[j] = value < 0 ? AnyLetter : AnyLetter & ~OnlyLetter(value);
      Extend(i + 1, j + 1, draft);
    });
  }

  void Swap(std::size_t i, int j, TDraft& draft) {
    // Two equal neighbours are skipped because swapping them changes nothing and Keep covers that
    // case.
    if (i + 1 >= given_.size() || j + 1 >= PasswordLength || given_[i] == given_[i + 1]) {
      return;
    }
    // The letters are looked up crosswise, each in the alphabet of the position it moves to, and
    // both must exist there.
    const int first = ValueAt(j, given_[i + 1]);
    const int second = ValueAt(j + 1, given_[i]);
    if (first < 0 || second < 0) {
      return;
    }
    TRepairEdit edit{TEditKind::Swap, j + 1, std::string(given_[i]), std::string(given_[i + 1]),
                     CostSwap,        {}};
    WithEdit(draft, std::move(edit), TDraft::TLast::Other, [&] {
      draft.Letters[j] = OnlyLetter(first);
      draft.Letters[j + 1] = OnlyLetter(second);
      Extend(i + 2, j + 2, draft);
    });
  }

  void Insert(std::size_t i, int j, TDraft& draft) {
    TRepairEdit edit{TEditKind::Insert, j + 1, {}, {}, CostDroppedLetter, {}};
    WithEdit(draft, std::move(edit), TDraft::TLast::Insert, [&] {
      draft.Letters[j] = AnyLetter;
      Extend(i, j + 1, draft);
    });
  }

  void Delete(std::size_t i, int j, TDraft& draft) {
    // Here the position counts letters of the given text, while for the other kinds of edit it is
    // a position in the code.
    TRepairEdit edit{TEditKind::Delete,      static_cast<int>(i) + 1,
                     std::string(given_[i]), {},
                     CostExtraLetter,        {}};
    WithEdit(draft, std::move(edit), TDraft::TLast::Delete, [&] { Extend(i + 1, j, draft); });
  }

  void Fill(const TDraft& draft) {
    for (int e = 1; e <= EncryptionCount; ++e) {
      if (!CopiesCanAgree(draft.Letters, e)) {
        continue;
      }
      // The weapon rule is off, so codes that break it are offered too and are judged later by
      // their consistency report.
      TFittingCodes(TSearchBox{e, draft.Letters, false}).ForEach([&](const TPasswordCode& code) {
        Offer(Complete(draft, code, e));
        return true;
      });
    }
  }

  static TRepairCandidate Complete(const TDraft& draft, const TPasswordCode& code, int e) {
    TRepairCandidate candidate;
    candidate.Code = code;
    candidate.Encryption = e;
    candidate.Edits = draft.Edits;
    const TPasswordText text = CodeToLetters(code);
    // The draft's edits are copied for each code, because a substituted or inserted letter is
    // known only once the search has filled it in. Substitutions are also priced here; the other
    // kinds got their cost when the edit was made.
    for (TRepairEdit& edit : candidate.Edits) {
      const int index = edit.Position - 1;
      switch (edit.Kind) {
        case TEditKind::Substitute: {
          edit.To = std::string(UnitOf(text.View(), edit.Position));
          const TSubstitutionCost cost = SubstitutionCost(edit.From, edit.To);
          edit.Cost = cost.Cost;
          edit.Reason = cost.Reason;
          candidate.Changed[index] = true;
          break;
        }
        case TEditKind::Insert:
          edit.To = std::string(UnitOf(text.View(), edit.Position));
          candidate.Changed[index] = true;
          break;
        case TEditKind::Swap:
          candidate.Changed[index] = candidate.Changed[index + 1] = true;
          break;
        // A deleted letter has no place in the code, so no position is marked as changed.
        case TEditKind::Delete:
          break;
      }
      candidate.Cost += edit.Cost;
    }
    return candidate;
  }

  void Offer(TRepairCandidate candidate) {
    // The same code can be reached through several alignments. `candidate` is passed as a copy, so
    // it is still whole if it has to replace the stored one below.
    auto [at, inserted] = best_.try_emplace(candidate.Code, candidate);
    // Lower cost wins, then fewer edits; on a full tie the candidate found first stays.
    if (!inserted && std::pair(candidate.Cost, candidate.Edits.size()) <
                         std::pair(at->second.Cost, at->second.Edits.size())) {
      at->second = std::move(candidate);
    }
  }

  std::vector<std::string_view> given_;
  int max_;
  std::map<TPasswordCode, TRepairCandidate> best_;
};

}  // namespace

std::vector<TRepairCandidate> RepairPassword(std::string_view given, int maxEdits) {
  // A negative limit is treated as 0, which tries the text as given. Passed on unchanged, it would
  // make Extend give up at the first call, even for a text that fits.
  return TRepairer(given, std::max(maxEdits, 0)).Run();
}

}  // namespace ww
