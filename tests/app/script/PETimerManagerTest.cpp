#include <cmath>
#include <limits>
#include <memory>

#include "engine/base/Scheduler.h"
#include "engine/core/DirectorFixture.h"
#include "interpreter/PEProcessor.h"
#include "script/PETimerManager.h"
#include "support/StageStandIn.h"

namespace {

constexpr float kSixtieth = 1.0f / 60.0f;

class PETimerManagerTest : public enginetest::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    // What the application sets at start-up, before any project is opened.
    director->setAnimationInterval(kSixtieth);
  }

  void TearDown() override {
    PETimerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
    for (PEProcessor* processor : held) processor->release();
    held.clear();
    stage.reset();
    DirectorTest::TearDown();
  }

  // Counts frames as the programming scene does, without going through the director.
  void countFrames(PETimerManager* timers, int frames, float dt = kSixtieth) {
    for (int i = 0; i < frames; ++i) timers->measureFrame(dt);
  }

  // Wires the manager into the frame as the programming scene does: each
  // frame's delta time from the scheduler's update, the due timers in the
  // pass after the frame has been drawn.
  PETimerManager* wiredIntoTheFrame() {
    PETimerManager* timers = PETimerManager::getInstance();
    director->getScheduler()->schedulePerFrame([timers](float dt) { timers->measureFrame(dt); }, this, 0,
                                               false);
    director->getEventDispatcher()->addCustomEventListener(
        "director_after_draw", [timers](engine::EventCustom*) { timers->update(); });
    return timers;
  }

  // A processor held by the test, so its count can be watched.
  PEProcessor* heldProcessor() {
    PEProcessor* processor = stage->idleProcessor();
    held.push_back(processor);
    return processor;
  }

  std::unique_ptr<halcytest::StageStandIn> stage = std::make_unique<halcytest::StageStandIn>();
  std::vector<PEProcessor*> held;
};

TEST_F(PETimerManagerTest, CreationReadsTheDirectorsInterval) {
  PETimerManager* timers = PETimerManager::getInstance();
  EXPECT_EQ(PETimerManager::getInstance(), timers);
  EXPECT_STREQ(timers->className(), "PETimerManager");
  EXPECT_EQ(timers->getRefCount(), 1);
  EXPECT_EQ(timers->getAutoreleaseCount(), 0);
  EXPECT_EQ(timers->getFrameCount(), 0u);
  EXPECT_EQ(timers->getFrameTime(), kSixtieth);
  // Not rounded to 60: the rate is the float reciprocal of the interval.
  EXPECT_EQ(timers->getFps(), 59.999996f);
  EXPECT_EQ(timers->getMeasureUntilFrame(), 59u);
  EXPECT_EQ(timers->getRequestedFps(), 0.0f);
}

TEST_F(PETimerManagerTest, WaitsOfLessThanTwoFramesEndInTheNextFrame) {
  PETimerManager* timers = PETimerManager::getInstance();
  countFrames(timers, 100);
  ASSERT_EQ(timers->getFrameCount(), 100u);

  const struct {
    int frames;
    uint32_t wakesAt;
  } cases[] = {{0, 101}, {1, 101}, {-5, 101}, {std::numeric_limits<int>::min(), 101}, {2, 102}, {3, 103}};
  std::vector<PEProcessor*> processors;
  for (const auto& c : cases) {
    PEProcessor* processor = heldProcessor();
    timers->schedule(processor, c.frames);
    EXPECT_TRUE(processor->isWaiting());
    EXPECT_EQ(processor->getRefCount(), 3);  // the live set's, the test's, the timer's
    processors.push_back(processor);
  }
  // Nothing is due in the frame in which the waits were filed.
  timers->update();
  for (uint32_t frame = 101; frame <= 104; ++frame) {
    countFrames(timers, 1);
    timers->update();
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(::testing::Message() << "frames " << cases[i].frames << ", frame " << frame);
      const bool due = frame >= cases[i].wakesAt;
      EXPECT_EQ(processors[i]->isWaiting(), !due);
      EXPECT_EQ(processors[i]->getRefCount(), due ? 2 : 3);
    }
  }
}

TEST_F(PETimerManagerTest, FramesWithoutTimeDoNotCount) {
  PETimerManager* timers = PETimerManager::getInstance();
  PEProcessor* processor = heldProcessor();
  timers->schedule(processor, 1);
  for (float dt : {0.0f, 1.1920929e-7f, -1.0f}) timers->measureFrame(dt);
  timers->update();
  EXPECT_EQ(timers->getFrameCount(), 0u);
  EXPECT_TRUE(processor->isWaiting());
  timers->measureFrame(2.0e-7f);
  timers->update();
  EXPECT_EQ(timers->getFrameCount(), 1u);
  EXPECT_FALSE(processor->isWaiting());
}

TEST_F(PETimerManagerTest, PassesThatFallBehindWakeEveryOverdueWaitInFrameOrder) {
  PETimerManager* timers = PETimerManager::getInstance();
  PEProcessor* late = heldProcessor();
  PEProcessor* early = heldProcessor();
  timers->schedule(late, 3);
  timers->schedule(early, 2);
  countFrames(timers, 5);
  timers->update();
  EXPECT_FALSE(late->isWaiting());
  EXPECT_FALSE(early->isWaiting());
  EXPECT_EQ(late->getRefCount(), 2);
  EXPECT_EQ(early->getRefCount(), 2);
}

