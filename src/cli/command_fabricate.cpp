#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/fabrication_output.h"
#include "cli/field_argument.h"
#include "cli/integer_option.h"
#include "cli/output_buffer.h"
#include "cli/state_text.h"
#include "cli/usage_error.h"
#include "cli/whole_input.h"
#include "codec/fabrication.h"
#include "finder/search_filter.h"
#include "json/fabrication_json.h"
#include "json/json.h"
#include "json/state_json.h"
#include "json/typed_text_json.h"
#include "pipeline/analysis_pipeline.h"
#include "pipeline/fabrication_pipeline.h"

namespace ww {
namespace {

// The least width of the key column in the help, in characters.
constexpr std::size_t FieldColumnWidth = 20;

// A --from password that the checks find an error in: the run ends with ExitErrorLine.
class TFromRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string FieldList() {
  std::string text = "\nFIELD is the settings key of a flag, in any letter case:\n";
  for (const TFlagInfo& info : FlagTable) {
    std::string key(info.Key);
    key.resize(std::max(key.size(), FieldColumnWidth), ' ');
    text += "  " + key + std::string(FlagGroupCaption(info.Group)) + ": " +
            std::string(info.Caption) + "\n";
  }
  text +=
      "A bare FIELD sets it, FIELD=0 clears it. --bullet takes the count as the bullet field\n"
      "does (blanks and leading zeros go, counts of " +
      std::to_string(StoredBulletMax + 1) +
      " and more keep their remainder in the\n"
      "password); for --encryption, 0 or leave it out draws the number at random. With --from,\n"
      "the state starts from that password's decoded state, its encryption number included;\n"
      "a --from password whose analysis finds an error is refused (exit status 1, its\n"
      "findings on standard error) unless --allow-errors is given.\n"
      "--seed makes the random draw repeatable; without it every run draws anew.\n\n"
      "With --json, \"stored_bullet\" is the count the password holds (the state's BULLET\n"
      "keeps the count asked for); --state-json FILE (or - for standard input) reads the\n"
      "state from a state object as the records of wwpass --json carry it (a file of at\n"
      "most 1 MB).\n\n"
      "Examples:\n"
      "  wwpass fabricate --encryption 1 PARTY_KONAMIMAN KEY_GOEMON --bullet 120\n"
      "  wwpass fabricate --from ツソアタイツアヤアタエツツソ RICE_BALL --json\n"
      "  wwpass analyze --json ツソアタイツアヤアタエツツソ | jq .state | wwpass fabricate "
      "--state-json -\n\n"
      "Exit status: 0 when the checks find no error, 1 when they do (or when the --from\n"
      "password has an error), 2 for a usage error, 3 when the input could not be read or\n"
      "the output written.";
  return text;
}

// The decoded state of a password, as "↓解析" would leave it in the window. A password whose
// analysis finds an error (a misreading, most often) would carry a wrong state into the new
// password without a word; it is refused unless `allowErrors`, and its findings are told.
TPasswordData StateOfPassword(std::string_view password, bool allowErrors, TLanguage language) {
  TPasswordAnalysis analysis = AnalyzePassword(FoldFieldText(password));
  auto findings = [&](const std::string& head) {
    std::string message = head;
    for (const TFinding& finding : analysis.Report.Findings) {
      message += "\n  " + FindingLine(finding, language);
    }
    return message;
  };
  if (!analysis.Decoded) {
    throw TUsageError(findings("--from '" + std::string(password) + "' does not analyse:"));
  }
  if (analysis.Report.HasError) {
    if (!allowErrors) {
      throw TFromRefused(findings("--from '" + std::string(password) +
                                  "' has errors, so its state may be misread; check the "
                                  "password (wwpass repair) or give --allow-errors:"));
    }
    std::fprintf(stderr, "wwpass: %s\n",
                 findings("--from '" + std::string(password) +
                          "' has errors; its state is used as decoded (--allow-errors):")
                     .c_str());
  }
  return analysis.Decoded->State;
}

// A state record takes about a kilobyte, a record that carries one a few; reading stops well
// before a file that is no state record (/dev/zero, a disk image) fills the memory.
constexpr std::size_t MaxStateJsonBytes = 1 << 20;

// The state of a state object, or of the "state" member of a record as wwpass --json writes it
// (so that a record of analyze, search or repair can be piped in as it is).
TPasswordData StateOfJson(const std::string& path, std::FILE* in) {
  const std::string text = ReadWholeInput(path, in, MaxStateJsonBytes);
  const std::string name = path == "-" ? std::string("standard input") : "'" + path + "'";
  const TJson json = TJson::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    throw TUsageError("--state-json: " + name + " holds no JSON object");
  }
  const auto inner = json.find("state");
  try {
    return StateFromJson(inner != json.end() && inner->is_object() ? *inner : json);
  } catch (const std::invalid_argument& e) {
    throw TUsageError("--state-json: " + name + ": " + e.what());
  }
}

class TFabricateCommand final : public TCommand {
 public:
  // Binds the options to the members below. Where a default value cannot be told from the same
  // value typed by the user, the option pointer is kept too, and Run later asks its count().
  void Configure(CLI::App& command) override {
    command.add_flag("--json", json_, "Print the result as one JSON object");
    encryptionOption_ =
        command
            .add_option("--encryption", encryption_,
                        "Encryption number 1-" + std::to_string(EncryptionCount) + ", 0 for random")
            ->check(IntegerBetween(0, EncryptionCount,
                                   "an encryption number 1 to " + std::to_string(EncryptionCount) +
                                       ", or 0 for random"))
            ->type_name("N");
    // Kept as text here: BulletFromArgument reads it later by the rules of the bullet field, which
    // a plain number option would not follow.
    bulletOption_ = command.add_option("--bullet", bullet_, "Bullet count")->type_name("TEXT");
    seedOption_ = command.add_option("--seed", seed_, "Seed of the random draw (0-4294967295)")
                      ->check(IntegerBetween(0, std::numeric_limits<std::uint32_t>::max(),
                                             "a seed from 0 to 4294967295"))
                      ->type_name("N");
    fromOption_ = command.add_option("--from", from_, "Start from the state of this password")
                      ->type_name("PASSWORD");
    // Has to be added after --from, because excludes() needs that option's pointer. The two are
    // alternatives: both would supply the whole starting state.
    stateJsonOption_ =
        command
            .add_option("--state-json", stateJson_,
                        "Start from a state object (or a record that carries one) read from "
                        "FILE, - for standard input")
            ->type_name("FILE")
            ->excludes(fromOption_);
    command.add_flag("--allow-errors", allowErrors_,
                     "Use a --from password even when its analysis finds an error");
    command.add_option("FIELD", fields_, "Flags to set (FIELD or FIELD=1) or clear (FIELD=0)")
        ->type_name("FIELD[=0|1]");
    command.footer(FieldList());
  }

