// wwpass search: the fitting passwords that match a pattern of letters and wildcards.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/field_argument.h"
#include "cli/interrupt.h"
#include "cli/limit_option.h"
#include "cli/output_buffer.h"
#include "cli/record_text.h"
#include "cli/state_text.h"
#include "cli/usage_error.h"
#include "codec/layout.h"
#include "finder/search.h"
#include "finder/search_filter.h"
#include "finder/search_pattern.h"
#include "json/json.h"
#include "json/listing_totals_json.h"
#include "json/search_json.h"
#include "rules/consistency.h"
#include "rules/state_summary.h"

namespace ww {
namespace {

// SearchFooter fills in only {bullet_max}; other braces, such as those of the totals example, are
// printed as they stand.
constexpr const char* SearchFooterTemplate = R"(
PATTERN is up to 14 letters from the first on; "？" or "?" stands for any letter, and so
does each place a shorter PATTERN leaves (a note on standard error says so). The rest is
folded as the password field folds it (romaji, hiragana or katakana of either width; spaces,
tabs, hyphens, slashes, dots and commas vanish). With
--anywhere, PATTERN is a word of 1 to 14 letters that the password holds at any position
its letters can stand in (odd positions ア～ミ, even ソ～ン); a password that holds it
twice is listed once. FIELD is
the settings key of a flag (see wwpass fabricate --help): a bare FIELD or FIELD=1 asks
for it set, FIELD=0 for it clear. --bullet asks for a decoded bullet count (0..{bullet_max}).
Without --allow-errors, passwords whose state the checks report an error for are left
out. Matches come by encryption number, 1 first. --limit 0 lists every match; Ctrl-C
stops a long listing with the whole records found so far (at once when the reader has
stopped reading, such as a pager left open). With --json the listing ends
with a record of its totals: {"totals": {"matches", "listed", "limit", "pages", "cut"}}.
--count counts every match; --limit does not apply to it.

Examples:
  wwpass search コナミ --limit 5
  wwpass search konami --limit 5
  wwpass search --anywhere コナミ RICE_BALL MANTLE=0 --count
  wwpass search --json 'イワイワイワイワイワ？？？？' | jq -r 'select(.password) | .password'

Exit status: 0 when something was found, 1 when nothing was, 2 for a usage error,
3 when the output could not be written, 130 when stopped with Ctrl-C. A closed pipe
(wwpass search ... | head) ends it by SIGPIPE, as it ends other filters (141 in the shell).)";

// The footer with the bullet filter's range as the core gives it.
std::string SearchFooter() {
  std::string footer = SearchFooterTemplate;
  constexpr std::string_view Slot = "{bullet_max}";
  // Only the first slot is replaced, and the template must keep it: without it find gives npos and
  // replace throws std::out_of_range.
  footer.replace(footer.find(Slot), Slot.size(), std::to_string(StoredBulletMax));
  return footer;
}

// A progress line on standard error, only for a person at a terminal and only once the search
// has taken a while.
class TProgressLine {
 public:
  // Clearing here too takes the line off the terminal when an exception leaves the search before
  // List reaches its own Clear.
  ~TProgressLine() { Clear(); }
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  explicit TProgressLine(TLanguage language)
      : shown_(::isatty(fileno(stderr)) != 0), language_(language) {}
  void Update(int encryption, std::uint64_t found) {
    const auto now = std::chrono::steady_clock::now();
    // Both waits must be over. With calls 400, 520, 650 and 730 ms after the start, the line is
    // drawn at 520 and 730: 400 is within Delay, and 650 comes only 130 ms after the last drawing.
    if (!shown_ || now - start_ < Delay || now - last_ < Interval) {
      return;
    }
    last_ = now;
    const std::string line = Word("cli.searching", language_,
                                  {{"encryption", std::to_string(encryption)},
                                   {"count", std::to_string(EncryptionCount)},
                                   {"found", std::to_string(found)}});
    // The carriage return without a newline makes each drawing overwrite the one before on the
    // same terminal line.
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    drawn_ = true;
  }

  void Clear() {
    if (drawn_) {
      // Returns to the first column and erases to the end of the line. Resetting drawn_ makes a
      // second Clear, such as the destructor's, write nothing.
      std::fputs("\r\033[K", stderr);
      drawn_ = false;
    }
  }

