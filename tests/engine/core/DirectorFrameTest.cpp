/*
 * Drives the Director through its main loop and checks what each pass does: the order of its
 * steps, the delta time given to the scheduler, the animation interval, and the teardown by reset,
 * end and restart. The recording nodes, scenes and services append lines to one shared trace,
 * which a test clears just before the step of interest and then compares whole or searches. Time
 * is a clock that frame moves on by its argument before it runs the loop. Scenes change inside a
 * frame, so a test that needs a running scene calls runWithScene and then frame.
 */
#include <algorithm>
#include <cmath>
#include <thread>

#include "DirectorFixture.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/Renderer.h"
#include "support/RecordingDevice.h"

namespace enginetest {
namespace {

using engine::Director;

// The whole frame is pinned as one list because the order is the contract. The scene is swapped in
// after the update and after director_before_draw, so work done in the update still meets the old
// state. The notification node is visited after the scene and gets a render pass of its own.
TEST_F(DirectorTest, FirstFrameAfterRunWithSceneRunsEveryStepInOrder) {
  auto* notification = new RecordingNode("N", &trace);
  // The director keeps its own reference to the node, so the test can give up the one from new at
  // once.
  director->setNotificationNode(notification);
  notification->release();
  // Starts as true so that a callback that never ran fails the check below as surely as one that
  // saw a scene.
  bool sceneDuringUpdate = true;
  director->getScheduler()->schedulePerFrame(
      [&](float dt) {
        trace.push_back("scheduler dt=" + std::to_string(dt));
        sceneDuringUpdate = director->getRunningScene() != nullptr;
      },
      this, 0, false);
  director->runWithScene(scene("A"));
  // Drops the lines written while the notification node was set, which leaves the frame alone to
  // compare.
  trace.clear();

  frame(5s);  // the first frame after a start has delta time 0 whatever the clock says
  const Trace expected = {"renderer.beginFrame",
                          "view.pollEvents",
                          "director_before_update",
                          "actions.update",
                          "scheduler dt=0.000000",
                          "director_after_update",
                          "renderer.clear",
                          "director_before_draw",
                          "director_before_set_next_scene",
                          "A.onEnter",
                          "A.onEnterTransitionDidFinish",
                          "director_after_set_next_scene",
                          "renderer.clearDrawStats",
                          "view.renderScene",
                          "A.visit",  // through the scene's default camera
                          "renderer.render",
                          "director_after_visit",
                          "N.visit",
                          "renderer.render",
                          "director_after_draw",
                          "view.swapBuffers",
                          "renderer.endFrame"};
  EXPECT_EQ(trace, expected);
  // runWithScene only queued the scene: the update of the first frame still finds no running
  // scene.
  EXPECT_FALSE(sceneDuringUpdate);
  EXPECT_EQ(director->getTotalFrames(), 1u);
  // The rate is the inverse of the delta time, and the first frame's 0 turns it into infinity.
  EXPECT_TRUE(std::isinf(director->getFrameRate()));

  engine::Renderer* renderer = director->getRenderer();
  EXPECT_EQ(renderer->getClearFlag(), engine::ClearFlag::ALL);
  EXPECT_EQ(renderer->getClearColor(), engine::Color4F(0.0f, 0.0f, 0.0f, 1.0f));

  director->setClearColor(engine::Color4F(0.25f, 0.5f, 0.75f, 1.0f));
  frame();
  EXPECT_EQ(renderer->getClearColor(), engine::Color4F(0.25f, 0.5f, 0.75f, 1.0f));
}

// The clear is a queued command like any other, sorted by its global order. Two callbacks half a
// unit to either side of it must therefore bracket its render pass in the device log, which shows
// that whatever sorts after the clear draws onto cleared attachments.
TEST_F(DirectorTest, FrameClearsEveryAttachmentBeforeAnythingElseIsDrawn) {
  halcytest::ScopedRecordingDevice device;
  engine::Renderer* renderer = director->getRenderer();
  renderer->init();  // binds to the device installed above
  // Markers just around the clear's global order of -10000.
  engine::CallbackCommand before;
  engine::CallbackCommand after;
  // Both values are exact in single precision, so neither marker can round onto the clear's own
  // -10000 and tie with it.
  before.init(-10000.5f);
  after.init(-9999.5f);
  before.func = [&] { device->log.add("before"); };
  after.func = [&] { device->log.add("after"); };
  // The queue is given the addresses of local commands, so both must stay alive until the frame
  // below has run them.
  renderer->addCommand(&before);
  renderer->addCommand(&after);
  device->log.clear();

  frame();
  const std::vector<std::string> expected = {"beginFrame",    "before", "beginRenderPass 1 1 1 1 1",
                                             "endRenderPass", "after",  "endFrame"};
  EXPECT_EQ(device->log.calls, expected);
  const auto& pass = device->lastCommandBuffer->lastRenderPass;
  EXPECT_EQ(pass.clearDepthValue, 1.0f);
  EXPECT_EQ(pass.clearStencilValue, 0.0f);
  EXPECT_EQ(pass.clearColorValue[3], 1.0f);

  // The renderer must let go of the device's objects while the device lives.
  director->end();
  // end only leaves a request. This pass of the loop carries it out, while device is still in
  // scope.
  director->mainLoop();
}

// Compared with a full frame, the scene swap events, renderer.clearDrawStats, view.renderScene and
// director_after_visit are missing, and one renderer.render is left. The update, the clear and the
// buffer swap happen all the same.
TEST_F(DirectorTest, FrameWithoutSceneDrawsWithoutVisiting) {
  trace.clear();
  frame();
  const Trace expected = {"renderer.beginFrame",  "view.pollEvents",       "director_before_update",
                          "actions.update",       "director_after_update", "renderer.clear",
                          "director_before_draw", "renderer.render",       "director_after_draw",
                          "view.swapBuffers",     "renderer.endFrame"};
  EXPECT_EQ(trace, expected);
}

// Listeners may cast the user data of director_before_update to the director, but must expect null
// from director_reset.
TEST_F(DirectorTest, EventsCarryTheDirectorExceptReset) {
  std::vector<void*> userData;
  for (const char* name : {"director_before_update", "director_reset"}) {
    director->getEventDispatcher()->addCustomEventListener(
        name, [&](engine::EventCustom* event) { userData.push_back(event->getUserData()); });
  }
  frame();
  director->reset();
  EXPECT_EQ(userData, (std::vector<void*>{director, nullptr}));
}

// Runs without the fixture, so the test creates the singleton itself and must also take it down:
// end and one more loop destroy the director, then the pool manager goes. Skipping either would
// leave state behind for the tests that follow in the same process.
TEST(DirectorWithoutViewTest, FramesAreDrawnBeforeAnyStartButEventsWaitForAView) {
  Director* director = Director::getInstance();
  int heard = 0;
  director->getEventDispatcher()->addCustomEventListener("director_after_draw",
                                                         [&](engine::EventCustom*) { ++heard; });
  director->mainLoop();
  EXPECT_EQ(director->getTotalFrames(), 1u);
  // The frame was counted, yet its listener heard nothing, because no view was installed.
  EXPECT_EQ(heard, 0);

  auto* view = new engine::GLView();
  director->setOpenGLView(view);
  view->release();
  director->mainLoop();
  EXPECT_EQ(heard, 1);
  director->end();
  director->mainLoop();
  EXPECT_EQ(Director::existingInstance(), nullptr);
  engine::PoolManager::destroyInstance();
}

// ---- Delta time ----

TEST_F(DirectorTest, DeltaTimeFollowsTheClockInWholeMicroseconds) {
  std::vector<float> seen;
  director->getScheduler()->schedulePerFrame([&](float dt) { seen.push_back(dt); }, this, 0, false);
  director->runWithScene(scene("A"));

  // One row is one frame: elapsed is how far the clock moves before it, expected what the
  // scheduler must receive. Rows depend on the ones before them, since each time is measured from
  // the previous frame.
  struct Step {
    std::chrono::nanoseconds elapsed;
    bool zeroNext;  // setNextDeltaTimeZero before this frame
    float expected;
  };
  const Step steps[] = {
      {1s, false, 0.0f},           // first frame after the start
      {2500ms, false, 2.5f},       // a stall is handed on whole
      {3s, true, 0.0f},            // asked for zero
      {500ms, false, 0.5f},        // measured from the zero frame, not the stall
      {999ns, false, 0.0f},        // below a microsecond
      {1500ns, false, 0.000001f},  // truncated to one microsecond
      {-1s, false, 0.0f},          // a clock going back gives 0, never negative
      {16667us, false, 0.016667f},
  };
  for (const Step& step : steps) {
    // The request is used up by one frame. Nothing here takes it back, and the next row measures
    // its 500 ms again.
    if (step.zeroNext) director->setNextDeltaTimeZero(true);
    frame(step.elapsed);
  }
  // Stops the test on a mismatch, as the loop below indexes steps by the size of seen and would
  // run past the table if the callback had fired too often.
  ASSERT_EQ(seen.size(), std::size(steps));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_FLOAT_EQ(seen[i], steps[i].expected) << "frame " << i;
    EXPECT_GE(seen[i], 0.0f);
  }
}

TEST_F(DirectorTest, DeltaTimePassedByTheCallerIsUsedFromThenOn) {
  std::vector<float> seen;
  director->getScheduler()->schedulePerFrame([&](float dt) { seen.push_back(dt); }, this, 0, false);
  frame();
  // Passing a value does more than serve this one frame: it also ends the measuring for later
  // calls without an argument.
  director->mainLoop(0.25f);
  now += 10s;
  director->mainLoop();  // keeps the stored 0.25 instead of measuring
  director->mainLoop(-1.0f);
  // The 0.016 is the default step of frame, measured normally. The jump of 10 s leaves no mark,
  // and the negative argument is raised to 0.
  EXPECT_EQ(seen, (std::vector<float>{0.016f, 0.25f, 0.25f, 0.0f}));
}

// ---- Animation interval, pause and stop ----

TEST_F(DirectorTest, PauseDrawsSlowlyWithoutUpdatesAndResumeRestoresTheInterval) {
  std::vector<float> seen;
  director->getScheduler()->schedulePerFrame([&](float dt) { seen.push_back(dt); }, this, 0, false);
  director->setAnimationInterval(1.0f / 60);
  director->runWithScene(scene("A"));
  // 1/60 s is 16.67 ms, and the application is given whole milliseconds, cut down to 16.
  EXPECT_EQ(application.getAnimationIntervalMilliseconds(), 16);
  frame();

  director->pause();
  EXPECT_EQ(application.getAnimationIntervalMilliseconds(), 250);
  director->setAnimationInterval(0.5f);  // changes the interval in force, not the saved one
  director->pause();                     // already paused: the saved interval stays
  trace.clear();
  frame(250ms);
  frame(250ms);
  // Paused frames still count: one before the pause and two during it.
  EXPECT_EQ(director->getTotalFrames(), 3u);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "director_before_update"), 0);
  // The pause asks for the screen to be drawn again: the first paused frame
  // renders once for the scene's camera and once for the director; the
  // second, after no change, visits nothing.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "renderer.render"), 2);

  // Brings back the 1/60 saved by the first pause. Had the second pause saved again, 0.5 would
  // return here instead.
  director->resume();
  EXPECT_EQ(application.getAnimationIntervalMilliseconds(), 16);
  EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60);
  frame(3s);
  frame(20ms);
  // Three updates ran in five frames. The first follows the start and the second the resume, so
  // both get 0 despite the 3 s on the clock; the third gets its measured 20 ms.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.0f, 0.02f}));
}

