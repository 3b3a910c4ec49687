// The desktop view's window: creation, the GL context and layer, the frame
// size and full-screen switching. Input callbacks are in GLViewImplInput.cpp.
#include "engine/platform/desktop/GLViewImpl.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/base/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/GLFWEventHandler.h"
#include "engine/platform/desktop/KeyCodeMap.h"
#include "engine/renderer/metal/DeviceMTL.h"
#include "engine/renderer/metal/Utils.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Layer.h"
#include "platform/gpu/WindowPresenter.h"

namespace engine {
namespace {
constexpr float kDefaultWidth = 960.0f;
constexpr float kDefaultHeight = 640.0f;
constexpr int kFallbackDpi = 96;

// Shared end of the creation functions. The view may be null, because it comes from a non-throwing
// new. When init fails the view is deleted here, and its destructor undoes whatever had been set
// up by then. On success the view is autoreleased, so a caller that keeps it must retain it.
template <class Init>
GLViewImpl* finishCreation(GLViewImpl* view, Init init) {
  if (view != nullptr && init(view)) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}
}  // namespace

// ---- Creation ----

GLViewImpl::GLViewImpl(bool initGlfw) {
  _viewName = "engine";
  KeyCodeMap::reset();
  // Must come before glfwInit below, or errors of the start-up would find no view to receive them.
  GLFWEventHandler::setGLViewImpl(this);
  if (initGlfw) {
    // Installed first, so errors of the start-up itself are kept for the
    // creation-failure message.
    glfwSetErrorCallback(GLFWEventHandler::onGLFWError);
    // Remembered because window creation and the final terminate both depend on it.
    _glfwStarted = glfwInit() == GLFW_TRUE;
  }
}

GLViewImpl::~GLViewImpl() {
  // Cleared first, so callbacks that fire during the teardown no longer reach a half-destroyed
  // view.
  GLFWEventHandler::setGLViewImpl(nullptr);
  // Another view may have registered itself since; only this view's own registration is withdrawn.
  if (platform::modalWindow() == this) platform::setModalWindow(nullptr);
  // Every GPU object goes while its GL context still exists: the backend's
  // device with its program and shader caches first, then the layer's
  // drawables, then the GPU device.
  if (_window != nullptr) glfwMakeContextCurrent(_window);
  // The backend is torn down only while it still draws into this view's layer. It holds a plain
  // pointer to the layer, so it has to let go before the layer is destroyed.
  if (_layer != nullptr && backend::DeviceMTL::getMetalLayer() == _layer.get()) {
    backend::Device::destroyInstance();
    backend::DeviceMTL::setMetalLayer(nullptr);
  }
  _layer.reset();
  _device.reset();
  // Terminating the library also destroys a window that still exists.
  if (_glfwStarted) glfwTerminate();
}

GLViewImpl* GLViewImpl::create(const std::string& viewName, bool resizable) {
  return finishCreation(new (std::nothrow) GLViewImpl(true), [&](GLViewImpl* view) {
    return view->initWithRect(viewName, Rect(0.0f, 0.0f, kDefaultWidth, kDefaultHeight), 1.0f, resizable);
  });
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                       bool resizable) {
  return finishCreation(new (std::nothrow) GLViewImpl(true), [&](GLViewImpl* view) {
    return view->initWithRect(viewName, rect, frameZoomFactor, resizable);
  });
}

GLViewImpl* GLViewImpl::createWithFullScreen(const std::string& viewName) {
  return finishCreation(new (std::nothrow) GLViewImpl(true),
                        [&](GLViewImpl* view) { return view->initWithFullScreen(viewName); });
}

GLViewImpl* GLViewImpl::createWithFullScreen(const std::string& viewName, const GLFWvidmode& videoMode,
                                             GLFWmonitor* monitor) {
  return finishCreation(new (std::nothrow) GLViewImpl(true), [&](GLViewImpl* view) {
    return view->initWithFullscreen(viewName, videoMode, monitor);
  });
}

bool GLViewImpl::initWithFullScreen(const std::string& viewName) {
  // A monitor set before initWithRect makes glfwCreateWindow open the window in full screen on it.
  _monitor = glfwGetPrimaryMonitor();
  if (_monitor == nullptr) return false;
  const GLFWvidmode* mode = glfwGetVideoMode(_monitor);
  if (mode == nullptr) return false;
  return initWithRect(viewName,
                      Rect(0.0f, 0.0f, static_cast<float>(mode->width), static_cast<float>(mode->height)),
                      1.0f, false);
}

bool GLViewImpl::initWithFullscreen(const std::string& viewName, const GLFWvidmode& videoMode,
                                    GLFWmonitor* monitor) {
  if (monitor == nullptr) return false;
  _monitor = monitor;
  // The colour bits are hinted again from the context attributes by the
  // window set-up, so only the refresh rate stays from the mode.
  glfwWindowHint(GLFW_REFRESH_RATE, videoMode.refreshRate);
  glfwWindowHint(GLFW_RED_BITS, videoMode.redBits);
  glfwWindowHint(GLFW_BLUE_BITS, videoMode.blueBits);
  glfwWindowHint(GLFW_GREEN_BITS, videoMode.greenBits);
  // With a zoom of 1 the window is asked for at exactly the mode's size.
  return initWithRect(
      viewName, Rect(0.0f, 0.0f, static_cast<float>(videoMode.width), static_cast<float>(videoMode.height)),
      1.0f, false);
}

// Common path of all creation functions: hints, window, GPU layer, callbacks, then the frame size.
// The order matters, as hints only affect windows created after them and the layer needs the
// window's GL context. A false return leaves the cleanup to finishCreation.
bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                              bool resizable) {
  setViewName(viewName);
  _frameZoomFactor = frameZoomFactor;

  if (_glfwStarted) setWindowHints(resizable);

  Rect frame = rect;
  // The rectangle is in frame units and the zoom turns it into window size: 960 x 640 at zoom 1.5
  // asks for 1440 x 960.
  const float requestedWidth = rect.size.width * _frameZoomFactor;
  const float requestedHeight = rect.size.height * _frameZoomFactor;
  const int width = static_cast<int>(requestedWidth);
  const int height = static_cast<int>(requestedHeight);

  // A library that did not start (no display) fails like the window itself.
  if (_glfwStarted) _mainWindow = glfwCreateWindow(width, height, _viewName.c_str(), _monitor, nullptr);
  if (_mainWindow == nullptr) {
    std::string message = "Can't create window";
    if (!_glfwError.empty()) message += "\nMore info: \n" + _glfwError;
    showMessageBox(message.c_str(), "Error launch application");
    return false;
  }
  // end() clears _mainWindow, while the destructor still needs the window to make its context
  // current.
  _window = _mainWindow;
  if (!createLayer()) return false;

  // The window system may have granted another size than asked for.
  int windowWidth = 0, windowHeight = 0;
  glfwGetWindowSize(_mainWindow, &windowWidth, &windowHeight);
  // The granted size is turned back into frame units: 1200 at zoom 1.5 becomes 800. The comparison
  // uses the truncated integer, so rounding alone changes nothing: a width of 961 at 1.5 asks for
  // 1441, and if that is granted the frame stays 961 instead of becoming 960.67.
  if (windowWidth != width) frame.size.width = static_cast<float>(windowWidth) / _frameZoomFactor;
  if (windowHeight != height) frame.size.height = static_cast<float>(windowHeight) / _frameZoomFactor;

  registerCallbacks();
  // From here on modal calls of the platform layer can find this view; the destructor withdraws
  // it.
  platform::setModalWindow(this);

  // Comes after the callbacks are registered, so a resize it causes is reported to the view.
  setFrameSize(frame.size.width, frame.size.height);
  return true;
}

