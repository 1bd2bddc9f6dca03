/*
 * Routes event delivery through RunShowingErrors, so an exception stops at notify, which then
 * returns false.
 */
#include "shell/window_application.h"

#include "shell/standard_error_box.h"

namespace ww {

TWindowApplication::TWindowApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TWindowApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunShowingErrors([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace ww