// A stopped loop returns before it draws, counts a frame or drains the pool. An interval set
// meanwhile is remembered, and startAnimation hands it to the application: 1/30 s becomes 33 ms.
TEST_F(DirectorTest, StoppedAnimationDrawsAndDrainsNothingAndTheIntervalWaitsForTheStart) {
  director->setAnimationInterval(1.0f / 60);
  director->runWithScene(scene("A"));
  frame();
  director->stopAnimation();
  director->setAnimationInterval(1.0f / 30);
  EXPECT_EQ(application.getAnimationIntervalMilliseconds(), 16);

  // Only the pool holds this scene, so its destruction marks the moment the pool is drained.
  auto* pending = scene("pending");
  trace.clear();
  frame();
  EXPECT_EQ(director->getTotalFrames(), 1u);
  EXPECT_TRUE(trace.empty());  // the pool was not drained either: "pending" lives

  director->startAnimation();
  EXPECT_EQ(application.getAnimationIntervalMilliseconds(), 33);
  EXPECT_EQ(director->getMainThreadId(), std::this_thread::get_id());
  frame();
  EXPECT_EQ(director->getTotalFrames(), 2u);
  EXPECT_EQ(takeSceneTrace(), Trace{"pending.destroyed"});
  (void)pending;
}

TEST_F(DirectorTest, PoolIsDrainedAfterEveryDrawnFrame) {
  director->runWithScene(scene("A"));
  // Never given to the director, so the drain at the end of the frame destroys it, while A lives
  // on through the director's references.
  scene("loose");
  frame();
  EXPECT_EQ(takeSceneTrace(), (Trace{"A.onEnter", "A.onEnterTransitionDidFinish", "loose.destroyed"}));
  EXPECT_EQ(director->getRunningScene()->getReferenceCount(), 2u);  // the stack and the running scene
}

