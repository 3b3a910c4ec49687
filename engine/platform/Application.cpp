#include "engine/platform/Application.h"

#include <chrono>
#include <thread>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"

namespace engine {
namespace {
Application* s_sharedApplication = nullptr;
}

Application::Application() { s_sharedApplication = this; }

Application::~Application() {
  if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

Application* Application::getInstance() { return s_sharedApplication; }

void Application::setAnimationInterval(float seconds) {
  _animationIntervalMs = static_cast<int64_t>(seconds * 1000.0f);
}

int Application::run() {
  if (!applicationDidFinishLaunching()) return 1;

  Director* director = Director::getInstance();
  GLView* view = director->getOpenGLView();
  if (view == nullptr) return 1;
  // The view releases itself when the director ends it; this reference keeps
  // it readable until the loop is done with it.
  view->retain();

  while (!view->windowShouldClose()) {
    // Popping the last scene destroys the director inside a frame: nothing is
    // left to drive then.
    director = Director::existingInstance();
    if (director == nullptr) break;
    const auto started = std::chrono::steady_clock::now();
    director->mainLoop();
    view->pollEvents();
    std::this_thread::sleep_until(started + std::chrono::milliseconds(_animationIntervalMs));
  }
  director = Director::existingInstance();
  if (director != nullptr && view->isOpenGLReady()) {
    director->end();
    director->mainLoop();
  }
  view->release();
  return 0;
}

}  // namespace engine
