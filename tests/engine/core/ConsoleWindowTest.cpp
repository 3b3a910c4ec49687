// The console's commands on the window: simulated touch sequences and the
// window resolution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleFixture.h"

namespace enginetest {
namespace {

struct TouchCall {
  std::string phase;
  intptr_t id;
  float x;
  float y;
  bool operator==(const TouchCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TouchCall& c) {
  return out << c.phase << '(' << c.x << ", " << c.y << ')';
}

// Writes down the touches the window is handed instead of dispatching them.
class TouchRecordingView : public engine::GLView {
 public:
  using GLView::handleTouchesMove;
  void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) override {
    note("begin", count, ids, xs, ys);
  }
  void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) override {
    note("move", count, ids, xs, ys);
  }
  void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) override {
    note("end", count, ids, xs, ys);
  }
  std::vector<TouchCall> calls;

 private:
  void note(const char* phase, int count, const intptr_t ids[], const float xs[], const float ys[]) {
    ASSERT_EQ(count, 1);
    calls.push_back({phase, ids[0], xs[0], ys[0]});
  }
};

class ConsoleWindowTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    touches = new TouchRecordingView();
    touches->setFrameSize(480, 320);
    director->setOpenGLView(touches);
    touches->release();
  }
  TouchRecordingView* touches = nullptr;
};

TEST_F(ConsoleWindowTest, SimulatedTouchSequencesReachTheWindowOnTheMainThread) {
  struct Case {
    const char* line;
    std::vector<TouchCall> expected;  // ids filled in below
  };
  std::vector<Case> cases = {
      {"touch tap 10 20", {{"begin", 0, 10, 20}, {"end", 0, 10, 20}}},
      {"touch swipe 0 0 10 0", {{"begin", 0, 0, 0}}},
      {"touch swipe 5 5 5 5", {{"begin", 0, 5, 5}, {"end", 0, 5, 5}}},
      // Steps along the longer axis, y; x follows the slope.
      {"touch swipe 4 8 0 0",
       {{"begin", 0, 4, 8},
        {"move", 0, 3.5f, 7},
        {"move", 0, 3, 6},
        {"move", 0, 2.5f, 5},
        {"move", 0, 2, 4},
        {"move", 0, 1.5f, 3},
        {"move", 0, 1, 2},
        {"move", 0, 0.5f, 1},
        {"end", 0, 0, 0}}},
  };
  for (float x = 1; x <= 9; ++x) cases[1].expected.push_back({"move", 0, x, 0});
  cases[1].expected.push_back({"end", 0, 10, 0});

  auto client = connect();
  for (Case& c : cases) {
    SCOPED_TRACE(c.line);
    touches->calls.clear();
    EXPECT_EQ(ask(*client, c.line), "> ");
    EXPECT_TRUE(touches->calls.empty());
    runMainThreadTasks();
    ASSERT_FALSE(touches->calls.empty());
    // One finger: every touch of the gesture carries the same id.
    for (TouchCall& call : c.expected) call.id = touches->calls.front().id;
    EXPECT_EQ(touches->calls, c.expected);
  }
}

TEST_F(ConsoleWindowTest, SwipesStayOnTheWindowAndRefuseNumbersThatAreNone) {
  auto client = connect();
  // The swipe that never ended: its far end is kept on the 480-point-wide window.
  EXPECT_EQ(ask(*client, "touch swipe 0 0 1e30 0"), "> ");
  runMainThreadTasks();
  ASSERT_EQ(touches->calls.size(), 481u);
  EXPECT_EQ(touches->calls.back(), (TouchCall{"end", touches->calls.front().id, 480, 0}));
  EXPECT_EQ(touches->calls[240], (TouchCall{"move", touches->calls.front().id, 240, 0}));

  touches->calls.clear();
  EXPECT_EQ(ask(*client, "touch swipe 500 -20 500 -30"), "> ");
  runMainThreadTasks();
  const intptr_t id = touches->calls.empty() ? 0 : touches->calls.front().id;
  EXPECT_EQ(touches->calls, (std::vector<TouchCall>{{"begin", id, 480, 0}, {"end", id, 480, 0}}));

  for (const char* line :
       {"touch swipe 0 0 inf 0", "touch swipe nan 0 1 1", "touch swipe 0 0 0 1e39", "touch tap -inf 3"}) {
    SCOPED_TRACE(line);
    touches->calls.clear();
    EXPECT_EQ(ask(*client, line), "touch: invalid arguments.\n> ");
    runMainThreadTasks();
    EXPECT_TRUE(touches->calls.empty());
  }
}

TEST_F(ConsoleWindowTest, ResolutionReportsAndChangesTheWindow) {
  auto client = connect();
  EXPECT_EQ(ask(*client, "resolution"),
            "Window Size:\n\t480 x 320 (points)\n\t480 x 320 (pixels)\n\t480 x 320 (design resolution)\n"
            "Resolution Policy: 5\nVisible Rect:\n\torigin: 0 x 0\n\tsize: 480 x 320\n> ");
  EXPECT_EQ(ask(*client, "resolution 240 160 2"), "> ");
  runMainThreadTasks();
  EXPECT_EQ(touches->getDesignResolutionSize(), engine::Size(240, 160));
  EXPECT_EQ(touches->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
  // Words that are not two sizes and a policy change nothing.
  for (const char* line : {"resolution 100 x 2", "resolution 100 100 9", "resolution 100 100 -1",
                           "resolution nan 100 2", "resolution 100 inf 2", "resolution -100 100 2",
                           "resolution 0 100 2"}) {
    EXPECT_EQ(ask(*client, line), "> ") << line;
  }
  runMainThreadTasks();
  EXPECT_EQ(touches->getDesignResolutionSize(), engine::Size(240, 160));
}

}  // namespace
}  // namespace enginetest
