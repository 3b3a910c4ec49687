// Lets a test or a demo watch the calls a service receives.
//
// The services the frame loop drives (renderer, window, texture cache)
// are small stand-ins until their real subsystems arrive; each names its calls
// through this probe so the order of a frame can be observed headless.
#pragma once

#include <functional>
#include <utility>

namespace engine {

class CallProbe {
 public:
  using Observer = std::function<void(const char* call)>;

  void setCallObserver(Observer observer) { _observer = std::move(observer); }

 protected:
  void noteCall(const char* call) const {
    if (_observer) _observer(call);
  }

 private:
  Observer _observer;
};

}  // namespace engine
