#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"

namespace ww::e2e {

// A private Xvfb server for the programs of one test, driven with xdotool as a user would.
class TXSession {
 public:
  TXSession();
  ~TXSession();
  TXSession(const TXSession&) = delete;
  TXSession& operator=(const TXSession&) = delete;

  // "DISPLAY=:N", for the environment of the programs started on this server.
  std::string DisplayVariable() const { return "DISPLAY=:" + std::to_string(display_); }

  // Runs an X client (xdotool, xclip, ...) against this server.
  test::TRunResult X(const std::vector<std::string>& argv, const std::string& input = {}) const;

  // The first visible window whose title matches the regular expression, waiting for it.
  std::optional<std::string> FindWindow(
      const std::string& title, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  bool WindowGone(const std::string& title,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  std::string WindowName(const std::string& window) const;
  // Left and top edge of a window on the screen.
  std::pair<int, int> WindowPosition(const std::string& window) const;

  void Click(const std::string& window, int x, int y) const;
  void Keys(const std::string& window, const std::vector<std::string>& keys) const;
  void Type(const std::string& window, const std::string& text) const;
  // What a user's click on the close box sends.
  void Close(const std::string& window) const;
  std::string Clipboard() const;
  // Puts text on the clipboard, as a sentinel that a later copy replaces.
  void SetClipboard(const std::string& text) const;
  // The clipboard once it no longer holds `sentinel`; nothing when it still does at the end
  // of the wait (the copy had nothing to copy).
  std::optional<std::string> ClipboardOnceChanged(
      const std::string& sentinel,
      std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

 private:
  int display_ = -1;
  test::TChild server_;
};

}  // namespace ww::e2e