  int Run(const TCommandIo& io) override {
    TPasswordData state;
    try {
      // Just the refused --from password is handled here. A TUsageError passes through to the
      // caller, as TCommand::Run promises.
      state = RequestedState(io.In, io.Language);
    } catch (const TFromRefused& refused) {
      std::fprintf(stderr, "wwpass: %s\n", refused.what());
      return ExitErrorLine;
    }
    // The time in seconds, as the window seeds, would give the same first draw to every run
    // within many seconds: scripts run wwpass far more often than people start the window.
    TRandomGenerator random(seedOption_->count() > 0 ? seed_ : std::random_device{}());
    // With --seed the generator starts from the given number, so the same state and seed repeat
    // the draw.
    const TStateFabrication fabrication = FabricateState(state, random.Source());
    TOutputBuffer out(io.Out);
    if (json_) {
      AppendJsonLine(out.Text(), FabricationToJson(fabrication, io.Language));
    } else {
      AppendFabricationText(out.Text(), fabrication, io.Language);
    }
    out.Finish();
    // The status follows the report on the new password, so a result with errors is still printed
    // in full before the run ends with 1.
    return fabrication.Report.HasError ? ExitErrorLine : ExitClean;
  }

 private:
  // Lays the arguments over the starting state in a fixed order: base, flags, encryption number,
  // bullet count. What is typed therefore wins over what --from or --state-json brought in.
  TPasswordData RequestedState(std::FILE* in, TLanguage language) const {
    TPasswordData state = fromOption_->count() > 0 ? StateOfPassword(from_, allowErrors_, language)
                          : stateJsonOption_->count() > 0 ? StateOfJson(stateJson_, in)
                                                          : TPasswordData{};
    for (const std::string& field : fields_) {
      const TFieldSetting setting = ParseFieldArgument(field);
      // Arguments are applied from left to right, so the last one for a flag counts: RICE_BALL
      // RICE_BALL=0 leaves it clear.
      state[setting.Flag] = setting.Value;
    }
    // Asks whether the option was given, not whether its value is 0. Left out, it keeps the number
    // that came with the base state; --encryption 0 replaces that number and asks for a random
    // one.
    if (encryptionOption_->count() > 0) {
      state.ENCRYPTION = encryption_;
    }
    // Left out, the base state's count stays; --bullet 0 is a real request that sets it to zero.
    if (bulletOption_->count() > 0) {
      state.BULLET = BulletFromArgument(bullet_);
      // The window keeps a negative count as typed; a password cannot hold one.
      if (state.BULLET < 0) {
        throw TUsageError("--bullet " + bullet_ + ": the bullet count is 0 or more");
      }
    }
    return state;
  }

  bool json_ = false;
  bool allowErrors_ = false;
  int encryption_ = 0;
  std::string bullet_;
  std::string from_;
  std::string stateJson_;
  // Read only when --seed was given, so that 0 can be a seed like other numbers.
  std::uint32_t seed_ = 0;
  std::vector<std::string> fields_;
  // Owned by the CLI11 command they were added to; null until Configure has run.
  CLI::Option* encryptionOption_ = nullptr;
  CLI::Option* bulletOption_ = nullptr;
  CLI::Option* fromOption_ = nullptr;
  CLI::Option* stateJsonOption_ = nullptr;
  CLI::Option* seedOption_ = nullptr;
};

}  // namespace

// The caller must call Configure before Run, since Run follows the option pointers without a
// check.
std::unique_ptr<TCommand> MakeFabricateCommand() {
  return std::make_unique<TFabricateCommand>();
}

}  // namespace ww
