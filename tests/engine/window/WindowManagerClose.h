// What the window test asks of the X server directly: closing a window the
// way a window manager's close button does, and the key repeat rate. Kept
// apart from the tests because Xlib's macros clash with other headers.
#pragma once

namespace halcytest {

// Sends WM_DELETE_WINDOW to the X11 window; false when no display could be opened.
bool sendDeleteWindow(unsigned long window);

// Sets the display's key repeat delay and interval; false without a display.
// The previous values are given back through the pointers when not null.
bool setKeyRepeat(unsigned delayMs, unsigned intervalMs, unsigned* oldDelayMs = nullptr,
                  unsigned* oldIntervalMs = nullptr);

}  // namespace halcytest
