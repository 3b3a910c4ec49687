#include "WindowManagerSession.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "OutsideRequests.h"

// After the other headers: Xlib's macros clash with names elsewhere.
#include <X11/Xlib.h>

extern char** environ;

namespace halcytest {
namespace {

std::vector<unsigned long> rootProperties(Display* display) {
  int count = 0;
  Atom* atoms = XListProperties(display, DefaultRootWindow(display), &count);
  std::vector<unsigned long> names(atoms, atoms + (atoms != nullptr ? count : 0));
  if (atoms != nullptr) XFree(atoms);
  return names;
}

}  // namespace

WindowManagerSession::WindowManagerSession() {
  if (windowManagerRuns()) return;
  if (Display* display = XOpenDisplay(nullptr)) {
    _rootProperties = rootProperties(display);
    XCloseDisplay(display);
  }
  // Its settings and log go to the test's own home (the XDG folders of the
  // process, set by the test entry).
  char program[] = "openbox";
  char noSession[] = "--sm-disable";
  char* argv[] = {program, noSession, nullptr};
  if (posix_spawnp(&_started, program, nullptr, nullptr, argv, environ) != 0) {
    _started = 0;
    return;
  }
  // Ready once it has named itself on the root window; at most ten seconds.
  for (int attempt = 0; attempt < 1000 && !windowManagerRuns(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

WindowManagerSession::~WindowManagerSession() {
  if (_started == 0) return;
  ::kill(_started, SIGTERM);
  int status = 0;
  ::waitpid(_started, &status, 0);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  for (unsigned long name : rootProperties(display)) {
    if (std::find(_rootProperties.begin(), _rootProperties.end(), name) == _rootProperties.end()) {
      XDeleteProperty(display, DefaultRootWindow(display), name);
    }
  }
  XSync(display, False);
  XCloseDisplay(display);
}

bool WindowManagerSession::runs() const { return windowManagerRuns(); }

}  // namespace halcytest
