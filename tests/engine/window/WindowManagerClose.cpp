/*
 * Both functions use a short connection of their own and flush before closing it. True means that
 * the display opened and the requests were sent, not that they took effect.
 */
#include "WindowManagerClose.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace halcytest {

bool sendDeleteWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // The server does not close the window itself; the client that created it receives the message
  // and decides.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return true;
}

bool setKeyRepeat(unsigned delayMs, unsigned intervalMs, unsigned* oldDelayMs, unsigned* oldIntervalMs) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  unsigned delay = 0, interval = 0;
  // Read before the new rate is set, so a caller can restore the old one with a second call.
  XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval);
  if (oldDelayMs != nullptr) *oldDelayMs = delay;
  if (oldIntervalMs != nullptr) *oldIntervalMs = interval;
  XAutoRepeatOn(display);
  XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delayMs, intervalMs);
  XFlush(display);
  XCloseDisplay(display);
  return true;
}

}  // namespace halcytest
