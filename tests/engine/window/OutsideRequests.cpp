/*
 * Every request function opens its own connection, sends what it needs and closes it on return, so
 * nothing is carried from one call to the next. Xlib buffers requests, so a flush or sync comes
 * before a sleep or a wait. Without a display the functions return at once, with false, (0, 0) or
 * nothing. A sync proves that the server has handled the requests, not that another program has
 * reacted to them.
 */
#include "OutsideRequests.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <thread>

namespace halcytest {
namespace {

// One display connection for the length of a request.
class Connection {
 public:
  // Null when no display opens; callers test it before any other use, since atom() does not.
  Connection() : display(XOpenDisplay(nullptr)) {}
  ~Connection() {
    if (display != nullptr) XCloseDisplay(display);
  }
  // A copy would close the same display twice.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Atom atom(const char* name) const { return XInternAtom(display, name, False); }

  Display* display;
};

void sleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

void resizeWindowInBurst(unsigned long window, const std::vector<std::pair<int, int>>& sizes, int intervalMs) {
  Connection x;
  if (x.display == nullptr) return;
  for (const auto& [width, height] : sizes) {
    XResizeWindow(x.display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Without the flush the requests could wait in Xlib's buffer through the sleeps and arrive
    // together, without the interval between them.
    XFlush(x.display);
    sleepMs(intervalMs);
  }
  XSync(x.display, False);
}

std::pair<int, int> windowSize(unsigned long window) {
  Connection x;
  if (x.display == nullptr) return {0, 0};
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x.display, window, &attributes) == 0) return {0, 0};
  return {attributes.width, attributes.height};
}

void setWindowState(unsigned long window, bool add, const char* state, const char* secondState) {
  Connection x;
  if (x.display == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x.atom("_NET_WM_STATE");
  event.xclient.format = 32;
  // The first slot is the action: 1 adds, 0 removes. Adding one state with no second sends {1,
  // state, 0, 1}.
  event.xclient.data.l[0] = add ? 1 : 0;
  event.xclient.data.l[1] = static_cast<long>(x.atom(state));
  event.xclient.data.l[2] = secondState != nullptr ? static_cast<long>(x.atom(secondState)) : 0;
  // From an ordinary application.
  event.xclient.data.l[3] = 1;
  // Goes to the root window, where the window manager listens with these masks; the event's window
  // field names the window meant.
  XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureNotifyMask | SubstructureRedirectMask,
             &event);
  XSync(x.display, False);
}

bool pingWindow(unsigned long window, int timeoutMs) {
  Connection x;
  if (x.display == nullptr) return false;
  const Window root = DefaultRootWindow(x.display);
  // The answer is sent to the root window for its structure listeners.
  XSelectInput(x.display, root, SubstructureNotifyMask);
  const Atom protocols = x.atom("WM_PROTOCOLS");
  const Atom ping = x.atom("_NET_WM_PING");
  const long stamp = 0x5EED;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = stamp;
  event.xclient.data.l[2] = static_cast<long>(window);
  // With an empty mask the event goes to the client that created the window, whatever events it
  // selected.
  XSendEvent(x.display, window, False, NoEventMask, &event);
  XFlush(x.display);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // Empties the queue before waiting: events Xlib has already read no longer show on the socket.
    // Other events from the root window are dropped here.
    while (XPending(x.display) > 0) {
      XEvent answer{};
      XNextEvent(x.display, &answer);
      if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
          static_cast<Atom>(answer.xclient.data.l[0]) == ping && answer.xclient.data.l[1] == stamp &&
          static_cast<unsigned long>(answer.xclient.data.l[2]) == window) {
        return true;
      }
    }
    // Sleeps until the socket has data, but at most 10 ms, so the deadline is checked again even
    // when nothing arrives.
    pollfd connection{ConnectionNumber(x.display), POLLIN, 0};
    ::poll(&connection, 1, 10);
  }
  return false;
}

bool coverWindowForAMoment(unsigned long window, int x, int y, int width, int height, unsigned long colour,
                           int milliseconds) {
  Connection c;
  if (c.display == nullptr) return false;
  const Window root = DefaultRootWindow(c.display);
  int rootX = 0, rootY = 0;
  Window child = 0;
  // The cover is a child of the root window, so it needs root coordinates: (10, 20) in a window
  // whose origin is at (200, 100) becomes (210, 120).
  if (XTranslateCoordinates(c.display, window, root, x, y, &rootX, &rootY, &child) == 0) return false;
  XSetWindowAttributes attributes{};
  // Unmanaged, so it stands exactly there and above everything.
  attributes.override_redirect = True;
  attributes.background_pixel = colour;
  const Window cover = XCreateWindow(c.display, root, rootX, rootY, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(c.display, cover);
  // The cover is mapped before the time starts to count.
  XSync(c.display, False);
  sleepMs(milliseconds);
  XDestroyWindow(c.display, cover);
  XSync(c.display, False);
  return true;
}

bool windowManagerRuns() {
  Connection x;
  if (x.display == nullptr) return false;
  // The window manager keeps a window of its own named on the root window.
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const Window root = DefaultRootWindow(x.display);
  // A missing property still returns Success, with a count of 0, so the status alone is not
  // enough.
  if (XGetWindowProperty(x.display, root, x.atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &left, &data) != Success ||
      data == nullptr || count == 0) {
    if (data != nullptr) XFree(data);
    return false;
  }
  // Xlib hands over format 32 items as longs, the size of a Window, even where a long has 64 bits.
  const Window check = *reinterpret_cast<Window*>(data);
  XFree(data);
  // A window manager that ended may leave the name of its gone window behind;
  // a live one's window is a child of the root window. (Asked this way, a gone
  // window raises no error, which would end the test process.)
  Window rootOfTree = 0, parent = 0;
  Window* children = nullptr;
  unsigned childCount = 0;
  if (XQueryTree(x.display, root, &rootOfTree, &parent, &children, &childCount) == 0) return false;
  bool alive = false;
  for (unsigned i = 0; i < childCount; ++i) alive = alive || children[i] == check;
  if (children != nullptr) XFree(children);
  return alive;
}

}  // namespace halcytest
