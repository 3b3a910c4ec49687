// The visible window the window tests open: 1280 × 800 with a design area of
// the same size, set on the director.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <atomic>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "samples/demo/CheckerSprite.h"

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

// Runs, at 60 frames a second, a scene cleared in dark blue (31, 41, 61) with
// an orange and white checker board of 256 points in the middle of the design
// area. False when the board could not be made.
inline bool runCheckerScene() {
  auto* director = engine::Director::getInstance();
  director->setAnimationInterval(1.0f / 60);
  director->setClearColor(engine::Color4F(0.12f, 0.16f, 0.24f, 1.0f));
  auto* scene = engine::Scene::create();
  auto* sprite = demo::createCheckerSprite(256.0f);
  if (sprite == nullptr) return false;
  sprite->setPosition(640.0f - 128.0f, 400.0f - 128.0f);
  scene->addChild(sprite);
  director->runWithScene(scene);
  return true;
}

}  // namespace halcytest
