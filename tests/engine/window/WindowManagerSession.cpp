#include "WindowManagerSession.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "OutsideRequests.h"

extern char** environ;

namespace halcytest {

WindowManagerSession::WindowManagerSession() {
  if (windowManagerRuns()) return;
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
}

bool WindowManagerSession::runs() const { return windowManagerRuns(); }

}  // namespace halcytest
