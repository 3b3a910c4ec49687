// Keeps X errors of a few requests from ending the process.
//
// Xlib's default error handler prints and exits, and errors arrive later than
// the request that caused them. While a trap is set, errors of its display are
// counted instead; sync() waits for the server's answer, so failed() is known.
// The handler is the whole process's: a trap is meant for a few requests at
// start-up, and errors of other displays in that time go to the handler that
// was set before.
#pragma once

typedef struct _XDisplay Display;

namespace mtl {

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits until the server has answered every request sent so far.
  void sync();
  // Whether any request of the display failed since the trap was set (after sync).
  bool failed() const;

 private:
  Display* display_;
};

}  // namespace mtl
