#include "shell/display_probe.h"

#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace ww {
namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::optional<std::string> UnansweredXDisplay() {
  const std::string_view platform = Variable("QT_QPA_PLATFORM");
  const std::string_view display = Variable("DISPLAY");
  if (display.empty() || (!platform.empty() && !platform.starts_with("xcb")) ||
      (platform.empty() && !Variable("WAYLAND_DISPLAY").empty())) {
    return std::nullopt;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answered = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (answered)
    return std::nullopt;
  return std::string(display);
}

}  // namespace ww