 private:
  static constexpr auto Delay = std::chrono::milliseconds(500);
  static constexpr auto Interval = std::chrono::milliseconds(200);
  bool shown_;
  TLanguage language_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_{};
};

void AppendMatchText(std::string& out, const TSearchMatchRecord& record, TLanguage language) {
  out += DisplayText(record.Password) + "  " + EncryptionLine(record.Encryption, language);
  out += "  " + Word("cli.state", language, {{"summary", StateSummary(record.State, language)}}) +
         "\n";
  AppendFindingLines(out, record.Report.Findings, language, "  ");
}

// Configure binds the options to the members, Query turns them into a TSearchQuery, and Run hands
// that to Count or List. Configure must come before Run, which goes through the option pointers it
// sets.
class TSearchCommand final : public TCommand {
 public:
  // CLI11 keeps references to the members and fills them while parsing, so the command object has
  // to outlive the parse and stay where it is.
  void Configure(CLI::App& command) override {
    command
        .add_option("PATTERN", pattern_,
                    "Up to 14 letters from the first, \"？\" or \"?\" for any letter")
        ->required();
    command
        .add_option("FIELD", fields_,
                    "Flags the state must have set (FIELD or FIELD=1) "
                    "or clear (FIELD=0)")
        ->type_name("FIELD[=0|1]");
    limitOption_ = AddLimitOption(command, limit_, SearchPageSize, "match", "matches");
    command.add_flag("--anywhere", anywhere_,
                     "PATTERN is a word to find at any position it can stand in");
    command.add_flag("--count", count_, "Print the exact number of matches instead");
    command.add_flag("--allow-errors", allowErrors_,
                     "Also list passwords whose state the checks report an error for");
    bulletOption_ = command.add_option("--bullet", bullet_, "The bullet count the state must have")
                        ->type_name("N");
    command.add_flag("--json", json_, "Print JSON Lines: one object per match");
    command.footer(SearchFooter());
  }

  int Run(const TCommandIo& io) override {
    // The query is built before any output exists, so a usage error is thrown with nothing written
    // to io.Out.
    const TSearchQuery query = Query(io.Language);
    // Counting returns before the interrupt catcher is made, so Ctrl-C keeps its earlier effect
    // during a count.
    if (count_) {
      TOutputBuffer out(io.Out);
      const int status = Count(query, out);
      out.Finish();
      return status;
    }
    // Ctrl-C ends the listing early instead of the program, also while the last records are
    // written, and also when the output waits for a reader who stopped reading.
    const TInterruptCatcher interrupt;
    TOutputBuffer out(io.Out);
    std::uint64_t listed = 0;
    const int status = List(query, out, io.Language, interrupt, listed);
    out.Finish();
    // Asked after Finish because Ctrl-C may also come during the final write. An interrupt then
    // replaces whatever status List returned, and `listed` still holds the number of records made.
    if (interrupt.Caught()) {
      std::fprintf(stderr, "wwpass: interrupted after %llu matches%s\n",
                   static_cast<unsigned long long>(listed),
                   out.GaveUp() ? ", while the output waited for its reader; the last of them "
                                  "may not have been written whole"
                                : "");
      return ExitInterrupted;
    }
    return status;
  }

 private:
  // No lines means the pattern was accepted. Otherwise this throws, so Query uses a parse result
  // only after passing its lines through here.
  static void RefusePattern(const std::string& pattern, const std::vector<std::string>& lines) {
    if (lines.empty()) {
      return;
    }
    std::string message = "PATTERN '" + pattern + "' cannot be used:";
    for (const std::string& line : lines) {
      message += "\n  " + line;
    }
    throw TUsageError(message);
  }

  TSearchQuery Query(TLanguage language) const {
    TSearchQuery query;
    // Exactly one form of the pattern goes into the query: Placements for a word at any position,
    // Letters for a pattern read from the first letter on.
    if (anywhere_) {
      TSearchWord word = ParseSearchWord(pattern_, language);
      RefusePattern(pattern_, word.Lines);
      query.Placements = std::move(word.Placements);
    } else {
      const TSearchPattern pattern = ParseSearchPatternFromStart(pattern_, language);
      RefusePattern(pattern_, pattern.Lines);
      // Notes do not refuse the pattern. They go to standard error so that the standard output of
      // --json holds nothing but JSON Lines.
      for (const std::string& note : pattern.Notes) {
        std::fprintf(stderr, "%s\n", note.c_str());
      }
      query.Letters = pattern.Letters;
    }
    // Every FIELD adds one condition, in the order given: `RICE_BALL MANTLE=0` adds RICE_BALL with
    // true and MANTLE with false. Repeated fields are passed on as they are, not merged.
    for (const std::string& field : fields_) {
      const TFieldSetting setting = ParseFieldArgument(field);
      query.Flags.push_back({setting.Flag, setting.Value});
    }
    // The option's count tells whether --bullet was given. The text cannot: it is empty without
    // the option, while an empty value that was given means a bullet count of 0.
    if (bulletOption_->count() > 0) {
      const std::int32_t bullet = BulletFromArgument(bullet_);
      if (const auto fault = SearchBulletFault(bullet, language)) {
        throw TUsageError("--bullet " + bullet_ + ": a password holds a bullet count of 0 to " +
                          std::to_string(StoredBulletMax) + ":\n  " + *fault);
      }
      query.Bullet = bullet;
    }
    query.AllowErrors = allowErrors_;
    return query;
  }

