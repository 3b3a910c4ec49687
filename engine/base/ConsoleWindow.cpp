// The console's commands on the window: simulated touches (a tap, or a swipe
// along the straight line between two points, as the touches of one finger)
// and the window resolution.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Console.h"
#include "engine/base/ConsoleTouchPath.h"
#include "engine/base/Director.h"
#include "engine/base/Utils.h"
#include "engine/platform/GLView.h"

namespace engine {

namespace {
enum class Phase { BEGIN, MOVE, END };

const char* const kInvalidArguments = "touch: invalid arguments.\n";

void touch(Phase phase, intptr_t id, float x, float y) {
  GLView* view = Director::getInstance()->getOpenGLView();
  if (view == nullptr) return;
  switch (phase) {
    case Phase::BEGIN:
      view->handleTouchesBegin(1, &id, &x, &y);
      break;
    case Phase::MOVE:
      view->handleTouchesMove(1, &id, &x, &y);
      break;
    case Phase::END:
      view->handleTouchesEnd(1, &id, &x, &y);
      break;
  }
}
}  // namespace

intptr_t Console::newTouchId() {
  // A fresh id per gesture, so the window never mistakes it for a live touch.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  _touchId = std::rand();
  return _touchId;
}

void Console::postTouch(int phase, float x, float y) {
  runOnMainThread([this, phase, x, y] { touch(static_cast<Phase>(phase), _touchId, x, y); });
}

void Console::commandTouchSubCommandTap(int fd, const std::string& args) {
  const std::vector<float> point = ConsoleTouchPath::numbersOf(args, 3);
  if (point.empty()) {
    Utility::sendToConsole(fd, kInvalidArguments, std::strlen(kInvalidArguments));
    return;
  }
  newTouchId();
  const float x = point[0];
  const float y = point[1];
  runOnMainThread([this, x, y] {
    touch(Phase::BEGIN, _touchId, x, y);
    touch(Phase::END, _touchId, x, y);
  });
}

void Console::commandTouchSubCommandSwipe(int fd, const std::string& args) {
  const std::vector<float> points = ConsoleTouchPath::numbersOf(args, 5);
  if (points.empty()) {
    Utility::sendToConsole(fd, kInvalidArguments, std::strlen(kInvalidArguments));
    return;
  }
  newTouchId();
  Size window;
  if (GLView* view = Director::getInstance()->getOpenGLView()) window = view->getFrameSize();
  ConsoleTouchPath::swipe(points[0], points[1], points[2], points[3], window.width, window.height,
                          [this](int phase, float x, float y) { postTouch(phase, x, y); });
}

void Console::commandResolution(int, const std::string& args) {
  float width = 0.0f;
  float height = 0.0f;
  int policy = 0;
  // Anything but two sizes and a known policy changes nothing.
  if (!Utility::parseResolution(args, width, height, policy)) return;
  runOnMainThread([width, height, policy] {
    if (GLView* view = Director::getInstance()->getOpenGLView()) {
      view->setDesignResolutionSize(width, height, static_cast<ResolutionPolicy>(policy));
    }
  });
}

void Console::commandResolutionSubCommandEmpty(int fd, const std::string&) {
  Director* director = Director::getInstance();
  GLView* view = director->getOpenGLView();
  const Size points = director->getWinSize();
  const Size pixels = director->getWinSizeInPixels();
  const Size design = view ? view->getDesignResolutionSize() : Size();
  const int policy = view ? static_cast<int>(view->getResolutionPolicy()) : 0;
  const Rect visible = view ? view->getVisibleRect() : Rect();
  Utility::sendFormatted(fd,
                         "Window Size:\n\t%d x %d (points)\n\t%d x %d (pixels)\n\t%d x %d (design "
                         "resolution)\n"
                         "Resolution Policy: %d\nVisible Rect:\n\torigin: %d x %d\n\tsize: %d x "
                         "%d\n",
                         static_cast<int>(points.width), static_cast<int>(points.height),
                         static_cast<int>(pixels.width), static_cast<int>(pixels.height),
                         static_cast<int>(design.width), static_cast<int>(design.height), policy,
                         static_cast<int>(visible.origin.x), static_cast<int>(visible.origin.y),
                         static_cast<int>(visible.size.width), static_cast<int>(visible.size.height));
}

}  // namespace engine
