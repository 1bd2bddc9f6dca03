#include "win32/standard_error_box.h"

namespace ww {
namespace {

// Before the window sets its title, the box takes the program's name.
constexpr std::string_view ProgramName = "wwanalyzer";

}  // namespace

void ShowStandardError(std::string_view message) {
  ShowStandardError(message, ProgramName);
}

bool RunShowingErrors(const std::function<void()>& step) {
  return RunShowingErrors(step, ProgramName);
}

}  // namespace ww