// Only callbacks that belong to a window are set here; the error callback is library-wide and set
// in the constructor.
void GLViewImpl::registerCallbacks() {
  glfwSetMouseButtonCallback(_mainWindow, GLFWEventHandler::onGLFWMouseCallBack);
  glfwSetCursorPosCallback(_mainWindow, GLFWEventHandler::onGLFWMouseMoveCallBack);
  glfwSetScrollCallback(_mainWindow, GLFWEventHandler::onGLFWMouseScrollCallback);
  glfwSetCharCallback(_mainWindow, GLFWEventHandler::onGLFWCharCallback);
  glfwSetKeyCallback(_mainWindow, GLFWEventHandler::onGLFWKeyCallback);
  glfwSetWindowPosCallback(_mainWindow, GLFWEventHandler::onGLFWWindowPosCallback);
  glfwSetWindowSizeCallback(_mainWindow, GLFWEventHandler::onGLFWWindowSizeFunCallback);
  glfwSetWindowIconifyCallback(_mainWindow, GLFWEventHandler::onGLFWWindowIconifyCallback);
  glfwSetWindowFocusCallback(_mainWindow, GLFWEventHandler::onGLFWWindowFocusCallback);
  glfwSetDropCallback(_mainWindow, GLFWEventHandler::onGLFWWindowDropCallback);
  glfwSetWindowCloseCallback(_mainWindow, GLFWEventHandler::onGLFWWindowCloseCallback);
  glfwSetWindowRefreshCallback(_mainWindow, GLFWEventHandler::onGLFWWindowRefreshCallback);
}