// ---- Posted work ----

TEST_F(DirectorTest, WorkPostedFromAnotherThreadRunsInTheNextUpdateButNotWhilePaused) {
  frame();
  std::thread worker(
      [&] { director->getScheduler()->performFunctionInEngineThread([&] { trace.push_back("posted"); }); });
  // Waits until the work has really been posted; otherwise the paused frame could pass simply
  // because the thread was late.
  worker.join();
  director->pause();
  trace.clear();
  frame();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "posted"), 0);

  director->resume();
  trace.clear();
  frame();
  // Gives the index of the first match, or the size of the trace if there is none. A missing
  // "posted" would therefore sort after director_after_update and fail the second comparison.
  auto at = [&](const char* line) { return std::find(trace.begin(), trace.end(), line) - trace.begin(); };
  EXPECT_LT(at("director_before_update"), at("posted"));
  EXPECT_LT(at("posted"), at("director_after_update"));
}

// ---- Life ----

TEST_F(DirectorTest, ResetTellsListenersFirstThenDropsEverything) {
  bool scheduledByResetListener = true;
  // Schedules from inside the reset to show that the scheduler is emptied after the listeners have
  // run, so nothing they add survives.
  director->getEventDispatcher()->addCustomEventListener("director_reset", [&](engine::EventCustom*) {
    director->getScheduler()->schedule([](float) {}, this, 1.0f, false, "late");
  });
  // Its cleanup is the engine's own, so the cleanup lets go of its actions.
  struct CleanedScene : RecordingScene {
    using RecordingScene::RecordingScene;
    void cleanup() override {
      engine::Scene::cleanup();
      RecordingScene::cleanup();
    }
  };
  RecordingScene* covered = scene<CleanedScene>("A");
  director->runWithScene(covered);
  // An action that never ends, paused when B covers A: only a cleanup of the
  // covered scene lets the action manager let go of it.
  auto* forever = new StepTracingAction(&trace);
  covered->runAction(forever);
  forever->release();
  frame();
  director->pushScene(scene("B"));
  frame();
  trace.clear();

  director->reset();
  scheduledByResetListener = director->getScheduler()->isScheduled("late", this);
  EXPECT_FALSE(scheduledByResetListener);
  // B is running and gets onExit and cleanup before the event. A left the stage when B covered it,
  // so it gets cleanup alone, with no second onExit.
  const Trace expected = {"B.onExit",  "B.cleanup",   "director_reset",      "B.destroyed",
                          "A.cleanup", "A.destroyed", "textures.waitForQuit"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(director->getRunningScene(), nullptr);
  EXPECT_EQ(director->getTextureCache(), nullptr);
  EXPECT_FALSE(director->isValid());
  EXPECT_EQ(director->getSceneCount(), 0u);

  // The listeners went with the reset.
  trace.clear();
  // The reset left the animation stopped. Without this start the next frame would draw nothing,
  // and the count of 0 would prove nothing about the listeners.
  director->startAnimation();
  frame();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "director_after_draw"), 0);
}

