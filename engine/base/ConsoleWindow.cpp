// The console's commands on the window: simulated touches (a tap, or a swipe
// along the straight line between two points, as the touches of one finger)
// and the window resolution.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/base/Utils.h"
#include "engine/platform/GLView.h"

namespace engine {

namespace {
enum class Phase { BEGIN, MOVE, END };

const char* const kInvalidArguments = "touch: invalid arguments.\n";

// A swipe moves one point a step, so no swipe inside a window needs more steps;
// the bound holds even when the window reports no size.
constexpr int kMaxSwipeSteps = 16384;

// The words of the argument text when there are `count` of them and all but
// the first (the sub-command's own name) are numbers; empty otherwise.
std::vector<float> numbersOf(const std::string& args, size_t count) {
  const std::vector<std::string> words = Console::Utility::split(args, ' ');
  if (words.size() != count) return {};
  std::vector<float> numbers;
  for (size_t i = 1; i < words.size(); ++i) {
    if (!Console::Utility::isFloat(words[i])) return {};
    const double number = utils::atof(words[i].c_str());
    // Infinities, NaN and numbers past the float range are no place on a window.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return {};
    numbers.push_back(static_cast<float>(number));
  }
  return numbers;
}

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
  const std::vector<float> point = numbersOf(args, 3);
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
  const std::vector<float> points = numbersOf(args, 5);
  if (points.empty()) {
    Utility::sendToConsole(fd, kInvalidArguments, std::strlen(kInvalidArguments));
    return;
  }
  newTouchId();
  // The ends are kept on the window, so the steps between them stay few.
  Size window;
  if (GLView* view = Director::getInstance()->getOpenGLView()) window = view->getFrameSize();
  const auto onWindow = [](float value, float extent) {
    return std::clamp(value, 0.0f, std::max(extent, 0.0f));
  };
  const float x1 = onWindow(points[0], window.width), y1 = onWindow(points[1], window.height);
  const float x2 = onWindow(points[2], window.width), y2 = onWindow(points[3], window.height);
  postTouch(static_cast<int>(Phase::BEGIN), x1, y1);

  // Steps of one point along the longer axis; the other coordinate follows
  // the line's slope, and a coordinate that does not change stays put.
  const float dx = std::fabs(x1 - x2);
  const float dy = std::fabs(y1 - y2);
  const bool alongX = dx > dy;
  const float span = alongX ? dx : dy;
  const float stepX = x1 == x2 ? 0.0f : (alongX ? 1.0f : dx / dy) * (x2 > x1 ? 1.0f : -1.0f);
  const float stepY = y1 == y2 ? 0.0f : (alongX ? dy / dx : 1.0f) * (y2 > y1 ? 1.0f : -1.0f);
  float x = x1;
  float y = y1;
  // As many steps as whole points past the first, counted exactly rather than
  // by subtracting from a float that large spans would never bring down.
  const int steps =
      span > 1.0f ? static_cast<int>(std::min(std::ceil(span) - 1.0f, static_cast<float>(kMaxSwipeSteps)))
                  : 0;
  for (int step = 0; step < steps; ++step) {
    x += stepX;
    y += stepY;
    postTouch(static_cast<int>(Phase::MOVE), x, y);
  }
  postTouch(static_cast<int>(Phase::END), x2, y2);
}

void Console::commandResolution(int, const std::string& args) {
  float width = 0.0f;
  float height = 0.0f;
  int policy = 0;
  // Anything but two numbers and a known policy changes nothing.
  if (std::sscanf(args.c_str(), "%f %f %d", &width, &height, &policy) != 3) return;
  if (policy < 0 || policy >= static_cast<int>(ResolutionPolicy::UNKNOWN)) return;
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
