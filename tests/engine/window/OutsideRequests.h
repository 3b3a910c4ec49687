// What the window tests ask of the X server from a connection of their own, as
// other programs on a desktop do: resizing a window as xdotool windowsize does,
// asking the window manager to maximise it or make it full screen, pinging it
// as the window manager does, and covering part of it for a moment. Kept apart
// from the tests because Xlib's macros clash with other headers.
#pragma once

#include <utility>
#include <vector>

namespace halcytest {

// Asks for each size in turn, `intervalMs` apart; under a window manager the
// requests go to it, which sizes the window's frame and the window.
void resizeWindowInBurst(unsigned long window, const std::vector<std::pair<int, int>>& sizes, int intervalMs);

// The window's size as the X server has it; (0, 0) without a display. The
// window must exist: Xlib ends the process on a request about a gone window.
std::pair<int, int> windowSize(unsigned long window);

// Asks the window manager to add or remove the states (names such as
// "_NET_WM_STATE_FULLSCREEN"; the second may be null).
void setWindowState(unsigned long window, bool add, const char* state, const char* secondState = nullptr);

// Sends the window manager's ping to the window and waits, at most
// `timeoutMs`, for the window's answer on the root window.
bool pingWindow(unsigned long window, int timeoutMs);

// Maps a plain window of the colour (0xRRGGBB) over the rectangle of the window
// (in its own coordinates) for `milliseconds`, then takes it away: what shows
// there afterwards is what the window drew again.
bool coverWindowForAMoment(unsigned long window, int x, int y, int width, int height, unsigned long colour,
                           int milliseconds);

// Whether a window manager runs on the display.
bool windowManagerRuns();

}  // namespace halcytest