TEST_F(DirectorTest, EndDestroysTheDirectorAtTheNextLoopAndANewOneCanBeBuilt) {
  director->runWithScene(scene("A"));
  frame();
  director->end();
  EXPECT_EQ(Director::existingInstance(), director);
  trace.clear();
  director->mainLoop();
  EXPECT_EQ(Director::existingInstance(), nullptr);
  // The same teardown as a reset of a running scene, with the view ended last.
  const Trace expected = {"A.onExit", "A.cleanup", "director_reset", "A.destroyed", "textures.waitForQuit",
                          "view.end"};
  EXPECT_EQ(trace, expected);

  Director* fresh = Director::getInstance();
  EXPECT_NE(fresh->getScheduler(), nullptr);
  EXPECT_NE(fresh->getTextureCache(), nullptr);
  EXPECT_EQ(fresh->getTotalFrames(), 0u);
  // The fixture's pointer refers to the destroyed director, so it is moved to the new one before
  // anything uses it again.
  director = fresh;
}

TEST_F(DirectorTest, RestartResetsAndStartsAgainWithoutAScene) {
  director->runWithScene(scene("A"));
  frame();
  engine::EventDispatcher* dispatcher = director->getEventDispatcher();
  director->restart();
  trace.clear();
  frame();  // the restart itself: no frame is drawn
  EXPECT_EQ(trace, (Trace{"A.onExit", "A.cleanup", "director_reset", "A.destroyed", "textures.waitForQuit"}));
  // The dispatcher is still the same object after a restart. The texture cache, which a plain
  // reset leaves null, is there again.
  EXPECT_EQ(director->getEventDispatcher(), dispatcher);
  EXPECT_NE(director->getTextureCache(), nullptr);
  EXPECT_TRUE(director->isValid());

  // The actions are stepped again, first frame with delta time 0.
  std::vector<float> seen;
  director->getScheduler()->schedulePerFrame([&](float dt) { seen.push_back(dt); }, this, 0, false);
  trace.clear();
  frame(1s);
  // Exactly one step rules out both an action manager lost in the restart and one registered
  // twice.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "actions.update"), 1);
  EXPECT_EQ(seen, std::vector<float>{0.0f});
  EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, ReplacingAServiceRetainsTheNewAndReleasesTheOld) {
  auto* scheduler = new engine::Scheduler();
  director->setScheduler(scheduler);
  EXPECT_EQ(scheduler->getReferenceCount(), 2u);
  // Setting the scheduler already in use must leave the count at 2: one reference from new, one
  // from the director.
  director->setScheduler(scheduler);
  EXPECT_EQ(scheduler->getReferenceCount(), 2u);
  scheduler->release();
  EXPECT_EQ(director->getScheduler(), scheduler);

  auto* dispatcher = new engine::EventDispatcher();
  director->setEventDispatcher(dispatcher);
  dispatcher->release();
  EXPECT_EQ(director->getEventDispatcher(), dispatcher);
}

