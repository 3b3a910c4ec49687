// The desktop view while a modal call of the platform layer waits, such as the
// save dialog: the main thread is blocked in that call, and the view keeps the
// window alive for the window system until it returns. Events are still read,
// so the window manager's pings are answered; input meant for the window and
// its close button find no callback and are forgotten, so nothing is replayed
// when the call returns; a size the window is given meanwhile is taken at the
// end; and the last frame is shown again wherever the window was damaged.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdint>

#include "engine/platform/desktop/GLFWEventHandler.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "platform/gpu/Layer.h"

namespace engine {

void GLViewImpl::beginModalWait() {
  if (_modalWaits++ > 0 || _mainWindow == nullptr) return;
  glfwGetWindowSize(_mainWindow, &_modalWidth, &_modalHeight);
  _modalCloseAsked = glfwWindowShouldClose(_mainWindow) != 0;
  _pictureDamaged = false;
  glfwSetMouseButtonCallback(_mainWindow, nullptr);
  glfwSetCursorPosCallback(_mainWindow, nullptr);
  glfwSetScrollCallback(_mainWindow, nullptr);
  glfwSetCharCallback(_mainWindow, nullptr);
  glfwSetKeyCallback(_mainWindow, nullptr);
  glfwSetDropCallback(_mainWindow, nullptr);
  glfwSetWindowCloseCallback(_mainWindow, nullptr);
  // The screens are in the middle of a frame: they are laid out for a new size
  // once the call has returned.
  glfwSetWindowSizeCallback(_mainWindow, nullptr);
  glfwSetWindowRefreshCallback(_mainWindow, [](GLFWwindow* /*window*/) {
    if (GLViewImpl* view = GLFWEventHandler::getGLViewImpl()) view->_pictureDamaged = true;
  });
}

void GLViewImpl::serveModalWait() {
  if (_mainWindow == nullptr) return;
  glfwPollEvents();
  if (_pictureDamaged && _layer != nullptr) _layer->presentAgain();
  _pictureDamaged = false;
}

void GLViewImpl::endModalWait() {
  if (_modalWaits == 0 || --_modalWaits > 0 || _mainWindow == nullptr) return;
  // What arrived since the last serve is dropped as well.
  serveModalWait();
  glfwSetWindowRefreshCallback(_mainWindow, nullptr);
  glfwSetWindowShouldClose(_mainWindow, _modalCloseAsked ? GLFW_TRUE : GLFW_FALSE);
  registerCallbacks();
  // A press of the left button held when the wait began lost its release:
  // its touch ends as cancelled rather than staying down.
  if (_captured && glfwGetMouseButton(_mainWindow, GLFW_MOUSE_BUTTON_LEFT) != GLFW_PRESS) {
    _captured = false;
    intptr_t id = 0;
    handleTouchesCancel(1, &id, &_mouseX, &_mouseY);
  }
  int width = 0, height = 0;
  glfwGetWindowSize(_mainWindow, &width, &height);
  if (width != _modalWidth || height != _modalHeight) onGLFWWindowSizeFunCallback(_mainWindow, width, height);
}

}  // namespace engine
