// Repair of whatever a player types, with any budget the front ends accept (the first byte
// picks it): every candidate is a password the game takes under its encryption number, its
// edits stay within the budget and add up to its cost, and carrying them out on the given
// letters gives exactly the candidate's letters.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codec/analysis.h"
#include "codec/letters.h"
#include "entry/password_field.h"
#include "finder/repair.h"
#include "finder/repair_listing.h"
#include "fuzz_require.h"
#include "pipeline/analysis_pipeline.h"

namespace {

using ww::fuzz::Require;

std::vector<std::string_view> LettersOf(std::string_view folded) {
  std::vector<std::string_view> letters;
  for (std::size_t at = 0; at < folded.size(); at += 2) {
    letters.push_back(folded.substr(at, 2));
  }
  return letters;
}

// The given letters with the edits carried out in order; empty when an edit does not find the
// letters it names where it says.
std::string CarryOut(const std::vector<std::string_view>& given,
                     const std::vector<ww::TRepairEdit>& edits) {
  std::string out;
  std::size_t read = 0;
  std::size_t written = 0;
  // Copies given letters unchanged until `untilWritten` letters are out (or, for a deletion,
  // until `untilRead` are read).
  const auto keepUntil = [&](std::size_t untilWritten, std::size_t untilRead) {
    while (written < untilWritten && read < untilRead && read < given.size()) {
      out += given[read++];
      ++written;
    }
    return written == untilWritten || read == untilRead;
  };
  constexpr std::size_t All = SIZE_MAX;
  for (const ww::TRepairEdit& edit : edits) {
    Require(edit.Position >= 1, "an edit's position counts from 1");
    const auto at = static_cast<std::size_t>(edit.Position - 1);
    const bool reached =
        edit.Kind == ww::TEditKind::Delete ? keepUntil(All, at) : keepUntil(at, All);
    if (!reached) {
      return {};
    }
    switch (edit.Kind) {
      case ww::TEditKind::Substitute:
        if (read >= given.size() || given[read] != edit.From || edit.From == edit.To) {
          return {};
        }
        out += edit.To;
        ++read;
        ++written;
        break;
      case ww::TEditKind::Swap:
        if (read + 1 >= given.size() || given[read] != edit.From || given[read + 1] != edit.To) {
          return {};
        }
        out += edit.To + edit.From;
        read += 2;
        written += 2;
        break;
      case ww::TEditKind::Insert:
        out += edit.To;
        ++written;
        break;
      case ww::TEditKind::Delete:
        if (read >= given.size() || given[read] != edit.From) {
          return {};
        }
        ++read;
        break;
    }
  }
  keepUntil(All, All);
  return out;
}

void CheckCandidate(const ww::TRepairCandidate& candidate,
                    const std::vector<std::string_view>& given, int budget) {
  const ww::TPasswordText text = ww::CodeToLetters(candidate.Code);
  const ww::TPasswordAnalysis analysis = ww::AnalyzePassword(std::string(text.View()));
  Require(analysis.Ok && analysis.Decoded, "a candidate passes the input checks");
  Require(analysis.Decoded->Result.Score == ww::ScoreFits, "a candidate fits");
  Require(analysis.Decoded->Result.Encryption == candidate.Encryption,
          "a candidate fits the encryption number it names");
  Require(candidate.State == analysis.Decoded->State, "a candidate decodes as analysed");
  Require(candidate.Report.HasError == ww::CheckConsistency(candidate.State).HasError,
          "a candidate's report is its state's");
  Require(static_cast<int>(candidate.Edits.size()) <= budget, "within the edit budget");
  int cost = 0;
  for (const ww::TRepairEdit& edit : candidate.Edits) {
    Require(edit.Cost >= 0, "no edit pays back");
    cost += edit.Cost;
  }
  Require(candidate.Cost == cost, "the cost is the edits' sum");
  Require(CarryOut(given, candidate.Edits) == text.View(), "the edits make the candidate");
}

bool Lists(const std::vector<ww::TRepairCandidate>& candidates, const ww::TPasswordCode& code) {
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](const ww::TRepairCandidate& c) { return c.Code == code; });
}

// A password one misread letter or one dropped letter away is always found again with one
// edit. `where` and `what` pick the position and the letter read instead.
void CheckFoundAgain(const ww::TPasswordCode& code, std::uint8_t where, std::uint8_t what) {
  const std::string text(ww::CodeToLetters(code).View());
  const int position = 1 + where % ww::PasswordLength;
  const std::size_t at = 2 * static_cast<std::size_t>(position - 1);
  const std::string_view misread = ww::AlphabetOf(position).Letters[what % 32];
  if (misread != ww::UnitOf(text, position)) {
    std::string given = text;
    given.replace(at, 2, misread);
    Require(Lists(ww::RepairPassword(given, 1), code), "a misread letter is found again");
  }
  std::string dropped = text;
  dropped.erase(at, 2);
  Require(Lists(ww::RepairPassword(dropped, 1), code), "a dropped letter is found again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const int budget = data[0] % (ww::MostRepairEdits + 1);
  const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string folded = ww::FoldPasswordInput(typed);
  const std::vector<std::string_view> given = LettersOf(folded);

  const std::vector<ww::TRepairCandidate> candidates = ww::RepairPassword(folded, budget);
  std::set<ww::TPasswordCode> codes;
  for (const ww::TRepairCandidate& candidate : candidates) {
    CheckCandidate(candidate, given, budget);
    Require(codes.insert(candidate.Code).second, "no candidate twice");
  }

  const ww::TPasswordAnalysis asTyped = ww::AnalyzePassword(folded);
  const bool fits = folded.size() == ww::PasswordTextBytes && asTyped.Decoded &&
                    asTyped.Decoded->Result.Score == ww::ScoreFits;
  const bool firstUnedited = !candidates.empty() && candidates.front().Edits.empty();
  Require(fits == firstUnedited, "the text itself comes first exactly when it fits");
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    Require(!candidates[i].Edits.empty(), "only the text itself needs no edit");
  }
  if (!candidates.empty() && size >= 3) {
    CheckFoundAgain(candidates.front().Code, data[size - 1], data[size - 2]);
  }
  return 0;
}
