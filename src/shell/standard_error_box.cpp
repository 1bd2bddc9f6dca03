/*
 * Turns an exception escaping a step into an error box, with the program's title, or else Qt's
 * application name, as its caption.
 */
#include "shell/standard_error_box.h"

#include <QApplication>
#include <QString>

#include "services/application_title.h"
#include "services/error_report.h"

namespace ww {

std::string StandardErrorText(std::string_view message) {
  std::string text(message);
  const QString unicode = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  // Compares UTF-16 values: "Disk full" gains a dot, while "Done." and "Ready!" do not, as "!"
  // (0x21) sorts below "." (0x2E).
  if (!unicode.isEmpty() && unicode.back() > QChar(u'.')) {
    text += '.';
  }
  return text;
}

void ShowStandardError(std::string_view message) {
  std::string caption = ApplicationTitle();
  if (caption.empty()) {
    caption = QCoreApplication::applicationName().toStdString();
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
