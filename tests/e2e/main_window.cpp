/*
 * Finds the program's main window and reads its password field by way of the clipboard.
 */
#include "e2e/main_window.h"

#include <gtest/gtest.h>

namespace ww::e2e {

std::string MainWindow(const TXSession& x) {
  auto window = x.FindWindow(MainWindowTitle);
  if (!window)
    ADD_FAILURE() << "the main window did not appear";
  return window.value_or("");
}

std::string PasswordShown(const TXSession& x, const std::string& window) {
  static int copies = 0;
  // A new number each call, so that an earlier sentinel still on the clipboard cannot pass for
  // this one.
  const std::string sentinel = "(nothing copied " + std::to_string(++copies) + ")";
  x.SetClipboard(sentinel);
  x.Click(window, PasswordX, PasswordY);
  x.Keys(window, {"ctrl+a", "ctrl+c"});
  return x.ClipboardOnceChanged(sentinel).value_or("");
}

}  // namespace ww::e2e