// Hints are global to GLFW and stay set for later windows, so this must run after glfwInit and
// before glfwCreateWindow.
void GLViewImpl::setWindowHints(bool resizable) {
  const GLContextAttrs attrs = getGLContextAttrs();
  glfwWindowHint(GLFW_RESIZABLE, resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_RED_BITS, attrs.redBits);
  glfwWindowHint(GLFW_GREEN_BITS, attrs.greenBits);
  glfwWindowHint(GLFW_BLUE_BITS, attrs.blueBits);
  glfwWindowHint(GLFW_ALPHA_BITS, attrs.alphaBits);
  glfwWindowHint(GLFW_DEPTH_BITS, attrs.depthBits);
  glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencilBits);
  glfwWindowHint(GLFW_SAMPLES, attrs.multisamplingCount);
  // Our GPU layer runs on a GL 3.3 core context.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  // macOS gives a core context of this version only when it is forward compatible.
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
}

// Runs once the window exists. The context has to be current first, because the swap interval
// applies to the current context.
bool GLViewImpl::createLayer() {
  glfwMakeContextCurrent(_mainWindow);
  // The run loop paces the frames; waiting for the display as well would
  // stretch every frame by up to one refresh.
  glfwSwapInterval(0);
  _device = mtl::Device::createSystemDefaultDevice();
  if (_device == nullptr) return false;

  int framebufferWidth = 0, framebufferHeight = 0;
  // The drawable is sized in framebuffer pixels, which differ from window units on a dense screen.
  glfwGetFramebufferSize(_mainWindow, &framebufferWidth, &framebufferHeight);
  _layer = std::make_unique<mtl::Layer>();
  _layer->setDevice(_device);
  _layer->setPixelFormat(mtl::PixelFormat::BGRA8Unorm);
  _layer->setFramebufferOnly(true);
  _layer->setDrawableSize(framebufferWidth, framebufferHeight);
  // The handler captures the handle itself and not this view, so it still has the window after
  // end() has cleared _mainWindow.
  GLFWwindow* window = _mainWindow;
  _layer->setPresentHandler([window] { glfwSwapBuffers(window); });
  // Frames are shown from a thread of their own where the window allows it, so
  // the next frame is made while the last one is still being drawn.
  _layer->setPresenter(mtl::WindowPresenter::create(window));
  // The backend's device is made from this layer when the renderer first asks.
  backend::DeviceMTL::setMetalLayer(_layer.get());
  return true;
}

// Keeps three things at one size: the layer, the drawable in use and the depth-stencil texture.
// The current drawable is dropped because it still has the old size. Does nothing before the layer
// is made.
void GLViewImpl::resizeDrawable(int widthPixels, int heightPixels) {
  if (_layer == nullptr) return;
  _layer->setDrawableSize(widthPixels, heightPixels);
  backend::DeviceMTL::clearCurrentDrawable();
  backend::Utils::resizeDefaultDepthStencilTexture(static_cast<std::size_t>(widthPixels),
                                                   static_cast<std::size_t>(heightPixels));
}

// ---- Window state ----

