#include "shell/standard_error_box.h"

#include <QCoreApplication>

#include "services/standard_error.h"

namespace ww {
namespace {

// Before the window sets its title, the box takes the application's name.
std::string ApplicationName() {
  return QCoreApplication::applicationName().toStdString();
}

}  // namespace

void ShowStandardError(std::string_view message) {
  ShowStandardError(message, ApplicationName());
}

bool RunShowingErrors(const std::function<void()>& step) {
  return RunShowingErrors(step, ApplicationName());
}

}  // namespace ww
