// "@sleep" at 60 and 30 frames a second: no time is one frame, up to three
// frames' time a frame timer, anything longer a timed wake-up that Stop cancels.
#include "app/interpreter/InterpreterFixture.h"
#include "engine/2d/ActionManager.h"
#include "script/PETimerManager.h"

namespace interpretertest {
namespace {

const char* kSleepDefinition = R"(
{"attributes":{"blockType":"defineAction","definitionId":"@sleep","group":"Flow"},
 "input":[{"type":"inLabel","value":"sleep"},{"type":"inValue","value":"s","default":"1"}]})";

class PESleepBuiltinTest : public InterpreterTest {
 protected:
  void TearDown() override {
    // The timers hold the processors they wait for.
    PETimerManager::destroyInstance();
    InterpreterTest::TearDown();
  }

  // Loads a script sleeping that long at that rate and runs it into the wait.
  PEProcessor* sleepingScript(float fps, const std::string& seconds) {
    director->setAnimationInterval(1.0f / fps);
    PETimerManager::destroyInstance();
    load(std::string(kSleepDefinition) + "," +
         listener("~onStart", R"({"call":"@sleep","callArgs":[")" + seconds + R"("]},{"call":"@note","callArgs":["woke"]})"));
    PEProcessor* processor = start();
    runPasses();
    EXPECT_TRUE(processor->isWaiting());
    EXPECT_TRUE(notes.empty());
    return processor;
  }
};

TEST_F(PESleepBuiltinTest, ShortWaitsAreFrameTimersOfTheirRoundedFrameCount) {
  const struct {
    float fps;
    const char* seconds;
    int frames;
  } cases[] = {{60, "0", 1}, {60, "-2", 1}, {60, "0.02", 1}, {60, "0.03", 2}, {60, "0.05", 3},
               {30, "0", 1}, {30, "0.06", 2}, {30, "0.09", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s at " << c.fps);
    sleepingScript(c.fps, c.seconds);
    PETimerManager* timers = PETimerManager::getInstance();
    EXPECT_NEAR(timers->getFps(), c.fps, 0.01f);
    int frames = 0;
    while (notes.empty() && frames < 10) {
      timers->measureFrame(1.0f / c.fps);
      timers->update();
      runPasses();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(notes, std::vector<std::string>{"woke"});
    unload();
  }
}

TEST_F(PESleepBuiltinTest, LongerWaitsEndAfterTheirTimeOrNeverOnceStopped) {
  const struct {
    float fps;
    const char* seconds;
    float time;
  } cases[] = {{60, "0.06", 0.06f}, {60, "1", 1.0f}, {30, "0.2", 0.2f}};
  for (const auto& c : cases) {
    for (bool stopped : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.seconds << " s at " << c.fps << (stopped ? ", stopped" : ""));
      PEProcessor* processor = sleepingScript(c.fps, c.seconds);
      engine::ActionManager* actions = instance->getSprite()->getActionManager();
      // The stand-in stage is in no running scene, so its sprites start paused.
      actions->resumeTarget(instance->getSprite());
      EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(instance->getSprite()), 1);
      if (stopped) {
        processor->stop();
        EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(instance->getSprite()), 0);
        runPasses();
        EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
      }
      // Steps of a hundredth of a second; frame timers play no part.
      constexpr float kStep = 0.01f;
      float elapsed = 0.0f;
      while (notes.empty() && elapsed < c.time + 0.5f) {
        actions->update(kStep);
        elapsed += kStep;
        runPasses();
      }
      if (stopped) {
        EXPECT_TRUE(notes.empty());
      } else {
        EXPECT_EQ(notes, std::vector<std::string>{"woke"});
        // The delay's first step only starts it: it ends within two steps of its time.
        EXPECT_GE(elapsed, c.time - 1e-4f);
        EXPECT_LE(elapsed, c.time + kStep * 2.5f);
      }
      unload();
    }
  }
}

}  // namespace
}  // namespace interpretertest
