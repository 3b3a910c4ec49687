/*
 * Passes each movie event on to the listeners registered at that moment, by asking the application
 * delegate for its set anew for every event, so a listener added between two events hears the
 * second.
 */
#include "shell/PEMovieForwarder.h"

#include <string>
#include <vector>

#include "platform/Capture.h"
#include "shell/AppDelegate.h"

namespace {

class PEMovieForwarder : public PEMovieDelegate {
 public:
  void onMovieClosed() override {
    for (PEMovieDelegate* listener : listeners()) listener->onMovieClosed();
  }
  void onMovieStarted(const std::string& path) override {
    for (PEMovieDelegate* listener : listeners()) listener->onMovieStarted(path);
  }
  void onMovieCompleted(const std::string& path) override {
    for (PEMovieDelegate* listener : listeners()) listener->onMovieCompleted(path);
  }

 private:
  // A copy: a listener may unregister itself while it hears the event.
  static std::vector<PEMovieDelegate*> listeners() {
    const auto& set = AppDelegate::getInstance()->getMovieDelegates();
    return {set.begin(), set.end()};
  }
};

}  // namespace

PEMovieDelegate* applicationMovieDelegate() {
  // Made on the first call; later calls return the same address.
  static PEMovieForwarder forwarder;
  return &forwarder;
}
