#include "win32/standard_error_box.h"

#include <exception>

#include "services/application_title.h"
#include "services/error_report.h"

namespace ww {

namespace {

constexpr const char* ProgramName = "wwanalyzer";

}  // namespace

// Every byte of a character beyond ASCII lies above '.', as the character itself does.
std::string StandardErrorText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text += '.';
  }
  return text;
}

void ShowStandardError(std::string_view message) {
  std::string caption = ApplicationTitle();
  if (caption.empty()) {
    caption = ProgramName;
  }
  ShowMessageBox(StandardErrorText(message), caption, MB_ICONERROR);
}

bool RunShowingErrors(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    ShowStandardError(error.what());
  } catch (...) {
    ShowStandardError("An unknown error occurred");
  }
  return false;
}

}  // namespace ww
