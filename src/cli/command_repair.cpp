// wwpass repair: the fitting passwords a few misreadings away from the one given.
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/integer_option.h"
#include "cli/limit_option.h"
#include "cli/output_buffer.h"
#include "cli/record_text.h"
#include "codec/letters.h"
#include "finder/repair.h"
#include "finder/repair_listing.h"
#include "json/json.h"
#include "json/listing_totals_json.h"
#include "json/repair_json.h"
#include "json/typed_text_json.h"
#include "rules/state_summary.h"

namespace ww {
namespace {

// Used when --limit is not given; 0 is a valid value too and stands for no limit.
constexpr int DefaultLimit = 10;

constexpr const char* RepairFooter = R"(
PASSWORD is taken as the password field takes it; an unreadable letter may be given as
"？" or "?". An edit is one misread letter, two neighbouring letters swapped, a dropped
letter or an extra letter. Candidates without error lines come before those with, then
they are ranked by the cost of their edits (letters that look or sound alike cost less),
then by fewer warnings. A password that already fits is shown alone unless --max-edits is given.
--limit 0 lists every candidate. With --json the listing ends with a record of its
totals: {"totals": {"matches", "listed", "limit", "pages", "cut"}}.

Examples:
  wwpass repair チロミヲチヲノチイソホチテロ
  wwpass repair --max-edits 3 --limit 0 --json 'チロミ？チヲノチイソホチテロ'

Exit status: 0 when something was found, 1 when nothing was, 2 for a usage error,
3 when the output could not be written.)";

// A candidate without edits is the password as given, so it gets a heading without number or cost,
// and neither marks nor edit lines. `number` is ignored in that case.
void AppendCandidateText(std::string& out, std::size_t number, const TRepairCandidate& c,
                         TLanguage language) {
  const std::string password(CodeToLetters(c.Code).View());
  const std::string encryption = std::to_string(c.Encryption);
  if (c.Edits.empty()) {
    out += Word("cli.fits_as_is", language, {{"encryption", encryption}});
  } else {
    out += Word("cli.candidate", language,
                {{"number", std::to_string(number)},
                 {"cost", std::to_string(c.Cost)},
                 {"encryption", encryption}});
  }
  out += "\n  " + DisplayText(password) + "\n";
  if (!c.Edits.empty()) {
    out += "  " + ChangedMarkLine(c.Changed) + "\n";
  }
  for (const TRepairEdit& edit : c.Edits) {
    out += "  " +
           Word("cli.edit", language,
                {{"edit", RepairEditText(edit, language)}, {"cost", std::to_string(edit.Cost)}}) +
           "\n";
  }
  out += "  " + Word("cli.state", language, {{"summary", StateSummary(c.State, language)}}) + "\n";
  AppendFindingLines(out, c.Report.Findings, language, "  ");
}

// Counts the letters given as unreadable. The folded text is Shift_JIS with two bytes to a letter,
// so it is compared in steps of two; a single byte would not identify a letter.
std::size_t UnreadLetters(std::string_view folded) {
  std::size_t count = 0;
  // Written as `at + 1 < size` because `size - 1` would wrap around for an empty text. Eight bytes
  // are compared at 0, 2, 4 and 6; an odd last byte would be passed over.
  for (std::size_t at = 0; at + 1 < folded.size(); at += 2) {
    count += folded.substr(at, 2) == UnknownLetter ? 1 : 0;
  }
  return count;
}

class TRepairCommand final : public TCommand {
 public:
  void Configure(CLI::App& command) override {
    command.add_option("PASSWORD", password_, "The password as read, 14 letters or about")
        ->required();
    // The option itself is kept because Run must tell a given value from the default: typing
    // --max-edits 2 leaves the same number in the field as typing nothing, yet asks for more than
    // the fitting password alone.
    maxEditsOption_ =
        command.add_option("--max-edits", maxEdits_, "Edits allowed (0 to 3, default 2)")
            ->check(IntegerBetween(0, MostRepairEdits,
                                   "a count of edits from 0 to " + std::to_string(MostRepairEdits)))
            ->type_name("N");
    AddLimitOption(command, limit_, DefaultLimit, "candidate", "candidates");
    command.add_flag("--json", json_, "Print JSON Lines: one object per candidate");
    command.footer(RepairFooter);
  }

  int Run(const TCommandIo& io) override {
    const std::string folded = FoldFieldText(password_);
    // The last argument says whether --max-edits was given, whatever its value. The limit of 0 is
    // passed on as it is.
    const TRepairListing listing = ListRepairs(folded, maxEdits_, static_cast<std::size_t>(limit_),
                                               maxEditsOption_->count() > 0);
    const std::vector<TRepairCandidate>& candidates = listing.Candidates;
    const bool fits = listing.Fits;

    TOutputBuffer out(io.Out);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (json_) {
        AppendJsonLine(out.Text(), RepairCandidateToJson(candidates[i], io.Language));
      } else {
        // When the password fits, the first entry is taken to be the password itself, whose
        // heading has no number, so the others count 1, 2, 3 from index 1. Otherwise index 0 is
        // already candidate 1.
        AppendCandidateText(out.Text(), i + (fits ? 0 : 1), candidates[i], io.Language);
      }
    }
    // Written even when nothing was found, so a script can take the last record as the totals and
    // tell an empty listing from output that broke off.
    if (json_) {
      AppendJsonLine(out.Text(), ListingTotalsToJson(listing.Total, candidates.size(),
                                                     static_cast<std::uint64_t>(limit_)));
    } else {
      AppendClosingNote(out.Text(), folded, listing, io.Language);
    }
    out.Finish();
    // Here status 1 means that nothing was found. Error lines among a candidate's findings do not
    // change the status.
    return candidates.empty() ? ExitErrorLine : ExitClean;
  }

 private:
  // Text mode only. The note on a cut listing comes first and does not depend on the total; the
  // rest explains an empty result.
  void AppendClosingNote(std::string& out, std::string_view folded, const TRepairListing& listing,
                         TLanguage language) const {
    if (const std::string cut = RepairCutNote(listing, language); !cut.empty()) {
      out += Word("cli.limit_note", language, {{"cut", cut}}) + "\n";
    }
    if (listing.Total > 0) {
      return;
    }
    out += RepairNothingFound(maxEdits_, language) + "\n";
    const std::size_t unread = UnreadLetters(folded);
    // Points to the unread letters as the likely obstacle when there are more of them than edits
    // allowed: with --max-edits 2, three "？" bring this line and two do not.
    if (unread > static_cast<std::size_t>(maxEdits_)) {
      out += Word("cli.unread_letters", language, {{"count", std::to_string(unread)}}) + "\n";
    }
  }

  std::string password_;
  int maxEdits_ = DefaultRepairEdits;
  int limit_ = DefaultLimit;
  bool json_ = false;
  // Set by Configure and owned by the CLI::App, so Configure has to come before Run, and the app
  // must still exist when Run asks for the count.
  CLI::Option* maxEditsOption_ = nullptr;
};

}  // namespace

std::unique_ptr<TCommand> MakeRepairCommand() {
  return std::make_unique<TRepairCommand>();
}

}  // namespace ww