  int Count(const TSearchQuery& query, TOutputBuffer& out) const {
    // limit_ holds a default even when --limit is absent, so only the option's count shows that
    // the user gave one. The notice changes nothing else: the count goes on and its status is
    // kept.
    if (limitOption_->count() > 0) {
      std::fputs("wwpass: --limit does not apply to --count, which counts every match\n", stderr);
    }
    const std::uint64_t count = CountMatches(query);
    if (json_) {
      AppendJsonLine(out.Text(), TJson{{"count", count}});
    } else {
      out.Text() += std::to_string(count) + "\n";
    }
    return count > 0 ? ExitClean : ExitErrorLine;
  }

  // The listing, `listed` counting its records; the caller says when it was interrupted.
  int List(const TSearchQuery& query, TOutputBuffer& out, TLanguage language,
           const TInterruptCatcher& interrupt, std::uint64_t& listed) const {
    TProgressLine progress(language);
    const std::uint64_t limit = static_cast<std::uint64_t>(limit_);
    TSearchControl control;
    // The match callback below does not ask about Ctrl-C, so an interrupt ends the search through
    // this function. It also repeats the output's two stop conditions, for which the callback
    // needs a match to run.
    control.ShouldStop = [&] { return interrupt.Caught() || out.Failed() || out.GaveUp(); };
    control.Progress = [&](int encryption, std::uint64_t found) {
      progress.Update(encryption, found);
    };
    ForEachMatch(
        query,
        [&](const TSearchMatch& match) {
          const TSearchMatchRecord record = SearchMatchRecord(match);
          if (json_) {
            AppendJsonLine(out.Text(), SearchMatchToJson(record, language));
          } else {
            AppendMatchText(out.Text(), record, language);
          }
          // Commit follows the complete record, in either format, so a record is never committed
          // half built.
          out.Commit();
          ++listed;
          // Returning false ends the search. `listed` has already been raised, so with --limit 5
          // the fifth match gives 5 < 5 and stops right after being written; limit 0 skips that
          // test.
          return !out.Failed() && !out.GaveUp() && (limit == 0 || listed < limit);
        },
        control);
    // The progress line goes before the closing text is made, so that a terminal showing both
    // streams does not mix them.
    progress.Clear();
    if (out.Failed()) {
      return ExitIoFailed;  // Finish reports it
    }
    // An interrupted listing gets neither totals nor a closing note, since its count says nothing
    // about how many matches there are. Run writes the message instead.
    if (interrupt.Caught()) {
      return ExitInterrupted;
    }
    if (json_) {
      AppendTotals(query, listed, out);
    } else {
      AppendClosingNote(query, listed, out, language);
    }
    return listed > 0 ? ExitClean : ExitErrorLine;
  }

  // The last record of a JSON listing: what the text output says in its closing note.
  void AppendTotals(const TSearchQuery& query, std::uint64_t listed, TOutputBuffer& out) const {
    // A listing that ended below the limit ran out of matches, so `listed` is the total and no
    // second search is needed. With a limit of 20, 7 records mean a total of 7, while 20 records
    // may hide more and CountMatches has to tell.
    const bool mayBeCut = limit_ != 0 && listed >= static_cast<std::uint64_t>(limit_);
    const std::uint64_t total = mayBeCut ? CountMatches(query) : listed;
    AppendJsonLine(out.Text(),
                   ListingTotalsToJson(total, listed, static_cast<std::uint64_t>(limit_)));
  }

  void AppendClosingNote(const TSearchQuery& query, std::uint64_t listed, TOutputBuffer& out,
                         TLanguage language) const {
    if (listed == 0) {
      out.Text() += std::string(Word("cli.nothing_found", language)) + "\n";
      return;
    }
    // As in AppendTotals, only a listing that reached a limit other than 0 is worth counting
    // again.
    if (limit_ == 0 || listed < static_cast<std::uint64_t>(limit_)) {
      return;
    }
    const std::uint64_t total = CountMatches(query);
    // When there are exactly as many matches as the limit, nothing was cut and no note is written.
    if (total > listed) {
      const std::string cut =
          Word("listing.cut", language,
               {{"total", std::to_string(total)}, {"shown", std::to_string(listed)}});
      out.Text() += Word("cli.limit_note", language, {{"cut", cut}}) + "\n";
    }
  }

  std::string pattern_;
  std::vector<std::string> fields_;
  int limit_ = SearchPageSize;
  bool count_ = false;
  bool anywhere_ = false;
  bool allowErrors_ = false;
  // Kept as text so that BulletFromArgument, not CLI11, decides what counts as a number and words
  // the refusal.
  std::string bullet_;
  bool json_ = false;
  // Both options belong to the CLI::App; these pointers only ask whether they were given, and are
  // null until Configure has run.
  CLI::Option* bulletOption_ = nullptr;
  CLI::Option* limitOption_ = nullptr;
};

}  // namespace

std::unique_ptr<TCommand> MakeSearchCommand() {
  return std::make_unique<TSearchCommand>();
}

}  // namespace ww
