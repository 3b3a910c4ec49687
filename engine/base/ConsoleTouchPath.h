// The console's simulated touches as numbers: the coordinates read from a
// touch command's words, and the points a swipe passes through on the window.
// Apart from the console so that it links on its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ConsoleTouchPath {
 public:
  // A swipe moves one point a step, so no swipe inside a window needs more steps;
  // the bound holds even when the window reports no size.
  static constexpr int kMaxSwipeSteps = 16384;

  // Receives each touch of a swipe: 0 begins, 1 moves, 2 ends.
  using Touch = std::function<void(int phase, float x, float y)>;

  // The words of the argument text when there are `count` of them and all but
  // the first (the sub-command's own name) are finite numbers in the float
  // range; empty otherwise.
  static std::vector<float> numbersOf(const std::string& args, size_t count);

  // The touches of a swipe from (x1, y1) to (x2, y2), both kept on a window of
  // the given size: the start, steps of one point along the longer axis (at
  // most kMaxSwipeSteps), and the end.
  static void swipe(float x1, float y1, float x2, float y2, float windowWidth, float windowHeight,
                    const Touch& touch);
};

}  // namespace engine
