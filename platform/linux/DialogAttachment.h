// Makes a dialog program's window a child of the application's window.
//
// zenity's --attach marks its message dialogs as children of the window named,
// but not its file chooser: a click on the application then raises the window
// over the dialog, which is lost behind it. So the dialog window of the dialog
// program's process is marked here (WM_TRANSIENT_FOR), and the window manager
// keeps it above the application's window. Uses an X connection of its own,
// so any thread may hold one.
#pragma once

#include <sys/types.h>

typedef struct _XDisplay Display;

namespace platform {

class DialogAttachment {
 public:
  // Nothing is done for a parent of 0 or without a display.
  explicit DialogAttachment(unsigned long parent);
  ~DialogAttachment();
  DialogAttachment(const DialogAttachment&) = delete;
  DialogAttachment& operator=(const DialogAttachment&) = delete;

  // Looks for the process's dialog window and marks it as the parent's child;
  // called again until it is found, after which it does nothing.
  void attach(pid_t process);
  bool attached() const { return _attached; }

 private:
  bool isDialogWindowOf(unsigned long window, pid_t process);

  Display* _display = nullptr;
  unsigned long _parent;
  bool _attached = false;
};

}  // namespace platform