TEST_F(DirectorTest, NotificationNodeIsEnteredAndExitedAsItIsSet) {
  auto* first = new RecordingNode("N1", &trace);
  director->setNotificationNode(first);
  first->release();
  director->setNotificationNode(first);  // setting it again keeps it alive
  auto* second = new RecordingNode("N2", &trace);
  director->setNotificationNode(second);
  second->release();
  director->setNotificationNode(nullptr);
  // Setting N1 a second time runs its full exit and entry again, but without a destroyed line in
  // between. When N2 takes over, N1 is exited, cleaned up and destroyed before N2 enters.
  const Trace expected = {"N1.onEnter",
                          "N1.onEnterTransitionDidFinish",
                          "N1.onExitTransitionDidStart",
                          "N1.onExit",
                          "N1.cleanup",
                          "N1.onEnter",
                          "N1.onEnterTransitionDidFinish",
                          "N1.onExitTransitionDidStart",
                          "N1.onExit",
                          "N1.cleanup",
                          "N1.destroyed",
                          "N2.onEnter",
                          "N2.onEnterTransitionDidFinish",
                          "N2.onExitTransitionDidStart",
                          "N2.onExit",
                          "N2.cleanup",
                          "N2.destroyed"};
  EXPECT_EQ(trace, expected);
}

}  // namespace
}  // namespace enginetest
