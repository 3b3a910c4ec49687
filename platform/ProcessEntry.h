// What the programs that open a window check and set up before they run.
#pragma once

#include <signal.h>

#include <cstdlib>

namespace platform {

// Whether a display to open a window on is named: X11's DISPLAY or Wayland's.
inline bool hasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return (display != nullptr && *display != '\0') || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// Ctrl+C calls the handler instead of ending the process, so the program can
// close its window the usual way.
inline void catchInterrupt(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace platform
