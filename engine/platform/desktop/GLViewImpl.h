// The desktop view: the one application window, made with GLFW.
//
// The window carries an OpenGL 3.3 core context for our GPU layer and a layer,
// handed to the Metal backend, whose presented drawables are blitted into the
// window and swapped in. The
// window library's callbacks (see GLFWEventHandler) become engine input: the
// left button is touch 0, every button, cursor motion and the wheel are mouse
// events, keys go through the key-code map, typed characters and editing keys
// go to the text-input dispatcher, and moves, resizes, focus, minimising,
// dropped files and the close button reach the director, the listeners and
// the application object. While a modal call of the platform layer waits (the
// save dialog), the view serves the window for it (platform::ModalWindow).
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/base/EventMouse.h"
#include "engine/platform/GLView.h"
#include "platform/ModalWindow.h"

struct GLFWwindow;
struct GLFWmonitor;
struct GLFWvidmode;

namespace mtl {
class Device;
class Layer;
}  // namespace mtl

namespace engine {

class GLViewImpl : public GLView, public platform::ModalWindow {
 public:
  // A 960 x 640 window. Each creation returns an autoreleased view, or null
  // when the window could not be made.
  static GLViewImpl* create(const std::string& viewName, bool resizable = false);
  // A window of the rectangle's size (points) times the zoom factor.
  static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect,
                                    float frameZoomFactor = 1.0f, bool resizable = false);
  // Full screen on the primary monitor at its current mode; null without one.
  static GLViewImpl* createWithFullScreen(const std::string& viewName);
  // Full screen on the monitor with the mode's size and refresh rate.
  static GLViewImpl* createWithFullScreen(const std::string& viewName, const GLFWvidmode& videoMode,
                                          GLFWmonitor* monitor);

  ~GLViewImpl() override;

  // ---- GLView ----
  void end() override;
  bool isOpenGLReady() override { return _mainWindow != nullptr; }
  // Drawables are presented by the backend; the layer swaps the buffers then.
  void swapBuffers() override {}
  void setIMEKeyboardState(bool /*open*/) override {}
  bool windowShouldClose() override;
  void pollEvents() override;
  void setFrameSize(float width, float height) override;
  void setFrameZoomFactor(float zoomFactor) override;
  float getFrameZoomFactor() const override { return _frameZoomFactor; }
  void setCursorVisible(bool visible) override;
  int getRetinaFactor() const override { return _retinaFactor; }

  // ---- Desktop window ----
  // The window, or null after end().
  GLFWwindow* getWindow() const { return _mainWindow; }
  // The layer the Metal backend draws into; lives as long as the view.
  mtl::Layer* getMetalLayer() const { return _layer.get(); }

  void enableRetina(bool enabled);
  bool isRetinaEnabled() const { return _isRetinaEnabled; }
  bool isFullscreen() const { return _monitor != nullptr; }
  void setFullscreen();
  void setFullscreen(const GLFWvidmode& videoMode, GLFWmonitor* monitor);
  void setFullscreen(int monitorIndex);
  void setWindowed(int width, int height);
  int getMonitorCount() const;
  Size getMonitorSize() const;
  // Dots per inch of the primary monitor; 96 where it reports no physical size.
  static int getMonitorDpi();
  // Pixels across per inch of the physical width; 96 for a width of 0 mm or
  // less, which virtual displays report.
  static int dpiFromWidth(int widthPixels, int widthMillimetres);

  // ---- Window-library callbacks, reached through GLFWEventHandler ----
  void onGLFWError(int errorId, const char* description);
  void onGLFWMouseCallBack(GLFWwindow* window, int button, int action, int modifiers);
  void onGLFWMouseMoveCallBack(GLFWwindow* window, double x, double y);
  void onGLFWMouseScrollCallback(GLFWwindow* window, double x, double y);
  void onGLFWKeyCallback(GLFWwindow* window, int key, int scancode, int action, int modifiers);
  void onGLFWCharCallback(GLFWwindow* window, unsigned int character);
  void onGLFWWindowPosCallback(GLFWwindow* window, int x, int y);
  void onGLFWWindowSizeFunCallback(GLFWwindow* window, int width, int height);
  void onGLFWWindowIconifyCallback(GLFWwindow* window, int iconified);
  void onGLFWWindowFocusCallback(GLFWwindow* window, int focused);
  void onGLFWWindowDropCallback(GLFWwindow* window, int count, const char* paths[]);
  void onGLFWWindowCloseCallback(GLFWwindow* window);

  // ---- While a modal call waits (GLViewImplModal.cpp) ----
  GLFWwindow* modalParent() const override { return _mainWindow; }
  std::string modalParentTitle() const override { return getViewName(); }
  void beginModalWait() override;
  void serveModalWait() override;
  void endModalWait() override;

  bool isMouseCaptured() const { return _captured; }
  const std::string& getGLFWError() const { return _glfwError; }

 protected:
  // Starts the window library when asked; the creation functions always ask.
  explicit GLViewImpl(bool initGlfw = true);
  bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable);
  bool initWithFullScreen(const std::string& viewName);
  bool initWithFullscreen(const std::string& viewName, const GLFWvidmode& videoMode, GLFWmonitor* monitor);

  float pixelsPerFrameUnit() const override { return static_cast<float>(_retinaFactor) * _frameZoomFactor; }

 private:
  // Sizes the window for the frame size, zoom and screen density.
  void updateFrameSize();
  // Takes the screen density from the window and framebuffer sizes; answers
  // the window points per frame unit without the zoom, 0 while there is no
  // frame size or window.
  float followScreenDensity();
  // Registers the window-library callbacks on the window.
  void registerCallbacks();
  // The bits of the context attributes and a GL 3.3 core context.
  void setWindowHints(bool resizable);
  // Makes the GL context, the GPU device and the layer; false leaves none.
  bool createLayer();
  // The layer's drawables and the backend's depth-stencil attachment follow
  // the framebuffer, in pixels.
  void resizeDrawable(int widthPixels, int heightPixels);
  // A mouse event at the stored cursor position, in design units with the
  // origin at the bottom left of the viewport, dispatched at once.
  void dispatchMouseEvent(EventMouse::MouseEventType type, int button, float scrollX = 0.0f,
                          float scrollY = 0.0f);

  bool _captured = false;
  bool _isInRetinaMonitor = false;
  bool _isRetinaEnabled = false;
  int _retinaFactor = 1;
  float _frameZoomFactor = 1.0f;
  GLFWwindow* _mainWindow = nullptr;
  GLFWmonitor* _monitor = nullptr;
  std::string _glfwError;
  float _mouseX = 0.0f;
  float _mouseY = 0.0f;

  // The window itself, kept for the teardown after end() forgot it.
  GLFWwindow* _window = nullptr;
  bool _glfwStarted = false;
  std::shared_ptr<mtl::Device> _device;
  std::unique_ptr<mtl::Layer> _layer;

  // The state of a modal wait: how deep, the window's size and close flag at
  // its beginning, and whether the window's picture was damaged since the
  // last serve.
  int _modalWaits = 0;
  int _modalWidth = 0;
  int _modalHeight = 0;
  bool _modalCloseAsked = false;
  bool _pictureDamaged = false;
};

}  // namespace engine
