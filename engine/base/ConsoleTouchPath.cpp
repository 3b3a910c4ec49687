#include "engine/base/ConsoleTouchPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Console.h"
#include "engine/base/Utils.h"

namespace engine {

namespace {
constexpr int kBegin = 0;
constexpr int kMove = 1;
constexpr int kEnd = 2;
}  // namespace

std::vector<float> ConsoleTouchPath::numbersOf(const std::string& args, size_t count) {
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

void ConsoleTouchPath::swipe(float fromX, float fromY, float toX, float toY, float windowWidth,
                             float windowHeight, const Touch& touch) {
  // The ends are kept on the window, so the steps between them stay few.
  const auto onWindow = [](float value, float extent) { return std::clamp(value, 0.0f, std::max(extent, 0.0f)); };
  const float x1 = onWindow(fromX, windowWidth), y1 = onWindow(fromY, windowHeight);
  const float x2 = onWindow(toX, windowWidth), y2 = onWindow(toY, windowHeight);
  touch(kBegin, x1, y1);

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
    touch(kMove, x, y);
  }
  touch(kEnd, x2, y2);
}

}  // namespace engine
