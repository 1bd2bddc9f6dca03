#pragma once

#include <X11/Xlib.h>

namespace ww::e2e {

// What a window manager sends when the user clicks the close box: a WM_DELETE_WINDOW client
// message, which Qt receives as a close event (destroying the window would skip it).
inline void SendWmDelete(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace ww::e2e
