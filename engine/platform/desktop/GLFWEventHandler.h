// The window library's callbacks: plain functions that forward to the one
// desktop view of the process, and do nothing while there is none.
#pragma once

struct GLFWwindow;

namespace engine {

class GLViewImpl;

class GLFWEventHandler {
 public:
  // The view the callbacks reach; set by its constructor, cleared by its destructor.
  static void setGLViewImpl(GLViewImpl* view) { _view = view; }
  static GLViewImpl* getGLViewImpl() { return _view; }

  static void onGLFWError(int errorId, const char* description);
  static void onGLFWMouseCallBack(GLFWwindow* window, int button, int action, int modifiers);
  static void onGLFWMouseMoveCallBack(GLFWwindow* window, double x, double y);
  static void onGLFWMouseScrollCallback(GLFWwindow* window, double x, double y);
  static void onGLFWCharCallback(GLFWwindow* window, unsigned int character);
  static void onGLFWKeyCallback(GLFWwindow* window, int key, int scancode, int action, int modifiers);
  static void onGLFWWindowPosCallback(GLFWwindow* window, int x, int y);
  static void onGLFWWindowSizeFunCallback(GLFWwindow* window, int width, int height);
  static void onGLFWWindowIconifyCallback(GLFWwindow* window, int iconified);
  static void onGLFWWindowFocusCallback(GLFWwindow* window, int focused);
  static void onGLFWWindowDropCallback(GLFWwindow* window, int count, const char* paths[]);
  static void onGLFWWindowCloseCallback(GLFWwindow* window);
  // Exposed, damaged or refocused: the next frame is drawn whatever it holds.
  static void onGLFWWindowRefreshCallback(GLFWwindow* window);

 private:
  static void requestRedraw();
  static GLViewImpl* _view;
};

}  // namespace engine
