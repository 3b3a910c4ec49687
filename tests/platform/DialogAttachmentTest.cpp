// A dialog program's window is made a child of the application's window: the
// window of the process that says it is a dialog, and no other.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/DialogAttachment.h"

// After gtest: Xlib's macros clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

// A top-level window of the process with its id and, when asked, the dialog type.
Window makeWindow(Display* display, long pid, bool dialog) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 30, 0, 0, 0);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  if (dialog) {
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
  }
  return window;
}

Window transientFor(Display* display, Window window) {
  Window parent = 0;
  return XGetTransientForHint(display, window, &parent) != 0 ? parent : 0;
}

TEST(DialogAttachmentTest, TheDialogWindowOfTheProcessBecomesTheParentsChild) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs the test display";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const long self = static_cast<long>(::getpid());
  const Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 80, 60, 0, 0, 0);
  const Window helper = makeWindow(display, self, false);
  const Window other = makeWindow(display, self + 1, true);
  XSync(display, False);

  platform::DialogAttachment attachment(parent);
  attachment.attach(static_cast<pid_t>(self));
  EXPECT_FALSE(attachment.attached()) << "the process has no dialog window yet";
  const Window dialog = makeWindow(display, self, true);
  XSync(display, False);
  attachment.attach(static_cast<pid_t>(self));
  EXPECT_TRUE(attachment.attached());
  XSync(display, False);
  EXPECT_EQ(transientFor(display, dialog), parent);
  EXPECT_EQ(transientFor(display, helper), 0u);
  EXPECT_EQ(transientFor(display, other), 0u);

  // Without a parent nothing is looked for.
  platform::DialogAttachment none(0);
  none.attach(static_cast<pid_t>(self));
  EXPECT_FALSE(none.attached());
  XCloseDisplay(display);
}

}  // namespace
