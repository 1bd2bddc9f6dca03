#include <algorithm>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "cli/fabrication_output.h"
#include "cli/field_argument.h"
#include "cli/json.h"
#include "cli/output_buffer.h"
#include "cli/state_text.h"
#include "cli/usage_error.h"
#include "codec/fabrication.h"
#include "entry/password_field.h"
#include "pipeline/analysis_pipeline.h"
#include "pipeline/fabrication_pipeline.h"

namespace ww {
namespace {

constexpr std::size_t FieldColumnWidth = 20;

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
      "does (blanks and leading zeros go, counts of 1024 and more keep their remainder in the\n"
      "password); --encryption 0 or none draws the number at random. With --from, the state\n"
      "starts from that password's decoded state, its encryption number included.\n\n"
      "Exit status: 0 when the checks find no error, 1 when they do, 2 for a usage error,\n"
      "3 when the output could not be written.";
  return text;
}

// The decoded state of a password, as "↓解析" would leave it in the window.
TPasswordData StateOfPassword(std::string_view password) {
  TPasswordAnalysis analysis = AnalyzePassword(FoldPasswordInput(password));
  if (!analysis.Decoded) {
    std::string message = "--from '" + std::string(password) + "' does not analyse:";
    for (const std::string& line : analysis.Report.Lines) {
      message += "\n  " + line;
    }
    throw TUsageError(message);
  }
  return analysis.Decoded->State;
}

class TFabricateCommand final : public TCommand {
 public:
  void Configure(CLI::App& command) override {
    command.add_flag("--json", json_, "Print the result as one JSON object");
    encryptionOption_ =
        command.add_option("--encryption", encryption_, "Encryption number 1-4, 0 for random")
            ->check(CLI::Range(0, 4));
    bulletOption_ = command.add_option("--bullet", bullet_, "Bullet count")->type_name("TEXT");
    fromOption_ = command.add_option("--from", from_, "Start from the state of this password")
                      ->type_name("PASSWORD");
    command.add_option("FIELD", fields_, "Flags to set (FIELD or FIELD=1) or clear (FIELD=0)")
        ->type_name("FIELD[=0|1]");
    command.footer(FieldList());
  }

  int Run(const TCommandIo& io) override {
    const TPasswordData state = RequestedState();
    TRandomGenerator random(static_cast<std::uint32_t>(std::time(nullptr)));
    const TStateFabrication fabrication = FabricateState(state, random.Source());
    TOutputBuffer out(io.Out);
    if (json_) {
      AppendJsonLine(out.Text(), FabricationToJson(fabrication));
    } else {
      AppendFabricationText(out.Text(), fabrication);
    }
    out.Finish();
    return fabrication.Report.HasError ? ExitErrorLine : ExitClean;
  }

 private:
  TPasswordData RequestedState() const {
    TPasswordData state = fromOption_->count() > 0 ? StateOfPassword(from_) : TPasswordData{};
    for (const std::string& field : fields_) {
      const TFieldSetting setting = ParseFieldArgument(field);
      state[setting.Flag] = setting.Value;
    }
    if (encryptionOption_->count() > 0) {
      state.ENCRYPTION = encryption_;
    }
    if (bulletOption_->count() > 0) {
      state.BULLET = BulletFromArgument(bullet_);
    }
    return state;
  }

  bool json_ = false;
  int encryption_ = 0;
  std::string bullet_;
  std::string from_;
  std::vector<std::string> fields_;
  CLI::Option* encryptionOption_ = nullptr;
  CLI::Option* bulletOption_ = nullptr;
  CLI::Option* fromOption_ = nullptr;
};

}  // namespace

std::unique_ptr<TCommand> MakeFabricateCommand() {
  return std::make_unique<TFabricateCommand>();
}

}  // namespace ww
