// A window manager on the test display for the tests of what one does to a
// window (its corner dragged, maximised, full screen), as a desktop has one:
// openbox is started when none runs yet and ended with the session; one that
// already runs is left alone.
#pragma once

#include <sys/types.h>

namespace halcytest {

class WindowManagerSession {
 public:
  WindowManagerSession();
  ~WindowManagerSession();
  WindowManagerSession(const WindowManagerSession&) = delete;
  WindowManagerSession& operator=(const WindowManagerSession&) = delete;

  // Whether a window manager runs now (ours or one found running).
  bool runs() const;

 private:
  pid_t _started = 0;
};

}  // namespace halcytest
