/*
 * Shows errors in a message box and keeps them from leaving a step. RunShowingErrors catches what
 * the step throws and passes its message to ShowStandardError, which settles the caption and has
 * StandardErrorText finish the text.
 */
#include "services/standard_error.h"

#include <exception>

#include "services/application_title.h"
#include "services/error_report.h"

namespace ww {

// In UTF-8 the last byte of a character beyond ASCII lies above "." as the character does.
std::string StandardErrorText(std::string_view message) {
  std::string text(message);
  // Where char is signed, bytes from 0x80 up would be negative and compare below "." without the
  // cast. "Failed" becomes "Failed.", while "Failed!" stays, since "!" sorts lower.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text += '.';
  }
  return text;
}

void ShowStandardError(std::string_view message, std::string_view fallbackCaption) {
  std::string caption = ApplicationTitle();
  if (caption.empty()) {
    caption = fallbackCaption;
  }
  ShowMessageBox(StandardErrorText(message), caption, MB_ICONERROR);
}

bool RunShowingErrors(const std::function<void()>& step, std::string_view fallbackCaption) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    ShowStandardError(error.what(), fallbackCaption);
  } catch (...) {
    // A thrown object that is no std::exception carries no message to show, so a fixed one stands
    // in.
    ShowStandardError("An unknown error occurred", fallbackCaption);
  }
  return false;
}

}  // namespace ww
