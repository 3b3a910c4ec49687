// A window manager on the test display for the tests of what one does to a
// window (its corner dragged, maximised, full screen), as a desktop has one:
// openbox is started when none runs yet and ended with the session; one that
// already runs is left alone. Ours leaves the display as it found it: openbox
// leaves its properties on the root window, and the window library of the
// next window test, finding a window manager named there that is gone, fails
// its start-up.
#pragma once

#include <sys/types.h>

#include <vector>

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
  // The root window's properties before ours started.
  std::vector<unsigned long> _rootProperties;
};

}  // namespace halcytest
