/*
 * Swaps in a process-wide error handler that counts errors of one display, and holds a mutex from
 * constructor to destructor.
 */
#include "platform/gpu/XErrorTrap.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>

namespace mtl {

namespace {

using Handler = int (*)(Display*, XErrorEvent*);

// One trap at a time in the process: the handler is global.
std::mutex g_trapMutex;
Display* g_trapped = nullptr;
Handler g_previous = nullptr;
std::atomic<int> g_errors{0};

int countError(Display* display, XErrorEvent* event) {
  if (display == g_trapped) {
    g_errors.fetch_add(1);
    return 0;
  }
  return g_previous != nullptr ? g_previous(display, event) : 0;
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  // Not recursive: a thread holding one trap must not set another.
  g_trapMutex.lock();
  // Flushes out errors of earlier requests, so they reach the previous handler and are not counted
  // here.
  XSync(display_, False);
  g_trapped = display_;
  g_errors = 0;
  g_previous = XSetErrorHandler(countError);
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  XSetErrorHandler(g_previous);
  g_trapped = nullptr;
  g_previous = nullptr;
  g_trapMutex.unlock();
}

void XErrorTrap::sync() { XSync(display_, False); }

bool XErrorTrap::failed() const { return g_errors.load() > 0; }

}  // namespace mtl
