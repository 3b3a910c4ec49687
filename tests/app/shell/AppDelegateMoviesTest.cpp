// The hint player's events fanned out by the application object to every
// registered listener: null and repeated registrations, the order, the path,
// and a listener that leaves while it hears an event.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Capture.h"
#include "shell/AppDelegate.h"

namespace {

// Every listener writes what it heard into one shared log.
class Listener : public PEMovieDelegate {
 public:
  Listener(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void onMovieClosed() override { hear("closed"); }
  void onMovieStarted(const std::string& path) override { hear("started " + path); }
  void onMovieCompleted(const std::string& path) override { hear("completed " + path); }

  bool leaveOnEvent = false;

 private:
  void hear(const std::string& event) {
    log_->push_back(name_ + " " + event);
    if (leaveOnEvent) AppDelegate::getInstance()->removeMovieDelegate(this);
  }
  std::string name_;
  std::vector<std::string>* log_;
};

class AppDelegateMoviesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (Listener* listener : {&first, &second}) app()->removeMovieDelegate(listener);
  }
  static AppDelegate* app() { return AppDelegate::getInstance(); }

  std::vector<std::string> log;
  // Two listeners in one array, so the first has the lower address: the set's order.
  Listener pair[2] = {{"a", &log}, {"b", &log}};
  Listener& first = pair[0];
  Listener& second = pair[1];
};

TEST_F(AppDelegateMoviesTest, NullAndRepeatedRegistrationsChangeNothing) {
  const size_t before = app()->getMovieDelegates().size();
  app()->addMovieDelegate(nullptr);
  EXPECT_EQ(app()->getMovieDelegates().size(), before);
  app()->addMovieDelegate(&first);
  app()->addMovieDelegate(&first);
  EXPECT_EQ(app()->getMovieDelegates().size(), before + 1);
  app()->removeMovieDelegate(nullptr);
  EXPECT_EQ(app()->getMovieDelegates().size(), before + 1);
  app()->removeMovieDelegate(&first);
  app()->removeMovieDelegate(&first);
  EXPECT_EQ(app()->getMovieDelegates().size(), before);
}

TEST_F(AppDelegateMoviesTest, EveryEventReachesEveryListenerInOrderWithItsPath) {
  app()->addMovieDelegate(&second);
  app()->addMovieDelegate(&first);
  PEMovieDelegate* player = app();
  player->onMovieStarted("help_1/a.png");
  player->onMovieCompleted("help_1/a.png");
  player->onMovieClosed();
  EXPECT_EQ(log, (std::vector<std::string>{"a started help_1/a.png", "b started help_1/a.png",
                                           "a completed help_1/a.png", "b completed help_1/a.png", "a closed",
                                           "b closed"}));
  log.clear();
  app()->removeMovieDelegate(&first);
  player->onMovieClosed();
  EXPECT_EQ(log, std::vector<std::string>{"b closed"});
}

TEST_F(AppDelegateMoviesTest, AListenerLeavingWhileItHearsDoesNotKeepOthersFromHearing) {
  app()->addMovieDelegate(&first);
  app()->addMovieDelegate(&second);
  first.leaveOnEvent = true;
  app()->onMovieClosed();
  EXPECT_EQ(log, (std::vector<std::string>{"a closed", "b closed"}));
  EXPECT_EQ(app()->getMovieDelegates().count(&first), 0u);
  log.clear();
  app()->onMovieClosed();
  EXPECT_EQ(log, std::vector<std::string>{"b closed"});
}

}  // namespace
