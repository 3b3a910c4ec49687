// Input sent to the application's window through the same callbacks the
// window system calls (cursor position, mouse buttons, wheel, keys,
// characters), at points in window pixels (y from the top), and the way
// between those pixels and the scene's world (design) coordinates.
#pragma once

#include <GLFW/glfw3.h>

#include <string>

#include "engine/2d/Node.h"
#include "engine/math/Vec2.h"
#include "engine/platform/desktop/GLViewImpl.h"

namespace halcytest {

class WindowInput {
 public:
  explicit WindowInput(engine::GLViewImpl* view) : view_(view) {}

  // A point of the world (design coordinates, y up) in window pixels.
  engine::Vec2 toPixels(const engine::Vec2& world) const {
    const engine::Rect& port = view_->getViewPortRect();
    const float frameHeight = view_->getFrameSize().height;
    return engine::Vec2(port.origin.x + world.x * view_->getScaleX(),
                        frameHeight - (port.origin.y + world.y * view_->getScaleY()));
  }
  // A window pixel in world coordinates.
  engine::Vec2 toWorld(const engine::Vec2& pixels) const {
    const engine::Rect& port = view_->getViewPortRect();
    const float frameHeight = view_->getFrameSize().height;
    return engine::Vec2((pixels.x - port.origin.x) / view_->getScaleX(),
                        (frameHeight - pixels.y - port.origin.y) / view_->getScaleY());
  }
  // A point of the node's own space in window pixels.
  engine::Vec2 nodePixels(const engine::Node* node, const engine::Vec2& local) const {
    return toPixels(node->convertToWorldSpace(local));
  }
  // The centre of the node's content box in window pixels.
  engine::Vec2 centreOf(const engine::Node* node) const {
    const engine::Size size = node->getContentSize();
    return nodePixels(node, engine::Vec2(size.width / 2, size.height / 2));
  }

  void moveTo(const engine::Vec2& pixels) {
    view_->onGLFWMouseMoveCallBack(view_->getWindow(), pixels.x, pixels.y);
  }
  void press(int button = GLFW_MOUSE_BUTTON_LEFT) {
    view_->onGLFWMouseCallBack(view_->getWindow(), button, GLFW_PRESS, 0);
  }
  void release(int button = GLFW_MOUSE_BUTTON_LEFT) {
    view_->onGLFWMouseCallBack(view_->getWindow(), button, GLFW_RELEASE, 0);
  }
  void wheel(const engine::Vec2& pixels, double dy, double dx = 0) {
    moveTo(pixels);
    view_->onGLFWMouseScrollCallback(view_->getWindow(), dx, dy);
  }
  // A key pressed and released; its character, when it has one, between.
  void key(int code, unsigned int character = 0) {
    view_->onGLFWKeyCallback(view_->getWindow(), code, 0, GLFW_PRESS, 0);
    if (character != 0) view_->onGLFWCharCallback(view_->getWindow(), character);
    view_->onGLFWKeyCallback(view_->getWindow(), code, 0, GLFW_RELEASE, 0);
  }
  // Characters as the window system delivers typed text, one code point each.
  void characters(const std::u32string& text) {
    for (char32_t c : text) view_->onGLFWCharCallback(view_->getWindow(), static_cast<unsigned int>(c));
  }
  // The window made another size, as the window manager reports it.
  void resize(int width, int height) { view_->onGLFWWindowSizeFunCallback(view_->getWindow(), width, height); }

  engine::GLViewImpl* view() const { return view_; }

 private:
  engine::GLViewImpl* view_;
};

}  // namespace halcytest
