/*
 * Drives programs on a private X server by running command-line X clients against it, one process
 * per action. X gives each client the server's display, and the window, mouse and keyboard methods
 * build on it. Since windows and clipboard contents change in other processes, the waiting methods
 * ask again at short intervals until a deadline.
 */
#include "e2e/x_session.h"

#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <utility>

#include "support/private_xvfb.h"

namespace ww::e2e {
namespace {

using namespace std::chrono_literals;

// Drops the newline that ends a tool's output. Spaces at the end go too, so a title read back
// never shows them.
std::string Trim(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text;
}

}  // namespace

TXSession::TXSession() {
  // -noreset: an X server resets when its last client leaves, and a program started in that
  // moment cannot connect; between two runs of the program there is often no client at all.
  test::TPrivateXvfb xvfb =
      test::StartPrivateXvfb({"-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
  server_ = std::move(xvfb.Server);
  display_ = xvfb.Display;
}

TXSession::~TXSession() {
  // SIGTERM lets the server shut down in order and remove its lock file and socket.
  server_.Kill(SIGTERM);
}

test::TRunResult TXSession::X(const std::vector<std::string>& argv,
                              const std::string& input) const {
  // The UTF-8 locale lets the tools take and print text beyond ASCII, such as a Japanese title.
  return test::Run(argv, {.Environment = {DisplayVariable(), "LANG=C.UTF-8"}, .Input = input});
}

std::optional<std::string> TXSession::FindWindow(const std::string& title,
                                                 std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The search runs before the deadline is looked at, so even a zero timeout gets one try.
  do {
    const auto r = X({"xdotool", "search", "--onlyvisible", "--name", title});
    if (r.Status == 0) {
      // xdotool prints one window id to a line; when several windows match, the first is taken.
      std::istringstream lines(r.Out);
      std::string first;
      std::getline(lines, first);
      if (!first.empty())
        return first;
    }
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

bool TXSession::WindowGone(const std::string& title, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    // xdotool search exits with a non-zero status when nothing matches. Only visible windows
    // count, so a hidden window is gone as well.
    if (X({"xdotool", "search", "--onlyvisible", "--name", title}).Status != 0)
      return true;
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

std::string TXSession::WindowName(const std::string& window) const {
  return Trim(X({"xdotool", "getwindowname", window}).Out);
}

std::pair<int, int> TXSession::WindowPosition(const std::string& window) const {
  const auto out = X({"xdotool", "getwindowgeometry", "--shell", window}).Out;
  // The output is NAME=value lines: "X=10" gives 10. A coordinate whose line does not appear stays
  // -1.
  int x = -1, y = -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("X=", 0) == 0)
      x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0)
      y = std::stoi(line.substr(2));
  }
  return {x, y};
}

void TXSession::Click(const std::string& window, int x, int y) const {
  X({"xdotool", "windowfocus", "--sync", window});
  // A move with --sync waits for the pointer to arrive, which never happens when it is there
  // already (the second click on one spot): step off first.
  X({"xdotool", "mousemove", "0", "0"});
  // The coordinates count from the window's corner: 412, 66 in a window at 100, 50 is the screen
  // point 512, 116.
  X({"xdotool", "mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y)});
  X({"xdotool", "click", "1"});
}

void TXSession::Keys(const std::string& window, const std::vector<std::string>& keys) const {
  X({"xdotool", "windowfocus", "--sync", window});
  // The keys name no window and go to whatever has the focus, hence the focus call first. Each
  // entry is a key or a chord, such as "ctrl+a".
  std::vector<std::string> argv = {"xdotool", "key", "--delay", "30"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  X(argv);
}

void TXSession::Type(const std::string& window, const std::string& text) const {
  X({"xdotool", "windowfocus", "--sync", window});
  X({"xdotool", "type", "--delay", "30", text});
}

void TXSession::Close(const std::string& window) const {
  X({WW_X_CLOSE_WINDOW, window});
}

std::string TXSession::Clipboard() const {
  return X({"xclip", "-o", "-selection", "clipboard"}).Out;
}

void TXSession::SetClipboard(const std::string& text) const {
  // xclip stays behind to serve the selection until another client takes it; its output must
  // not hold our pipes open meanwhile.
  const char* path = std::getenv("PATH");
  // Here the shell looks up xclip, so the child needs a PATH of its own.
  test::Run({"sh", "-c", "exec xclip -i -selection clipboard >/dev/null 2>&1"},
            {.Environment = {DisplayVariable(), "LANG=C.UTF-8",
                             std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin")},
             .Input = text});
  // xclip may take the selection only after the shell command has returned. Reading the text back
  // keeps a copy that follows from being overtaken by it; after five seconds the wait ends either
  // way.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (Clipboard() != text && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
}

std::optional<std::string> TXSession::ClipboardOnceChanged(
    const std::string& sentinel, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    std::string now = Clipboard();
    // Any other text ends the wait, an empty one included.
    if (now != sentinel)
      return now;
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

}  // namespace ww::e2e
