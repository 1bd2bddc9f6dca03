#include "services/error_report.h"

#include <cstdio>

#include "services/error_log.h"
#include "services/local_clock.h"

namespace ww {
namespace {

// Programs without a window (and a window program before its box is installed) still owe the
// user the message.
class TStandardErrorBox final : public TMessageBox {
 public:
  void Show(std::string_view text, std::string_view caption, int) override {
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
  }
};

TMessageBox* installedBox = nullptr;
TMessageBox* programBox = nullptr;

TMessageBox& CurrentBox() {
  static TStandardErrorBox standardErrorBox;
  if (installedBox != nullptr)
    return *installedBox;
  if (programBox != nullptr)
    return *programBox;
  return standardErrorBox;
}

}  // namespace

void SetMessageBox(TMessageBox* box) {
  installedBox = box;
}

void SetProgramMessageBox(TMessageBox* box) {
  programBox = box;
}

void ShowMessageBox(std::string_view text, std::string_view caption, int icon) {
  CurrentBox().Show(text, caption, icon);
}

void ReportError(std::string_view text, std::string_view caption, int icon) {
  ShowMessageBox(text, caption, icon);
  // The entry carries the time the user closed the box, so the clock is read only now.
  AppendToLogFile(ErrorLogFileName, FormatLogEntry(text, caption, CurrentLocalTime()));
}

}  // namespace ww
