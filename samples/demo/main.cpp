// A demo of the engine: a 1280 x 800 window running the real frame loop,
// printing the frame events. The scene holds one checker-board sprite, on the
// director's clear colour. It ends when the window is closed, after
// --frames N drawn frames (120 by default), or on Ctrl+C.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/CaptureOverlay.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "platform/Platform.h"
#include "platform/ProcessEntry.h"
#include "samples/demo/CheckerSprite.h"

namespace {

constexpr long kDefaultFrames = 120;

// The one kind of object a signal handler may portably write and the main program read afterwards.
volatile std::sig_atomic_t g_interrupted = 0;

// Only sets the flag; the \"director_after_draw\" listener acts on it, so an interrupted run still
// finishes the frame it is drawing.
void onInterrupt(int) { g_interrupted = 1; }

class DemoApplication : public engine::Application {
 public:
  explicit DemoApplication(long frames) : _framesLeft(frames) {}

  bool applicationDidFinishLaunching() override {
    engine::Director* director = engine::Director::getInstance();
    auto* view =
        engine::GLViewImpl::createWithRect("Halcy", engine::Rect(0.0f, 0.0f, 1280.0f, 800.0f), 1.0f, true);
    if (view == nullptr) return false;
    // Must precede createCheckerSprite below, which needs the graphics device of an installed
    // window.
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1280.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);

    // One logging listener for each name, all with the same body: the name is read from the event.
    // Two of these events get a second listener below that does the actual work.
    for (const char* name :
         {"director_before_update", "director_after_update", "director_before_draw",
          "director_before_set_next_scene", "director_after_set_next_scene", "director_after_visit",
          "director_after_draw", "director_reset", "director_projection_changed", "glview_window_resized",
          "glview_window_focused", "glview_window_unfocused"}) {
      director->getEventDispatcher()->addCustomEventListener(name, [director](engine::EventCustom* event) {
        engine::log("frame %u: %s (dt %.6f)", director->getTotalFrames(), event->getEventName().c_str(),
                    static_cast<double>(director->getDeltaTime()));
      });
    }
    director->getEventDispatcher()->addCustomEventListener("director_after_update", [](engine::EventCustom*) {
      // Results of the camera, dialogs and players reach the program here.
      platform::processNativeMessages();
    });
    // The count drops before it is tested, so --frames 1 ends after the first drawn frame. The
    // listener keeps a plain pointer to this object, which main keeps alive for the whole of run.
    director->getEventDispatcher()->addCustomEventListener("director_after_draw",
                                                           [this, view](engine::EventCustom*) {
                                                             // The demo's own end: the same path as the
                                                             // window's close button.
                                                             if (--_framesLeft <= 0 || g_interrupted != 0)
                                                               view->end();
                                                           });
    director->setClearColor(engine::Color4F(0.12f, 0.16f, 0.24f, 1.0f));
    director->setAnimationInterval(1.0f / 60);
    auto* scene = engine::Scene::create();
    // Without a sprite the scene stays empty and the demo still runs.
    if (auto* sprite = demo::createCheckerSprite(256.0f)) {
      // The sprite's anchor is its bottom-left corner, so half its size is taken from the centre
      // of the 1280 x 800 design area: (512, 272).
      sprite->setPosition(640.0f - 128.0f, 400.0f - 128.0f);
      scene->addChild(sprite);
    }
    director->runWithScene(scene);
    // The capture window and the hint player are drawn above every scene.
    director->setNotificationNode(engine::CaptureOverlay::create());
    return true;
  }

  void applicationDidEnterBackground() override { engine::log("entered background"); }
  void applicationWillEnterForeground() override { engine::log("entering foreground"); }

 private:
  // Starts at 1 or more, as parseArguments refuses anything lower.
  long _framesLeft;
};

// Accepts nothing but --frames with a value. When it is repeated the last one counts: \"--frames 5
// --frames 9\" gives 9.
bool parseArguments(int argc, char** argv, long& frames) {
  frames = kDefaultFrames;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") != 0 || i + 1 >= argc) return false;
    char* end = nullptr;
    frames = std::strtol(argv[++i], &end, 10);
    // Refuses text without a number (\"abc\"), trailing characters (\"12x\") and values below 1. A
    // number too large for a long is clamped by strtol to the largest long and accepted.
    if (end == argv[i] || *end != '\0' || frames < 1) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 0;
  if (!parseArguments(argc, argv, frames)) {
    std::fprintf(stderr, "usage: %s [--frames N]   (N >= 1, default %ld)\n", argv[0], kDefaultFrames);
    return 2;
  }
  // Asks for the view at the time of the call, so a quit request before the window exists does
  // nothing.
  platform::setQuitHandler([] {
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) view->end();
  });
  if (!platform::initPlatform()) {
    std::fprintf(stderr, "%s: the data and cache folders could not be made\n", argv[0]);
    return 1;
  }

  // Tested before the application object is made, so a missing display is reported by its own
  // message and not as a failed window.
  if (!platform::hasDisplay()) {
    std::fprintf(stderr, "%s: no display to open a window on (DISPLAY is not set)\n", argv[0]);
    return 1;
  }

  platform::catchInterrupt(onInterrupt);

  int status = 0;
  {
    // The inner block destroys the application before the closing log line; status is declared
    // outside it to survive as the exit code.
    DemoApplication application(frames);
    status = application.run();
    if (status != 0) std::fprintf(stderr, "%s: the window could not be opened\n", argv[0]);
  }
  engine::log("Halcy engine demo ended%s", g_interrupted != 0 ? " (interrupted)" : "");
  return status;
}
