// Stepping the run loop by hand while worker threads finish their part.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace halcytest {

// Calls `frame` again and again until `done` holds; false when it still does
// not after `limit` of real time.
inline bool runFramesUntil(const std::function<bool()>& done, const std::function<void()>& frame,
                           std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    frame();
    // Only to leave the processor to the worker threads between frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace halcytest
