// The visible window the window tests open: 1280 × 800 with a design area of
// the same size, set on the director.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <atomic>

#include "engine/base/Director.h"
#include "engine/platform/desktop/GLViewImpl.h"

namespace halcytest {

// Null when no window could be made; the X11 window goes to windowId, asked
// of the window library because searching the display by name races with the
// windows other tests open meanwhile.
inline engine::GLViewImpl* openDesignWindow(const char* title, std::atomic<unsigned long>& windowId) {
  auto* view = engine::GLViewImpl::createWithRect(title, engine::Rect(0, 0, 1280, 800), 1.0f, true);
  if (view == nullptr) return nullptr;
  windowId = glfwGetX11Window(view->getWindow());
  engine::Director::getInstance()->setOpenGLView(view);
  view->setDesignResolutionSize(1280, 800, engine::ResolutionPolicy::SHOW_ALL);
  return view;
}

}  // namespace halcytest
