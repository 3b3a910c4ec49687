// The application window as a modal call of ours sees it while it waits.
//
// A modal call (the save dialog) blocks the main thread until another program
// ends. Meanwhile the window must stay alive for the window system: answer the
// window manager, keep its picture and drop input meant for it, so nothing a
// user does to it then is replayed afterwards. The window's owner (the engine's
// desktop view) implements this and installs itself with setModalWindow; the
// layers point the other way, so the platform layer cannot reach it otherwise.
// Main thread only.
#pragma once

#include <string>
#include <vector>

struct GLFWwindow;

namespace platform {

class ModalWindow {
 public:
  // The window a dialog is made a child of; null while there is none.
  virtual GLFWwindow* modalParent() const = 0;
  // The window's title, which its dialogs take as theirs.
  virtual std::string modalParentTitle() const = 0;
  // From the beginning to the end of a wait, input meant for the window and
  // its close button are dropped, and a size it is given is taken at the end.
  virtual void beginModalWait() = 0;
  // Called every few milliseconds during the wait: answers the window system
  // and shows the window's last picture again where it was damaged.
  virtual void serveModalWait() = 0;
  virtual void endModalWait() = 0;

 protected:
  ~ModalWindow() = default;
};

// The window modal calls serve; null until its owner installs it and after it goes.
void setModalWindow(ModalWindow* window);
ModalWindow* modalWindow();

// The X window of the installed window, 0 without one: dialogs are made its
// children with zenity's --attach.
unsigned long modalParentWindowId();

// The arguments that make a zenity dialog a child of the installed window
// (--attach) with the window's title (--title); none without a window.
std::vector<std::string> dialogParentArguments();

}  // namespace platform