TEST_F(PETimerManagerTest, AProcessorFiledTwiceIsHeldTwice) {
  PETimerManager* timers = PETimerManager::getInstance();
  PEProcessor* processor = heldProcessor();
  timers->schedule(processor, 1);
  timers->schedule(processor, 2);
  EXPECT_EQ(processor->getRefCount(), 4);
  countFrames(timers, 1);
  timers->update();
  EXPECT_FALSE(processor->isWaiting());
  EXPECT_EQ(processor->getRefCount(), 3);
  countFrames(timers, 1);
  timers->update();
  EXPECT_EQ(processor->getRefCount(), 2);
}

TEST_F(PETimerManagerTest, ClearLetsGoOfWaitingProcessorsWithoutWakingThem) {
  PETimerManager* timers = PETimerManager::getInstance();
  PEProcessor* first = heldProcessor();
  PEProcessor* second = heldProcessor();
  timers->schedule(first, 1);
  timers->schedule(second, 5);
  timers->schedule(second, 5);
  timers->clear();
  EXPECT_EQ(first->getRefCount(), 2);
  EXPECT_EQ(second->getRefCount(), 2);
  EXPECT_TRUE(first->isWaiting());
  EXPECT_TRUE(second->isWaiting());
  // Nothing is left to wake.
  countFrames(timers, 10);
  timers->update();
  EXPECT_TRUE(first->isWaiting());
  EXPECT_EQ(second->getRefCount(), 2);
}

TEST_F(PETimerManagerTest, ForgettingPickedProcessorsKeepsTheOthersWaitingForTheirFrames) {
  PETimerManager* timers = PETimerManager::getInstance();
  PEProcessor* picked = heldProcessor();
  PEProcessor* kept = heldProcessor();
  timers->schedule(picked, 2);
  timers->schedule(kept, 2);
  timers->schedule(picked, 3);
  timers->forgetProcessors([picked](const PEProcessor* processor) { return processor == picked; });
  EXPECT_EQ(picked->getRefCount(), 2) << "both filings let go";
  EXPECT_EQ(kept->getRefCount(), 3);
  countFrames(timers, 3);
  timers->update();
  EXPECT_TRUE(picked->isWaiting()) << "never woken";
  EXPECT_FALSE(kept->isWaiting());
  EXPECT_EQ(kept->getRefCount(), 2);
}

TEST_F(PETimerManagerTest, DestroyingTheManagerLetsGoOfWaitingProcessors) {
  PETimerManager* timers = PETimerManager::getInstance();
  PEProcessor* processor = heldProcessor();
  timers->schedule(processor, 3);
  PETimerManager::destroyInstance();
  PETimerManager::destroyInstance();
  EXPECT_EQ(processor->getRefCount(), 2);
  // A later use starts afresh.
  timers = PETimerManager::getInstance();
  EXPECT_EQ(timers->getFrameCount(), 0u);
}

TEST_F(PETimerManagerTest, TheRateIsSmoothedDuringTheFirstSecondThenFrozen) {
  PETimerManager* timers = PETimerManager::getInstance();
  const float dt = 1.0f / 30.0f;
  // The old value's weight is one minus the float 0.1 taken as a double.
  const double oldWeight = 1.0 - static_cast<double>(0.1f);
  ASSERT_EQ(oldWeight, 0.8999999985098839);
  float frameTime = kSixtieth;
  for (uint32_t frame = 1; frame <= 58; ++frame) {
    timers->measureFrame(dt);
    frameTime = static_cast<float>(frameTime * oldWeight + static_cast<double>(dt * 0.1f));
    ASSERT_EQ(timers->getFrameTime(), frameTime) << "frame " << frame;
    ASSERT_EQ(timers->getFps(), 1.0f / frameTime) << "frame " << frame;
  }
  EXPECT_NEAR(timers->getFps(), 30.0f, 0.2f);
  const float frozen = timers->getFps();
  countFrames(timers, 100, 1.0f);
  EXPECT_EQ(timers->getFps(), frozen);
  EXPECT_EQ(timers->getFrameTime(), frameTime);
  EXPECT_EQ(timers->getFrameCount(), 158u);
}