void GLViewImpl::end() {
  // From here isOpenGLReady answers false and windowShouldClose true, but the GLFW window lives on
  // in _window until the destructor.
  if (_mainWindow != nullptr) {
    glfwSetWindowShouldClose(_mainWindow, GLFW_TRUE);
    _mainWindow = nullptr;
  }
  // The director lets go of an ended view, so it holds no pointer to a view
  // that the run loop is about to destroy. Its reference is the one given up
  // here.
  Director* director = Director::existingInstance();
  if (director != nullptr && director->getOpenGLView() == this) {
    // Keeps this object alive while the director lets go of it, so the release below is still made
    // on a living view.
    retain();
    director->setOpenGLView(nullptr);
  }
  // May destroy the view, so no member may be touched after it.
  release();
}

bool GLViewImpl::windowShouldClose() {
  // An ended view counts as closed, so a loop that polls this stops.
  if (_mainWindow == nullptr) return true;
  return glfwWindowShouldClose(_mainWindow) != 0;
}

void GLViewImpl::pollEvents() { glfwPollEvents(); }

// The base class goes first, because updateFrameSize computes from the stored frame size.
void GLViewImpl::setFrameSize(float width, float height) {
  GLView::setFrameSize(width, height);
  updateFrameSize();
}

void GLViewImpl::setFrameZoomFactor(float zoomFactor) {
  // An unchanged zoom must not trigger another window resize.
  if (std::fabs(_frameZoomFactor - zoomFactor) < FLT_EPSILON) return;
  _frameZoomFactor = zoomFactor;
  updateFrameSize();
}

