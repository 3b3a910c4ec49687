/*
 * Carries GLFW's C callbacks over to the view object, since GLFW takes plain function pointers
 * that cannot be bound to an instance. An event enters a static function, which looks up the
 * shared view pointer and passes the arguments on unchanged. Size, iconify, focus and refresh
 * events also ask the director to draw again. The view sets the pointer before it starts GLFW and
 * clears it first in its destructor, so events outside that span are dropped.
 */
#include "engine/platform/desktop/GLFWEventHandler.h"

#include "engine/base/Director.h"
#include "engine/platform/desktop/GLViewImpl.h"

namespace engine {

// Not owned: the view registers and clears itself, and nothing here deletes it.
GLViewImpl* GLFWEventHandler::_view = nullptr;

// Errors belong to the library and not to a window, so this one can run before any window exists,
// such as during glfwInit.
void GLFWEventHandler::onGLFWError(int errorId, const char* description) {
  if (_view != nullptr) _view->onGLFWError(errorId, description);
}

void GLFWEventHandler::onGLFWMouseCallBack(GLFWwindow* window, int button, int action, int modifiers) {
  if (_view != nullptr) _view->onGLFWMouseCallBack(window, button, action, modifiers);
}

void GLFWEventHandler::onGLFWMouseMoveCallBack(GLFWwindow* window, double x, double y) {
  if (_view != nullptr) _view->onGLFWMouseMoveCallBack(window, x, y);
}

void GLFWEventHandler::onGLFWMouseScrollCallback(GLFWwindow* window, double x, double y) {
  if (_view != nullptr) _view->onGLFWMouseScrollCallback(window, x, y);
}

void GLFWEventHandler::onGLFWCharCallback(GLFWwindow* window, unsigned int character) {
  if (_view != nullptr) _view->onGLFWCharCallback(window, character);
}

void GLFWEventHandler::onGLFWKeyCallback(GLFWwindow* window, int key, int scancode, int action,
                                         int modifiers) {
  if (_view != nullptr) _view->onGLFWKeyCallback(window, key, scancode, action, modifiers);
}

void GLFWEventHandler::onGLFWWindowPosCallback(GLFWwindow* window, int x, int y) {
  if (_view != nullptr) _view->onGLFWWindowPosCallback(window, x, y);
}

void GLFWEventHandler::onGLFWWindowSizeFunCallback(GLFWwindow* window, int width, int height) {
  // Asked for ahead of the forwarding, so the request does not depend on what the view does with
  // the event.
  requestRedraw();
  if (_view != nullptr) _view->onGLFWWindowSizeFunCallback(window, width, height);
}

void GLFWEventHandler::onGLFWWindowIconifyCallback(GLFWwindow* window, int iconified) {
  requestRedraw();
  if (_view != nullptr) _view->onGLFWWindowIconifyCallback(window, iconified);
}

void GLFWEventHandler::onGLFWWindowFocusCallback(GLFWwindow* window, int focused) {
  requestRedraw();
  if (_view != nullptr) _view->onGLFWWindowFocusCallback(window, focused);
}

void GLFWEventHandler::onGLFWWindowDropCallback(GLFWwindow* window, int count, const char* paths[]) {
  if (_view != nullptr) _view->onGLFWWindowDropCallback(window, count, paths);
}

void GLFWEventHandler::onGLFWWindowCloseCallback(GLFWwindow* window) {
  if (_view != nullptr) _view->onGLFWWindowCloseCallback(window);
}

// The view has no handler for this event; a redraw is the whole response.
void GLFWEventHandler::onGLFWWindowRefreshCallback(GLFWwindow* /*window*/) { requestRedraw(); }

void GLFWEventHandler::requestRedraw() {
  // The window system lost (or may have lost) what the window showed: the
  // next frame is drawn even when nothing in it changed.
  if (_view == nullptr) return;
  // Window events can arrive while no director exists; then there is nothing to redraw.
  if (Director* director = Director::existingInstance()) director->requestRedraw();
}

}  // namespace engine