TEST_F(PETimerManagerTest, TheMeasuredRateStaysWithinFourAndSixty) {
  const struct {
    float dt;
    float fps;
  } cases[] = {{1.0f, 4.0f}, {0.0001f, 60.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    PETimerManager* timers = PETimerManager::getInstance();
    countFrames(timers, 58, c.dt);
    EXPECT_EQ(timers->getFps(), c.fps);
    PETimerManager::destroyInstance();
  }
}

TEST_F(PETimerManagerTest, SetFpsClampsTheRateAndSetsTheDirectorsInterval) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float asked;
    float fixed;
    int64_t loopMilliseconds;
  } cases[] = {
      {30.0f, 30.0f, 33}, {100.0f, 60.0f, 16}, {60.0f, 60.0f, 16},         {2.0f, 4.0f, 250},
      {4.0f, 4.0f, 250},  {0.0f, 4.0f, 250},   {-20.0f, 4.0f, 250},        {inf, 60.0f, 16},
      {-inf, 4.0f, 250},  {12.5f, 12.5f, 80},  {std::nanf(""), 4.0f, 250},
  };
  PETimerManager* timers = PETimerManager::getInstance();
  countFrames(timers, 7);
  const float fps = timers->getFps();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    timers->setFps(c.asked);
    EXPECT_EQ(director->getAnimationInterval(), 1.0f / c.fixed);
    EXPECT_EQ(application.getAnimationIntervalMilliseconds(), c.loopMilliseconds);
    EXPECT_EQ(timers->getRequestedFps(), c.fixed);
    EXPECT_EQ(timers->getFrameTime(), 1.0f / c.fixed);
    // A new measuring window of the new rate's worth of frames; the rate
    // itself moves only as frames are measured.
    EXPECT_EQ(timers->getMeasureUntilFrame(), 7u + static_cast<uint32_t>(c.fixed));
    EXPECT_EQ(timers->getFps(), fps);
  }
}

TEST_F(PETimerManagerTest, ResetFpsGivesBackTheIntervalFoundAtCreation) {
  director->setAnimationInterval(1.0f / 30.0f);
  PETimerManager* timers = PETimerManager::getInstance();
  countFrames(timers, 40);
  ASSERT_EQ(timers->getMeasureUntilFrame(), 29u);

  // Without a fixed rate nothing changes, not even the window.
  timers->resetFps();
  EXPECT_EQ(timers->getMeasureUntilFrame(), 29u);
  EXPECT_EQ(director->getAnimationInterval(), 1.0f / 30.0f);

  timers->setFps(100.0f);
  EXPECT_EQ(director->getAnimationInterval(), kSixtieth);
  timers->resetFps();
  EXPECT_EQ(director->getAnimationInterval(), 1.0f / 30.0f);
  EXPECT_EQ(application.getAnimationIntervalMilliseconds(), 33);
  EXPECT_EQ(timers->getFrameTime(), 1.0f / 30.0f);
  EXPECT_EQ(timers->getRequestedFps(), 0.0f);
  // One second's worth of frames, from the interval taken as a double: 29.99999…
  EXPECT_EQ(timers->getMeasureUntilFrame(), 40u + 29u);

  // Clearing and destroying give a fixed rate back too.
  timers->setFps(10.0f);
  timers->clear();
  EXPECT_EQ(director->getAnimationInterval(), 1.0f / 30.0f);
  timers->setFps(10.0f);
  PETimerManager::destroyInstance();
  EXPECT_EQ(director->getAnimationInterval(), 1.0f / 30.0f);
}

TEST_F(PETimerManagerTest, DrivenByTheDirectorAWaitEndsAfterItsFramesHaveBeenDrawn) {
  PETimerManager* timers = wiredIntoTheFrame();
  // Setting the interval restarted the animation: the first frame has no time.
  frame();
  EXPECT_EQ(timers->getFrameCount(), 0u);
  frame();
  frame();
  ASSERT_EQ(timers->getFrameCount(), 2u);

  PEProcessor* processor = heldProcessor();
  timers->schedule(processor, 3);
  frame();
  frame();
  EXPECT_TRUE(processor->isWaiting());
  // A frame after which the director hands on no time is not counted, so the
  // wait ends one frame later.
  director->setNextDeltaTimeZero(true);
  frame();
  EXPECT_TRUE(processor->isWaiting());
  frame();
  EXPECT_FALSE(processor->isWaiting());
  EXPECT_EQ(timers->getFrameCount(), 5u);
}

TEST_F(PETimerManagerTest, DrivenByTheDirectorAFixedRateMeasuresAgainForItsWindow) {
  using std::chrono::milliseconds;
  PETimerManager* timers = wiredIntoTheFrame();
  for (int i = 0; i < 61; ++i) frame(milliseconds(16));
  ASSERT_EQ(timers->getFrameCount(), 60u);
  EXPECT_EQ(timers->getFps(), 60.0f);
  // Past the first second the rate is frozen, however slow the frames become.
  for (int i = 0; i < 10; ++i) frame(milliseconds(50));
  EXPECT_EQ(timers->getFps(), 60.0f);

  timers->setFps(20.0f);
  EXPECT_EQ(timers->getMeasureUntilFrame(), 70u + 20u);
  // The new interval restarted the director's animation: no time in the next frame.
  frame(milliseconds(50));
  EXPECT_EQ(timers->getFrameCount(), 70u);
  for (int i = 0; i < 19; ++i) frame(milliseconds(50));
  EXPECT_EQ(timers->getFrameCount(), 89u);
  EXPECT_NEAR(timers->getFps(), 20.0f, 0.001f);
  // The window of twenty frames is over.
  for (int i = 0; i < 10; ++i) frame(milliseconds(100));
  EXPECT_NEAR(timers->getFps(), 20.0f, 0.001f);
}

}  // namespace
