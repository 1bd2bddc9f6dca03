// Sends WM_DELETE_WINDOW to a window, as a window manager does when the user clicks the
// close box; `xdotool windowclose` would destroy the window without a close event.
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>

#include "e2e/wm_delete.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x_close_window WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_close_window: cannot open display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  ww::e2e::SendWmDelete(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
