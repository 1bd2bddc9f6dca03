#include "shell/display_probe.h"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

#include <QLibraryInfo>
#include <QString>

#include "services/file_descriptor.h"

namespace ww {
namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A server that is resetting (its last client just left) drops new connections for a moment.
constexpr std::chrono::milliseconds RetryFor{1000};
constexpr std::chrono::milliseconds RetryAfter{5};

// Whether Qt could open a window on the named Wayland display: its platform plugin is
// installed and the compositor's socket takes a connection.
bool WaylandUsable(std::string_view display) {
  const std::filesystem::path platforms =
      QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms";
  std::error_code error;
  bool plugin = false;
  for (const auto& entry : std::filesystem::directory_iterator(platforms, error)) {
    if (entry.path().filename().string().starts_with("libqwayland"))
      plugin = true;
  }
  if (!plugin)
    return false;
  std::string path(display);
  if (!path.starts_with('/')) {
    const std::string_view runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime.empty())
      return false;
    path = std::string(runtime) + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    return false;
  path.copy(address.sun_path, path.size());
  const TFileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  return socket.get() >= 0 &&
         connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

// The connection attempt, shared with the thread that makes it: a display that never answers
// leaves that thread blocked, and the start goes on (to its exit) without it.
struct TDisplayProbe::TAttempt {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  xcb_connection_t* connection = nullptr;
  int screen = 0;
  bool noSuchScreen = false;

  ~TAttempt() {
    if (connection != nullptr)
      xcb_disconnect(connection);
  }

  void Run() {
    const auto until = std::chrono::steady_clock::now() + RetryFor;
    int screenNumber = 0;
    xcb_connection_t* made = xcb_connect(nullptr, &screenNumber);
    const auto refused = [&] {
      const int error = xcb_connection_has_error(made);
      return error != 0 && error != XCB_CONN_CLOSED_INVALID_SCREEN;
    };
    while (refused() && std::chrono::steady_clock::now() < until) {
      xcb_disconnect(made);
      std::this_thread::sleep_for(RetryAfter);
      made = xcb_connect(nullptr, &screenNumber);
    }
    const std::lock_guard hold(lock);
    screen = screenNumber;
    noSuchScreen = xcb_connection_has_error(made) == XCB_CONN_CLOSED_INVALID_SCREEN;
    if (xcb_connection_has_error(made) == 0)
      connection = made;
    else
      xcb_disconnect(made);
    done = true;
    finished.notify_all();
  }
};

TDisplayProbe::TDisplayProbe() {
  const std::string_view platform = Variable("QT_QPA_PLATFORM");
  if (!platform.empty() && !platform.starts_with("xcb"))
    return;  // offscreen, vnc and the like are Qt's to open
  const std::string display(Variable("DISPLAY"));
  const std::string_view wayland = Variable("WAYLAND_DISPLAY");
  if (platform.empty() && !wayland.empty() && WaylandUsable(wayland))
    return;
  if (display.empty()) {
    problem_ = wayland.empty()
                   ? "wwanalyzer: no display to open the window on (DISPLAY is not set)"
                   : "wwanalyzer: no display to open the window on (DISPLAY is not set, and Qt "
                     "cannot use the Wayland display " +
                         std::string(wayland) + ")";
    return;
  }
  attempt_ = std::make_shared<TAttempt>();
  std::thread([attempt = attempt_] { attempt->Run(); }).detach();
  std::unique_lock wait(attempt_->lock);
  if (!attempt_->finished.wait_for(wait, AnswerTime, [this] { return attempt_->done; })) {
    problem_ = "wwanalyzer: cannot open the display " + display + " (no X server answers there)";
    return;
  }
  if (attempt_->noSuchScreen) {
    problem_ = "wwanalyzer: cannot open the display " + display + " (its X server has no screen " +
               std::to_string(attempt_->screen) + ")";
  } else if (attempt_->connection == nullptr) {
    problem_ = "wwanalyzer: cannot open the display " + display + " (no X server answers there)";
  }
}

TDisplayProbe::~TDisplayProbe() {
  Release();
}

void TDisplayProbe::Release() {
  if (!attempt_)
    return;
  std::unique_lock hold(attempt_->lock);
  if (!attempt_->done)
    return;  // the blocked thread keeps its attempt; the process ends without it
  xcb_connection_t* connection = std::exchange(attempt_->connection, nullptr);
  hold.unlock();
  if (connection != nullptr)
    xcb_disconnect(connection);
  attempt_.reset();
}

}  // namespace ww
