/*
 * Checks which notifications scenes get, and in what order, as the director's stack is pushed,
 * popped and replaced. A test changes the stack through `director`, calls frame() to let the
 * switch happen, and compares takeSceneTrace() with the exact expected list. Taking the trace also
 * empties it, so a comparison covers just what happened since the previous one. Checks placed
 * before frame() show what a stack change does by itself.
 */
#include "DirectorFixture.h"

namespace enginetest {
namespace {

using engine::Director;

// Each scene change acts on the stack at once; the switch and its enter, exit
// and cleanup notifications come in the next drawn frame.
class DirectorSceneTest : public DirectorTest {
 protected:
  // Leaves A entered and alone on the stack. The last call throws away the trace of A's own entry,
  // so the tests' expectations start with their first stack change.
  void SetUp() override {
    DirectorTest::SetUp();
    director->runWithScene(scene("A"));
    frame();
    takeSceneTrace();
  }
};

TEST_F(DirectorSceneTest, PushThenPopExitsAndReentersTheCoveredScene) {
  director->pushScene(scene("B"));
  frame();
  EXPECT_EQ(takeSceneTrace(),
            (Trace{"A.onExitTransitionDidStart", "A.onExit", "B.onEnter", "B.onEnterTransitionDidFinish"}));
  EXPECT_EQ(director->getSceneCount(), 2u);

  director->popScene();
  EXPECT_TRUE(takeSceneTrace().empty());
  frame();
  // B has left the stack, so its exit is followed by cleanup and destruction, all before A enters
  // again. A was merely covered by the push, which is why the first trace has no A.cleanup.
  EXPECT_EQ(takeSceneTrace(), (Trace{"B.onExitTransitionDidStart", "B.onExit", "B.cleanup", "B.destroyed",
                                     "A.onEnter", "A.onEnterTransitionDidFinish"}));
  EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(DirectorSceneTest, ReplaceCleansUpAndDropsTheOutgoingScene) {
  director->replaceScene(scene("C"));
  frame();
  EXPECT_EQ(takeSceneTrace(), (Trace{"A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "A.destroyed",
                                     "C.onEnter", "C.onEnterTransitionDidFinish"}));
  EXPECT_EQ(director->getSceneCount(), 1u);
}

TEST_F(DirectorSceneTest, SecondReplacementCleansUpTheFirstUnseen) {
  director->replaceScene(scene("B"));
  director->replaceScene(scene("B2"));
  // B is pending but never ran, so the second replacement cleans it up at once, with no exit and
  // no frame needed.
  EXPECT_EQ(takeSceneTrace(), Trace{"B.cleanup"});
  frame();
  // B outlives its cleanup: its destruction is traced after B2 has entered, while A is destroyed
  // during the switch.
  EXPECT_EQ(takeSceneTrace(), (Trace{"A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "A.destroyed",
                                     "B2.onEnter", "B2.onEnterTransitionDidFinish", "B.destroyed"}));
}

TEST_F(DirectorSceneTest, ReplacingWithThePendingSceneDoesNothing) {
  auto* next = scene("B");
  director->replaceScene(next);
  // Treating this like any other second replacement would clean up B, the very scene about to run.
  director->replaceScene(next);
  EXPECT_TRUE(takeSceneTrace().empty());
  frame();
  EXPECT_EQ(director->getRunningScene(), next);
}

TEST_F(DirectorSceneTest, PushAfterReplaceSendsNoCleanup) {
  director->replaceScene(scene("B"));
  director->pushScene(scene("C"));
  frame();
  // The push, coming last, decides how A leaves: it exits and is destroyed, but no A.cleanup
  // appears.
  EXPECT_EQ(takeSceneTrace(), (Trace{"A.onExitTransitionDidStart", "A.onExit", "A.destroyed", "C.onEnter",
                                     "C.onEnterTransitionDidFinish"}));
  EXPECT_EQ(director->getSceneCount(), 2u);  // B below C, never entered
}

TEST_F(DirectorSceneTest, PopRightAfterPushReentersTheRunningScene) {
  director->pushScene(scene("B"));
  director->popScene();
  frame();
  // A is both the outgoing and the incoming scene here. It exits, gets the cleanup that goes with
  // a pop, and enters again; B never ran, so its destruction is all that is traced.
  EXPECT_EQ(takeSceneTrace(), (Trace{"A.onExitTransitionDidStart", "A.onExit", "A.cleanup", "A.onEnter",
                                     "A.onEnterTransitionDidFinish", "B.destroyed"}));
}

TEST_F(DirectorSceneTest, PopToRootDropsTheMiddleAndSwitchesToTheRoot) {
  director->pushScene(scene("B"));
  frame();
  director->pushScene(scene("C"));
  frame();
  takeSceneTrace();

  director->popToRootScene();
  EXPECT_EQ(takeSceneTrace(), (Trace{"B.cleanup", "B.destroyed"}));  // the running C hears nothing yet
  frame();
  EXPECT_EQ(takeSceneTrace(), (Trace{"C.onExitTransitionDidStart", "C.onExit", "C.cleanup", "C.destroyed",
                                     "A.onEnter", "A.onEnterTransitionDidFinish"}));
  EXPECT_EQ(director->getSceneCount(), 1u);

  director->popToSceneStackLevel(1);  // not below the stack's height: nothing
  frame();
  EXPECT_TRUE(takeSceneTrace().empty());
}

TEST_F(DirectorSceneTest, PoppingTheLastSceneEndsTheDirector) {
  director->popScene();
  frame();
  EXPECT_EQ(Director::existingInstance(), nullptr);
  // At the end of the director, A goes without onExitTransitionDidStart, and the wait on the
  // textures comes after its destruction.
  EXPECT_EQ(takeSceneTrace(), (Trace{"A.onExit", "A.cleanup", "A.destroyed", "textures.waitForQuit"}));
}

TEST_F(DirectorSceneTest, PopToLevelZeroEndsTheDirector) {
  director->popToSceneStackLevel(0);
  frame();
  EXPECT_EQ(Director::existingInstance(), nullptr);
}

TEST_F(DirectorSceneTest, TransitionScenesTakeOverTheNotifications) {
  director->pushScene(scene<RecordingTransition>("T"));
  frame();
  // A's exit is missing since the director leaves it to the transition.
  EXPECT_EQ(takeSceneTrace(), (Trace{"T.onEnter", "T.onEnterTransitionDidFinish"}));

  // B is not the transition's incoming scene, so nothing entered it yet.
  director->replaceScene(scene("B"));
  frame();
  EXPECT_EQ(takeSceneTrace(), (Trace{"T.onExitTransitionDidStart", "T.onExit", "T.cleanup", "T.destroyed",
                                     "B.onEnter", "B.onEnterTransitionDidFinish"}));
}

// Built on DirectorTest because the other fixture already draws a frame. With no scene running yet
// there is nothing to replace, so B lands on top of A, and A first enters once B is popped.
TEST_F(DirectorTest, ReplaceBeforeTheFirstFramePushesInstead) {
  director->runWithScene(scene("A"));
  director->replaceScene(scene("B"));
  EXPECT_EQ(director->getSceneCount(), 2u);
  frame();
  EXPECT_EQ(takeSceneTrace(), (Trace{"B.onEnter", "B.onEnterTransitionDidFinish"}));
  director->popScene();
  frame();
  EXPECT_EQ(takeSceneTrace(), (Trace{"B.onExitTransitionDidStart", "B.onExit", "B.cleanup", "B.destroyed",
                                     "A.onEnter", "A.onEnterTransitionDidFinish"}));
}

}  // namespace
}  // namespace enginetest
