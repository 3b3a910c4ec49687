/*
 * Ties the dialog windows of another process to a parent window through the X transient-for hint.
 * attach() walks the window tree on the object's own display connection, tests each candidate by
 * process id and window type, and sets the hint on those that match. A pass that finds nothing
 * changes nothing, so attach() can be called again until the dialog appears; after a match,
 * further calls return at once.
 */
#include "platform/linux/DialogAttachment.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/gpu/XErrorTrap.h"

namespace platform {
namespace {

// The values of a 32-bit property of the window (empty when it has none).
std::vector<unsigned long> longProperty(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, property, 0, 32, False, type, &actualType, &format, &count, &left,
                         &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib delivers 32-bit property items as an array of long, even where long has 64 bits, so
    // they must not be read as 32-bit integers.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  // Xlib may allocate a buffer for an empty property too, so it is freed whether or not values
  // were taken.
  if (data != nullptr) XFree(data);
  return values;
}

std::vector<Window> childrenOf(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
    found.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

DialogAttachment::DialogAttachment(unsigned long parent) : _parent(parent) {
  // Without a parent no connection is opened, and the null _display makes attach() do nothing.
  if (_parent != 0) _display = XOpenDisplay(nullptr);
}

DialogAttachment::~DialogAttachment() {
  if (_display != nullptr) XCloseDisplay(_display);
}

bool DialogAttachment::isDialogWindowOf(unsigned long window, pid_t process) {
  const std::vector<unsigned long> pid =
      longProperty(_display, window, XInternAtom(_display, "_NET_WM_PID", False), XA_CARDINAL);
  if (pid.empty() || pid.front() != static_cast<unsigned long>(process)) return false;
  const Atom dialog = XInternAtom(_display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  // The window type property is a list of atoms, so the dialog type may stand at any position in
  // it.
  for (unsigned long type :
       longProperty(_display, window, XInternAtom(_display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM)) {
    if (type == dialog) return true;
  }
  return false;
}

void DialogAttachment::attach(pid_t process) {
  if (_display == nullptr || _attached) return;
  // The dialog's windows may go while they are asked about.
  mtl::XErrorTrap trap(_display);
  // Top-level windows, and their children where a window manager framed them.
  for (Window top : childrenOf(_display, DefaultRootWindow(_display))) {
    std::vector<Window> candidates = {top};
    for (Window child : childrenOf(_display, top)) candidates.push_back(child);
    for (Window candidate : candidates) {
      if (!isDialogWindowOf(candidate, process)) continue;
      XSetTransientForHint(_display, candidate, _parent);
      // The loops go on after a match, so every matching window of this pass gets the hint.
      _attached = true;
    }
  }
  // Setting the hint waits for no reply, so an error for a vanished window could arrive later; the
  // sync comes while the trap still exists.
  trap.sync();
}

}  // namespace platform
