// Process entry of the application.
//
// Until the application shell exists, this starts a demo of the engine: an
// empty scene in the real frame loop, headless, printing the frame events.
// It ends by itself after --frames N drawn frames (120 by default), or on Ctrl+C.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"

namespace {

constexpr long kDefaultFrames = 120;

volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) { g_interrupted = 1; }

// A window that never opens: it asks to close after a number of drawn frames
// or when the process is interrupted.
class HeadlessView : public engine::GLView {
 public:
  explicit HeadlessView(long frames) : _framesLeft(frames) {}

  void swapBuffers() override { --_framesLeft; }
  bool windowShouldClose() override { return g_interrupted != 0 || _framesLeft <= 0; }

 private:
  long _framesLeft;
};

class DemoApplication : public engine::Application {
 public:
  explicit DemoApplication(long frames) : _frames(frames) {}

  bool applicationDidFinishLaunching() override {
    engine::Director* director = engine::Director::getInstance();
    auto* view = new HeadlessView(_frames);
    director->setOpenGLView(view);
    view->release();

    for (const char* name :
         {"director_before_update", "director_after_update", "director_before_draw",
          "director_before_set_next_scene", "director_after_set_next_scene", "director_after_visit",
          "director_after_draw", "director_reset", "director_projection_changed"}) {
      director->getEventDispatcher()->addCustomEventListener(name, [director](engine::EventCustom* event) {
        engine::log("frame %u: %s (dt %.6f)", director->getTotalFrames(), event->getEventName().c_str(),
                    static_cast<double>(director->getDeltaTime()));
      });
    }
    director->setAnimationInterval(1.0f / 60);
    director->runWithScene(engine::Scene::create());
    return true;
  }

 private:
  long _frames;
};

bool parseFrames(int argc, char** argv, long& frames) {
  frames = kDefaultFrames;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") != 0 || i + 1 >= argc) return false;
    char* end = nullptr;
    frames = std::strtol(argv[++i], &end, 10);
    if (end == argv[i] || *end != '\0' || frames < 1) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 0;
  if (!parseFrames(argc, argv, frames)) {
    std::fprintf(stderr, "usage: %s [--frames N]   (N >= 1, default %ld)\n", argv[0], kDefaultFrames);
    return 2;
  }

  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);

  int status = 0;
  {
    DemoApplication application(frames);
    status = application.run();
  }
  engine::log("Halcy engine demo ended%s", g_interrupted != 0 ? " (interrupted)" : "");
  engine::PoolManager::destroyInstance();
  return status;
}
