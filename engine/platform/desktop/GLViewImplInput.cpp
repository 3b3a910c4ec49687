// The desktop view's callbacks: the window library's input and window events
// turned into touches, mouse, keyboard and text events, custom events and
// calls on the application object. They run inside GLView::pollEvents, or
// inside window-library calls the view makes itself.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "engine/platform/desktop/KeyCodeMap.h"

namespace engine {
namespace {
using KeyCode = EventKeyboard::KeyCode;

// The left button is the desktop's only touch.
constexpr intptr_t kMouseTouchId = 0;

// Private-use characters some platforms deliver as text for the arrows,
// forward delete, home, end, page up, page down and clear; the keys already
// reach the text-input dispatcher as control keys, so the text is dropped.
constexpr unsigned int kControlCharacters[] = {0xF700, 0xF701, 0xF702, 0xF703, 0xF728,
                                               0xF729, 0xF72B, 0xF72C, 0xF72D, 0xF739};

// Editing keys the text-input dispatcher handles as control keys.
constexpr KeyCode kControlKeys[] = {KeyCode::KEY_ESCAPE, KeyCode::KEY_HOME,       KeyCode::KEY_DELETE,
                                    KeyCode::KEY_END,    KeyCode::KEY_LEFT_ARROW, KeyCode::KEY_RIGHT_ARROW};

bool isControlCharacter(unsigned int character) {
  for (unsigned int control : kControlCharacters) {
    if (control == character) return true;
  }
  return false;
}

bool isControlKey(KeyCode code) {
  for (KeyCode control : kControlKeys) {
    if (control == code) return true;
  }
  return false;
}

// One code point as UTF-8; characters beyond the Basic Multilingual Plane
// arrive whole and are sent as one four-byte sequence.
std::string toUtf8(unsigned int c) {
  std::string text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

void GLViewImpl::onGLFWError(int errorId, const char* description) {
  char line[1024];
  if (_mainWindow != nullptr) {
    std::snprintf(line, sizeof line, "GLFWError #%d Happen, %s", errorId, description);
    _glfwError = line;
  } else {
    // Every error of the start-up is kept for the creation-failure message.
    std::snprintf(line, sizeof line, "GLFWError #%d Happen, %s\n", errorId, description);
    _glfwError += line;
  }
}

void GLViewImpl::dispatchMouseEvent(EventMouse::MouseEventType type, int button, float scrollX,
                                    float scrollY) {
  EventMouse event(type);
  event.setCursorPosition((_mouseX - _viewPortRect.origin.x) / _scaleX,
                          (_viewPortRect.origin.y + _viewPortRect.size.height - _mouseY) / _scaleY);
  event.setMouseButton(static_cast<EventMouse::MouseButton>(button));
  if (type == EventMouse::MouseEventType::MOUSE_SCROLL) event.setScrollData(scrollX, scrollY);
  dispatcher()->dispatchEvent(&event);
}

void GLViewImpl::onGLFWMouseCallBack(GLFWwindow* /*window*/, int button, int action, int /*modifiers*/) {
  if (action != GLFW_PRESS && action != GLFW_RELEASE) return;
  const bool pressed = action == GLFW_PRESS;
  const auto type = pressed ? EventMouse::MouseEventType::MOUSE_DOWN : EventMouse::MouseEventType::MOUSE_UP;
  if (button == GLFW_MOUSE_BUTTON_LEFT) {
    intptr_t id = kMouseTouchId;
    if (pressed) {
      _captured = true;
      // A press on the bars beside the design area begins no touch; its moves
      // and end are then skipped as those of an unknown touch.
      if (_viewPortRect.equals(Rect::ZERO) || _viewPortRect.containsPoint(Vec2(_mouseX, _mouseY))) {
        handleTouchesBegin(1, &id, &_mouseX, &_mouseY);
      }
    } else if (_captured) {
      _captured = false;
      handleTouchesEnd(1, &id, &_mouseX, &_mouseY);
    }
  }
  dispatchMouseEvent(type, button);
}

void GLViewImpl::onGLFWMouseMoveCallBack(GLFWwindow* window, double x, double y) {
  _mouseX = static_cast<float>(x) / getFrameZoomFactor();
  _mouseY = static_cast<float>(y) / getFrameZoomFactor();
  if (_isInRetinaMonitor && _retinaFactor == 1) {
    _mouseX *= 2.0f;
    _mouseY *= 2.0f;
  }
  if (_captured) {
    intptr_t id = kMouseTouchId;
    handleTouchesMove(1, &id, &_mouseX, &_mouseY);
  }
  int button = static_cast<int>(EventMouse::MouseButton::BUTTON_UNSET);
  for (int candidate : {GLFW_MOUSE_BUTTON_LEFT, GLFW_MOUSE_BUTTON_RIGHT, GLFW_MOUSE_BUTTON_MIDDLE}) {
    if (glfwGetMouseButton(window, candidate) == GLFW_PRESS) {
      button = candidate;
      break;
    }
  }
  dispatchMouseEvent(EventMouse::MouseEventType::MOUSE_MOVE, button);
}

void GLViewImpl::onGLFWMouseScrollCallback(GLFWwindow* /*window*/, double x, double y) {
  dispatchMouseEvent(EventMouse::MouseEventType::MOUSE_SCROLL,
                     static_cast<int>(EventMouse::MouseButton::BUTTON_UNSET), static_cast<float>(x),
                     -static_cast<float>(y));
}

void GLViewImpl::onGLFWKeyCallback(GLFWwindow* /*window*/, int key, int /*scancode*/, int action,
                                   int /*modifiers*/) {
  const KeyCode code = KeyCodeMap::lookup(key);
  // Repeats make no keyboard events; they only repeat the editing keys below.
  if (action != GLFW_REPEAT) {
    EventKeyboard event(code, action == GLFW_PRESS);
    dispatcher()->dispatchEvent(&event);
  }
  if (action == GLFW_RELEASE) return;
  if (isControlKey(code)) {
    IMEDispatcher::sharedDispatcher()->dispatchControlKey(code);
  } else if (code == KeyCode::KEY_BACKSPACE) {
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
  }
}

void GLViewImpl::onGLFWCharCallback(GLFWwindow* /*window*/, unsigned int character) {
  if (isControlCharacter(character)) return;
  const std::string text = toUtf8(character);
  if (text.empty()) return;
  IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), text.size());
}

void GLViewImpl::onGLFWWindowPosCallback(GLFWwindow* /*window*/, int /*x*/, int /*y*/) {
  Director::getInstance()->setViewport();
}

void GLViewImpl::onGLFWWindowSizeFunCallback(GLFWwindow* /*window*/, int width, int height) {
  // A minimised window reports 0 x 0; before a design resolution exists (the
  // window's own set-up) there is nothing to fit.
  if (width == 0 || height == 0 || _resolutionPolicy == ResolutionPolicy::UNKNOWN) return;
  const Size designSize = _designResolutionSize;
  const ResolutionPolicy policy = _resolutionPolicy;
  // The size the window system reports is taken as it is, never asked back:
  // during a drag of the window's corner the sizes arrive late, and asking for
  // each again would set the window back to an older one, over and over.
  GLView::setFrameSize(static_cast<float>(static_cast<int>(static_cast<float>(width) / _frameZoomFactor)),
                       static_cast<float>(static_cast<int>(static_cast<float>(height) / _frameZoomFactor)));
  followScreenDensity();
  setDesignResolutionSize(designSize.width, designSize.height, policy);
  Director::getInstance()->setViewport();
  dispatcher()->dispatchCustomEvent("glview_window_resized", nullptr);

  int framebufferWidth = 0, framebufferHeight = 0;
  if (_window == nullptr) return;
  glfwGetFramebufferSize(_window, &framebufferWidth, &framebufferHeight);
  resizeDrawable(framebufferWidth, framebufferHeight);
}

void GLViewImpl::onGLFWWindowIconifyCallback(GLFWwindow* /*window*/, int iconified) {
  Application* application = Application::getInstance();
  if (application == nullptr) return;
  if (iconified == GLFW_TRUE) {
    application->applicationDidEnterBackground();
  } else {
    application->applicationWillEnterForeground();
  }
}

void GLViewImpl::onGLFWWindowFocusCallback(GLFWwindow* /*window*/, int focused) {
  dispatcher()->dispatchCustomEvent(
      focused == GLFW_TRUE ? "glview_window_focused" : "glview_window_unfocused", nullptr);
}

void GLViewImpl::onGLFWWindowDropCallback(GLFWwindow* /*window*/, int count, const char* paths[]) {
  Application* application = Application::getInstance();
  if (application != nullptr) application->applicationDidReceiveDropFiles(count, paths);
}

void GLViewImpl::onGLFWWindowCloseCallback(GLFWwindow* /*window*/) { end(); }

}  // namespace engine