void GLViewImpl::setCursorVisible(bool visible) {
  if (_mainWindow == nullptr) return;
  glfwSetInputMode(_mainWindow, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
}

void GLViewImpl::enableRetina(bool enabled) {
  _isRetinaEnabled = enabled;
  _retinaFactor = enabled ? 1 : 2;
  updateFrameSize();
}

// Window size is frame size times density factor times zoom. On a double-density screen with
// retina off, a frame 960 wide gives a factor of 1 and a window of 960 points, 1920 pixels. With
// retina on the factor is 0.5, so the window is 480 points and 960 pixels.
void GLViewImpl::updateFrameSize() {
  const float factor = followScreenDensity();
  // 0 means there is no window or no frame size yet, so there is nothing to resize.
  if (factor <= 0.0f) return;
  glfwSetWindowSize(_mainWindow, static_cast<int>(_screenSize.width * factor * _frameZoomFactor),
                    static_cast<int>(_screenSize.height * factor * _frameZoomFactor));
}

// Not a plain getter: it also updates _retinaFactor and _isInRetinaMonitor, and the factor feeds
// pixelsPerFrameUnit.
float GLViewImpl::followScreenDensity() {
  if (_screenSize.width <= 0.0f || _screenSize.height <= 0.0f || _mainWindow == nullptr) return 0.0f;
  int windowWidth = 0, windowHeight = 0, framebufferWidth = 0, framebufferHeight = 0;
  glfwGetWindowSize(_mainWindow, &windowWidth, &windowHeight);
  glfwGetFramebufferSize(_mainWindow, &framebufferWidth, &framebufferHeight);

  float factor = 0.0f;
  // Only a framebuffer of exactly twice the window size on both axes counts as double density; any
  // other ratio takes the branch below.
  if (framebufferWidth == windowWidth * 2 && framebufferHeight == windowHeight * 2) {
    // A double-density screen: the frame is in points, the viewport in pixels.
    _retinaFactor = _isRetinaEnabled ? 1 : 2;
    factor = 0.5f * static_cast<float>(_retinaFactor);
    _isInRetinaMonitor = true;
  } else {
    // On leaving a double-density screen, the factor of 2 that may have been set there would
    // otherwise stay and double the window.
    if (_isInRetinaMonitor) _retinaFactor = 1;
    factor = static_cast<float>(_retinaFactor);
    _isInRetinaMonitor = false;
  }
  return factor;
}

// ---- Full screen ----

void GLViewImpl::setFullscreen() {
  if (isFullscreen()) return;
  GLFWmonitor* primary = glfwGetPrimaryMonitor();
  if (primary == nullptr) return;
  const GLFWvidmode* mode = glfwGetVideoMode(primary);
  if (mode != nullptr) setFullscreen(*mode, primary);
}

void GLViewImpl::setFullscreen(const GLFWvidmode& videoMode, GLFWmonitor* monitor) {
  // The monitor pointer is the full-screen state itself: isFullscreen only tests it.
  _monitor = monitor;
  if (_mainWindow == nullptr) return;
  // GLFW ignores the position when a monitor is given.
  glfwSetWindowMonitor(_mainWindow, _monitor, 0, 0, videoMode.width, videoMode.height, videoMode.refreshRate);
}

void GLViewImpl::setFullscreen(int monitorIndex) {
  int count = 0;
  GLFWmonitor** monitors = glfwGetMonitors(&count);
  // Valid indices run from 0 to count - 1; anything else leaves the window as it is. This also
  // covers having no monitors, where the count is 0.
  if (monitorIndex < 0 || monitorIndex >= count || monitors == nullptr || monitors[monitorIndex] == nullptr) {
    return;
  }
  const GLFWvidmode* mode = glfwGetVideoMode(monitors[monitorIndex]);
  if (mode != nullptr) setFullscreen(*mode, monitors[monitorIndex]);
}

void GLViewImpl::setWindowed(int width, int height) {
  // A window that is not in full screen is just resized, through the frame size, so zoom and
  // density apply.
  if (!isFullscreen()) {
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return;
  }
  // The mode and position are read while _monitor still names the screen being left; it is cleared
  // further down.
  const GLFWvidmode* mode = glfwGetVideoMode(_monitor);
  int monitorX = 0, monitorY = 0;
  glfwGetMonitorPos(_monitor, &monitorX, &monitorY);
  // Without a mode the requested size stands in, which makes the difference below 0 and puts the
  // window at the monitor's corner.
  const int modeWidth = mode != nullptr ? mode->width : width;
  const int modeHeight = mode != nullptr ? mode->height : height;
  // Centres the window on that monitor: one starting at x 1920 with a mode 1920 wide places a
  // window of 960 at 1920 + 480 = 2400.
  const auto x =
      static_cast<int>(static_cast<float>(monitorX) + static_cast<float>(modeWidth - width) * 0.5f);
  const auto y =
      static_cast<int>(static_cast<float>(monitorY) + static_cast<float>(modeHeight - height) * 0.5f);
  _monitor = nullptr;
  if (_mainWindow == nullptr) return;
  glfwSetWindowMonitor(_mainWindow, nullptr, x, y, width, height, GLFW_DONT_CARE);
  glfwSetWindowTitle(_mainWindow, _viewName.c_str());
}

int GLViewImpl::getMonitorCount() const {
  int count = 0;
  // The returned array belongs to GLFW and must not be freed; only the count is used.
  glfwGetMonitors(&count);
  return count;
}

Size GLViewImpl::getMonitorSize() const {
  // Tries the full-screen monitor, then the one GLFW reports for the window, then the primary.
  // GLFW reports none for a windowed window, so that case ends at the primary monitor.
  GLFWmonitor* monitor = _monitor;
  if (monitor == nullptr && _mainWindow != nullptr) monitor = glfwGetWindowMonitor(_mainWindow);
  if (monitor == nullptr) monitor = glfwGetPrimaryMonitor();
  if (monitor == nullptr) return Size::ZERO;
  const GLFWvidmode* mode = glfwGetVideoMode(monitor);
  if (mode == nullptr) return Size::ZERO;
  return Size(static_cast<float>(mode->width), static_cast<float>(mode->height));
}

int GLViewImpl::getMonitorDpi() {
  // GLFW also returns null before it is started, so this static function then answers the
  // fallback.
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (monitor == nullptr) return kFallbackDpi;
  const GLFWvidmode* mode = glfwGetVideoMode(monitor);
  if (mode == nullptr) return kFallbackDpi;
  int widthMillimetres = 0;
  glfwGetMonitorPhysicalSize(monitor, &widthMillimetres, nullptr);
  return dpiFromWidth(mode->width, widthMillimetres);
}

int GLViewImpl::dpiFromWidth(int widthPixels, int widthMillimetres) {
  // Virtual displays report no physical size; 96 is the desktop's usual density.
  if (widthMillimetres <= 0) return kFallbackDpi;
  // 25.4 millimetres make an inch: 1920 pixels over 527 mm is about 92.5, which the cast cuts to
  // 92.
  return static_cast<int>(static_cast<float>(widthPixels) / static_cast<float>(widthMillimetres) * 25.4f);
}

}  // namespace engine
