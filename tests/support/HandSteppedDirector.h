// The director of tests that step frames by hand: its clock is the test's own
// time point, and its view opens no window.
#pragma once

#include <chrono>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"

namespace halcytest {

inline engine::Director* startHandSteppedDirector(const std::chrono::steady_clock::time_point* now) {
  engine::Director* director = engine::Director::getInstance();
  director->setClock([now] { return *now; });
  auto* view = new engine::GLView();
  director->setOpenGLView(view);
  view->release();
  return director;
}

}  // namespace halcytest
