// Moving, keeping on the stage, scale limits, flipping, poses and their
// animation, and the timed fade and scale actions stepped frame by frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "StageFixture.h"
#include "engine/2d/Sprite.h"
#include "engine/audio/AudioTestFiles.h"
#include "engine/physics/PhysicsBody.h"
#include "script/PEValue.h"
#include "sound/PEAudio.h"
#include "sound/PESound.h"
#include "support/TestEnvironment.h"
#include "utils/PELog.h"

namespace stagetest {
namespace {

using Bounds = PEInstance::Bounds;

class PEInstanceMotionTest : public StageTest {
 protected:
  // A cat of 40 × 20 points at (x, y), anchored in its middle.
  PEInstance* at(float x, float y) { return create(cat, x, y); }

  // Compares the four edges in the order left, bottom, right, top, which is also the order of the
  // braced lists in the tests. The expected box is taken by value, so a copy saved earlier can be
  // compared with the current one.
  static void expectBounds(const PEInstance* instance, Bounds expected) {
    const Bounds& b = instance->getBounds();
    EXPECT_FLOAT_EQ(b.left, expected.left);
    EXPECT_FLOAT_EQ(b.bottom, expected.bottom);
    EXPECT_FLOAT_EQ(b.right, expected.right);
    EXPECT_FLOAT_EQ(b.top, expected.top);
  }
};

TEST_F(PEInstanceMotionTest, BoxFollowsPositionScaleAndPose) {
  PEInstance* instance = at(100, 100);
  // The middle at 100, 100 with half of 40 and half of 20 to each side gives 80 to 120 and 90 to
  // 110. Doubling the width below gives 60 to 140 and leaves the height alone.
  expectBounds(instance, {80, 90, 120, 110});
  EXPECT_EQ(instance->getSprite()->getPosition(), engine::Vec2(100, 100));
  instance->setScale(2, 1);
  expectBounds(instance, {60, 90, 140, 110});
  cat->getPoseImages()[0]->anchor = engine::Vec2(0, 0);
  // Changing the anchor on the pose does not reach the instance by itself; applyPose recomputes
  // the box. With the anchor in the lower left corner, the box starts at the position and runs 80
  // points right and 20 up.
  instance->applyPose();
  expectBounds(instance, {100, 100, 180, 120});
  // The edges belong to the box: the upper right corner itself is inside, one point further right
  // is not.
  EXPECT_TRUE(instance->containsPoint(engine::Vec2(180, 120)));
  EXPECT_FALSE(instance->containsPoint(engine::Vec2(181, 120)));

  // Without a pose the box is the point.
  PEInstance* bare = create(character(10000002, "Bare", {}), 30, 40);
  EXPECT_EQ(bare->getPose(), nullptr);
  expectBounds(bare, {30, 40, 30, 40});
}

TEST_F(PEInstanceMotionTest, ForwardMovesAlongTheDirection) {
  PEInstance* instance = at(100, 100);
  instance->forward(10);
  EXPECT_FLOAT_EQ(instance->getX(), 110);
  EXPECT_FLOAT_EQ(instance->getY(), 100);
  instance->setAngle(90);
  instance->forward(10);
  // The cosine of 90 degrees is not exactly 0 in floating point, so x may drift by a tiny amount.
  // The check allows for that, and the box below is derived from the actual x.
  EXPECT_NEAR(instance->getX(), 110, 1e-4);
  EXPECT_FLOAT_EQ(instance->getY(), 110);
  expectBounds(instance, {instance->getX() - 20, 100, instance->getX() + 20, 120});
  // Coordinates stop at 10000 on either side of 0, each axis on its own.
  instance->moveTo(engine::Vec2(50000, -50000));
  EXPECT_EQ(instance->getX(), 10000);
  EXPECT_EQ(instance->getY(), -10000);
}

TEST_F(PEInstanceMotionTest, ScaleKeepsWithinTheLimitsOfPoseAndCharacter) {
  PECharacter* fine = character(10000002, "Fine", {{40, 20, 2}});
  PEInstance* instance = create(fine);
  EXPECT_FLOAT_EQ(instance->getScaleX(), 0.5f) << "a new instance starts at 1 / quality";
  instance->setScale(0, 0);
  // A scale of 0 is raised to 0.05 on both axes, so an instance cannot be scaled away to nothing.
  EXPECT_FLOAT_EQ(instance->getScaleX(), 0.05f);
  EXPECT_FLOAT_EQ(instance->getScaleY(), 0.05f);

  PEInstance* plain = at(0, 0);
  plain->setScale(50, 1);
  // The axes are limited separately: 50 becomes 10 while the 1 for y stays.
  EXPECT_EQ(plain->getScaleX(), 10);
  EXPECT_EQ(plain->getScaleY(), 1);
  plain->setScale(NAN, 2);
  EXPECT_EQ(plain->getScaleX(), 10) << "not a number becomes the upper limit";
  cat->manualScale = 2;
  plain->setScale(50, 1);
  EXPECT_EQ(plain->getScaleX(), 50);
  cat->manualScale = 3;
  plain->setScale(1000, 1);
  EXPECT_EQ(plain->getScaleX(), 800);

  // The same scale again changes nothing, not even the box.
  cat->manualScale = 1;
  plain->setScale(2, 2);
  const Bounds before = plain->getBounds();
  // The anchor is moved behind the instance's back. Recomputing would shift the box, so an
  // unchanged box proves that setting an equal scale returns before any work. After editing a
  // pose, applyPose is the call that takes effect.
  cat->getPoseImages()[0]->anchor = engine::Vec2(0, 0);
  plain->setScale(2, 2);
  expectBounds(plain, before);
}

TEST_F(PEInstanceMotionTest, FlippingPosesFaceLeftOnlyWhenHeadingLeft) {
  PEPoseImage* pose = cat->getPoseImages()[0];
  pose->canFlipX = true;
  PEInstance* instance = at(0, 0);
  // Straight up and straight down have no horizontal part and must not flip. Rounding can make the
  // cosine of such angles slightly negative, so testing its sign alone would not do. The order
  // alternates between the two results, so a flip that was not undone shows in the next row.
  const struct {
    float angle;
    bool flipped;
  } cases[] = {{180, true}, {90, false}, {270, false}, {135, true}, {0, false}, {-180, true}};
  for (const auto& c : cases) {
    instance->setAngle(c.angle);
    EXPECT_EQ(instance->getSprite()->isFlippedX(), c.flipped) << c.angle;
    EXPECT_FALSE(instance->getSprite()->isFlippedY()) << c.angle;
  }
  // A pose turned by 90 degrees flips vertically instead.
  pose->rotation = 90;
  // The loop ended at -180, so the instance first turns right to make heading left a real change
  // under the new pose rotation.
  instance->setAngle(0);
  instance->setAngle(180);
  EXPECT_TRUE(instance->getSprite()->isFlippedY());

  pose->canFlipX = false;
  pose->autoRotate = true;
  instance->setAngle(30);
  EXPECT_EQ(instance->getRotation(), 30);
  // The angle grows counter-clockwise, since 90 moves an instance up, while the sprite's rotation
  // counts the other way. Hence the opposite sign.
  EXPECT_EQ(instance->getSprite()->getRotation(), -30);
  // An angle that is not finite is ignored and the previous 30 stays.
  instance->setAngle(INFINITY);
  EXPECT_EQ(instance->getAngle(), 30);
}

TEST_F(PEInstanceMotionTest, EdgesKeepWrapAndBounce) {
  // Wholly left of the stage: 10 points come back into view.
  PEInstance* instance = at(-100, 200);
  // The box runs from -120 to -80. With false it is moved until 10 points show, so its right edge
  // lands on 10 and x on -10. With true, as below, the whole box must fit, which puts the left
  // edge on 0.
  EXPECT_TRUE(instance->moveToInsideStage(false));
  expectBounds(instance, {-30, 190, 10, 210});
  EXPECT_FLOAT_EQ(instance->getX(), -10);
  EXPECT_EQ(instance->getSprite()->getPositionX(), -10);
  EXPECT_FALSE(instance->moveToInsideStage(false));
  EXPECT_TRUE(instance->moveToInsideStage(true));
  expectBounds(instance, {0, 190, 40, 210});
  instance->setPosition(900, 500);
  EXPECT_TRUE(instance->moveToInsideStage(true));
  // The stage is 800 by 431, so the box of 40 by 20 is pushed into the upper right corner, to 760
  // and 411.
  expectBounds(instance, {760, 411, 800, 431});

  // Right edge at -1: the left edge re-enters at the stage width.
  instance->setPosition(-21, 200);
  EXPECT_TRUE(instance->warpStage());
  expectBounds(instance, {800, 190, 840, 210});
  EXPECT_FLOAT_EQ(instance->getX(), 820);
  // The box now begins exactly at the stage width, which must not count as having left on the
  // right. Otherwise the instance would jump from side to side on every call.
  EXPECT_FALSE(instance->warpStage());
  instance->setPosition(100, 500);
  EXPECT_TRUE(instance->warpStage());
  // Leaving at the top works the same way: the top edge re-enters at 0, so the box lies just below
  // the stage.
  expectBounds(instance, {80, -20, 120, 0});

  // Over the left edge heading left-down: the horizontal part turns back.
  instance->setPosition(10, 200);
  instance->setAngle(225);
  EXPECT_TRUE(instance->bounceAtEdge());
  // Turning back the horizontal part mirrors the angle: 180 - 225 = -45, which is right and down.
  // At the lower edge next, the vertical part changes sign and -45 becomes 45.
  EXPECT_NEAR(instance->getAngle(), -45, 1e-4);
  instance->setPosition(400, 5);
  EXPECT_TRUE(instance->bounceAtEdge());
  EXPECT_NEAR(instance->getAngle(), 45, 1e-4);
  instance->setPosition(400, 200);
  EXPECT_FALSE(instance->bounceAtEdge());

  PEInstance* other = at(400, 300);
  instance->pointTowards(other);
  // The other instance is straight above, at the same x and 100 points higher, so the direction is
  // 90.
  EXPECT_FLOAT_EQ(instance->getAngle(), 90);
}

TEST_F(PEInstanceMotionTest, ZOrderRaisesLowValuesAndFreezesAboveTheCeiling) {
  PEInstance* instance = at(0, 0);
  instance->setZ(-5);
  EXPECT_EQ(instance->getZ(), 1);
  instance->setZ(7);
  EXPECT_EQ(instance->getSprite()->getLocalZOrder(), 7);
  // This value is still accepted, but once z is this high later calls are refused, as the 7 shows.
  // Both the instance and its sprite keep the old order.
  instance->setZ(2000000001);
  // The log goes to a temporary file named by an environment variable, which is set before logging
  // starts. Logging is stopped and the variable removed before the file is read, so later tests do
  // not write there.
  const std::string logFile = halcytest::makeTemporaryFolder("log") + "system.log";
  ::setenv("HALCY_SYSTEM_LOG_FILE", logFile.c_str(), 1);
  PELog_SetEnabled(true);
  instance->setZ(7);
  PELog_SetEnabled(false);
  ::unsetenv("HALCY_SYSTEM_LOG_FILE");
  EXPECT_EQ(instance->getZ(), 2000000001);
  EXPECT_EQ(instance->getSprite()->getLocalZOrder(), 2000000001);
  std::ifstream log(logFile);
  std::stringstream lines;
  lines << log.rdbuf();
  EXPECT_EQ(lines.str(), "ignore z=7 since m_z=2000000001\n");
}

TEST_F(PEInstanceMotionTest, PosesCycleAndAnimateByFrames) {
  PECharacter* walker = character(10000002, "Walker", {{10, 10, 1}, {20, 10, 1}, {30, 10, 1}});
  walker->manualPose = false;
  // The duration is shorter than a single frame, which brings the minimum display time into play.
  for (PEPoseImage* pose : walker->getPoseImages()) pose->duration = 0.01f;
  PEInstance* instance = create(walker);
  EXPECT_EQ(instance->getPoseIndex(), 0);

  EXPECT_TRUE(instance->setPoseIndex(2));
  EXPECT_EQ(instance->getWidth(), 30);
  EXPECT_TRUE(instance->nextPose());
  EXPECT_EQ(instance->getPoseIndex(), 0) << "after the last pose comes the first";
  // An index outside the list is refused, not wrapped or limited, and the current pose stays.
  // Wrapping is left to nextPose.
  EXPECT_FALSE(instance->setPoseIndex(3));
  EXPECT_FALSE(instance->setPoseIndex(-1));
  EXPECT_EQ(instance->getPoseIndex(), 0);
  EXPECT_TRUE(instance->setPoseByName("pose2"));
  EXPECT_EQ(instance->getPoseIndex(), 1);
  // Names must match in full; the common beginning "pose" finds nothing.
  EXPECT_FALSE(instance->setPoseByName("pose"));
  // In this fixture a pose's id is ten times the character's id plus its place counted from 1, so
  // 3 means index 2.
  EXPECT_TRUE(instance->setPoseById(10000002 * 10 + 3));
  EXPECT_EQ(instance->getPoseIndex(), 2);
  EXPECT_FALSE(instance->setPoseById(5));
  EXPECT_TRUE(instance->resetPose());
  EXPECT_EQ(instance->getPoseIndex(), 0);

  // 0.01 s is shown for the minimum of two frames; the stage steps every frame.
  std::vector<int> shown;
  for (int frame = 0; frame < 6; ++frame) {
    stage->update(kFrame);
    shown.push_back(instance->getPoseIndex());
  }
  // After the first step each pose is shown for two steps, 1 1 and 2 2, and then the row starts
  // again at 0.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2, 2, 0}));

  // The instance has its own switch beside the character's. Without it these two steps would
  // finish the two frames of pose 0 and show pose 1.
  instance->manualPose = true;
  stage->update(kFrame);
  stage->update(kFrame);
  EXPECT_EQ(instance->getPoseIndex(), 0);
  EXPECT_FALSE(create(cat)->nextPose()) << "one pose does not cycle";
}

TEST_F(PEInstanceMotionTest, FadeRunsFrameByFrameAndASecondOneCompletesAtOnce) {
  PEInstance* instance = at(0, 0);
  std::vector<std::string> calls;
  instance->actionFadeTo(1.0f, 0, [&calls] { calls.push_back("first"); }, 7);
  ASSERT_NE(instance->getFadeAction(), nullptr);
  // A step of no length starts the action, so the steps after it count in full: after 0.5 s of 1 s
  // the alpha is about half of 255.
  step(0.0f);
  step(0.5f);
  EXPECT_NEAR(instance->getAlpha(), 127, 1);
  EXPECT_EQ(instance->getSprite()->getOpacity(), instance->getAlpha());
  // The second request does not replace the running fade, and its target of 255 is never applied.
  // Its callback still runs at once, so a caller waiting for it is not left hanging.
  instance->actionFadeTo(1.0f, 255, [&calls] { calls.push_back("second"); }, 8);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  step(0.25f);
  // After 0.75 s a quarter of 255 is left, about 63, just as if the second request had not been
  // made.
  EXPECT_NEAR(instance->getAlpha(), 63, 1) << "the running fade goes on";
  step(0.25f);
  // One more frame after the full second, so the completion that follows the fade has run before
  // the checks.
  step(kFrame);
  EXPECT_EQ(instance->getAlpha(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(instance->getFadeAction(), nullptr);
  step(kFrame);
  EXPECT_EQ(calls.size(), 2u) << "each callback runs once";

  // No time: at once.
  instance->actionFadeTo(0, 200, [&calls] { calls.push_back("now"); }, 7);
  EXPECT_EQ(instance->getAlpha(), 200);
  EXPECT_EQ(calls.back(), "now");
}

TEST_F(PEInstanceMotionTest, ScaleActionAppliesTheLimitsEveryFrame) {
  PEInstance* instance = at(100, 100);
  bool done = false;
  instance->actionScaleTo(1.0f, 3, 20, [&done] { done = true; }, 7);
  step(0.0f);
  step(0.5f);
  EXPECT_FLOAT_EQ(instance->getScaleX(), 2);
  // Halfway from 1 to the limited end 10 is 5.5. Had the end stayed 20, the halfway value would be
  // 10.5, cut to 10.
  EXPECT_FLOAT_EQ(instance->getScaleY(), 5.5f) << "the end was limited to 10 before the start";
  // The box follows the running action: 40 points to each side at scale 2, and 55 up and down at
  // scale 5.5.
  expectBounds(instance, {60, 45, 140, 155});
  step(0.5f);
  step(kFrame);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(instance->getScaleY(), 10);
  EXPECT_EQ(instance->getScaleAction(), nullptr);

  // By an amount, divided by the pose's quality.
  cat->getPoseImages()[0]->quality = 2;
  // The amount of -2 is divided by the quality 2, so each axis loses 1: 3 becomes 2 and 10 becomes
  // 9. With no time it applies at once, and an empty callback is accepted.
  instance->actionScaleBy(0, -2, -2, nullptr, 7);
  EXPECT_FLOAT_EQ(instance->getScaleX(), 2);
  EXPECT_FLOAT_EQ(instance->getScaleY(), 9);
}

TEST_F(PEInstanceMotionTest, StoppingATagStopsOnlyThatProcessorsActions) {
  PEInstance* instance = at(0, 0);
  std::vector<std::string> calls;
  // The tags 7 and 8 mark two different owners on the same instance, each with a timed action and
  // a wait.
  instance->actionFadeTo(1.0f, 0, [&calls] { calls.push_back("fade"); }, 7);
  instance->actionScaleTo(1.0f, 2, 2, [&calls] { calls.push_back("scale"); }, 8);
  instance->runAfterDelay([&calls] { calls.push_back("wait7"); }, 7, 0.5f);
  instance->runAfterDelay([&calls] { calls.push_back("wait8"); }, 8, 0.5f);
  instance->runAfterDelay([&calls] { calls.push_back("now"); }, 8, 0);
  // A delay of 0 runs the callback within the call itself, before any frame is stepped.
  EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
  step(0.0f);
  step(0.25f);
  // Stopping tag 7 ends the fade and its wait without calling their callbacks. The alpha stays
  // where the fade had brought it, while the scaling and the wait of tag 8 go on.
  instance->stopActionsByTag(7);
  EXPECT_EQ(instance->getFadeAction(), nullptr);
  EXPECT_NE(instance->getScaleAction(), nullptr);
  const uint8_t alpha = instance->getAlpha();
  for (int i = 0; i < 4; ++i) step(0.25f);
  EXPECT_EQ(instance->getAlpha(), alpha);
  // The wait was due after 0.5 s and the scaling after 1 s, hence this order.
  EXPECT_EQ(calls, (std::vector<std::string>{"now", "wait8", "scale"}));
  EXPECT_FLOAT_EQ(instance->getScaleX(), 2);

  // Leaving the stage stops the stored actions with the sprite's move.
  instance->actionFadeTo(1.0f, 255, [&calls] { calls.push_back("late"); }, 9);
  instance->leave();
  EXPECT_EQ(instance->getFadeAction(), nullptr);
  // Two seconds pass, twice the length of the fade, so its callback would have come by now had it
  // survived.
  for (int i = 0; i < 8; ++i) step(0.25f);
  EXPECT_EQ(calls.back(), "scale");
}

TEST_F(PEInstanceMotionTest, DeletingTheLastPoseRemovesTheInstanceAtTheEndOfTheFrame) {
  PECharacter* walker = character(10000002, "Walker", {{10, 10, 1}, {20, 10, 1}});
  PEInstance* instance = create(walker);
  instance->setPoseIndex(1);
  PEPoseImage* second = walker->getPoseImages()[1];
  // Removing the pose on show moves the instance to one that remains; width and index change at
  // once, without waiting for a frame.
  walker->removePoseImage(second);
  EXPECT_EQ(instance->getPoseIndex(), 0) << "off the deleted pose";
  EXPECT_EQ(instance->getWidth(), 10);

  // Without any pose left the instance has to go, but its leave is put off. Code still working
  // with the instance in this frame keeps a valid object.
  walker->removePoseImage(walker->getPoseImages()[0]);
  EXPECT_TRUE(PEInstance::isAlive(instance)) << "until the end of the frame";
  endFrame();
  EXPECT_FALSE(PEInstance::isAlive(instance));
  EXPECT_FALSE(stage->hasInstance(instance));

  // The instance is held until the deferred leave runs, even when its
  // character lets go of it first.
  PECharacter* runner = character(10000003, "Runner", {{10, 10, 1}});
  runner->retain();
  PEInstance* doomed = create(runner);
  // Removing the pose schedules the leave. Then the character dismisses its instances and the pool
  // is drained, which takes away the other references. The count of 1 is the scheduled leave's
  // own, without which it would run on a freed object.
  runner->removePoseImage(runner->getPoseImages()[0]);
  runner->leaveAllInstances();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(doomed->getRefCount(), 1);
  endFrame();
  runner->release();

  // The backdrop keeps its instance and shows a plain rectangle.
  PECharacter* backdrop = character(PECharacter::kBackdropId, "", {{800, 431, 1}});
  backdrop->setBackdrop(true);
  PEInstance* back = create(backdrop);
  backdrop->removePoseImage(backdrop->getPoseImages()[0]);
  endFrame();
  EXPECT_TRUE(PEInstance::isAlive(back));
  EXPECT_EQ(back->getPose(), nullptr);
  // Without a pose the backdrop's sprite still covers the full 800 by 431 of the stage.
  EXPECT_EQ(back->getSprite()->getTextureRect().size, engine::Size(800, 431));
}

TEST_F(PEInstanceMotionTest, VolumesAndInstrument) {
  // Sounds with a file, so that they play.
  const std::string folder = halcytest::makeTemporaryFolder("instance-volumes");
  audiotest::writeWav(folder + "voice.wav", 10 * 22050);
  // The temporary folder's path ends in a slash, which is cut off for PESound::create.
  PESound* music = PESound::create(folder.substr(0, folder.size() - 1), 10000001, "m", true);
  music->bgm = true;
  PESound* voice = PESound::create(folder.substr(0, folder.size() - 1), 10000002, "v", true);
  cat->setSound(music);
  cat->setSound(voice);
  PEInstance* instance = at(0, 0);
  PEInstance* other = at(50, 0);
  music->play(instance, -1);
  voice->play(instance, -1);
  // A play of the same sound started by another instance. Its volume must stay untouched when the
  // first instance changes its own.
  voice->play(other, -1);
  // The first instance's play was started first, so it is the first in the list.
  const int mine = voice->getEffectPlays()[0].id;
  // Discards the events from starting the sounds, so the list read later holds the volume changes
  // alone.
  PEAudio::takeEvents();
  // Each volume goes to the music play and to the effect plays the instance started.
  instance->setSoundVolume(2);
  EXPECT_EQ(instance->soundVolume, 1);
  instance->setSoundVolume(0.25f);
  instance->setBgmVolume(-1);
  EXPECT_EQ(instance->bgmVolume, 0);
  // NaN becomes the upper limit 1, while -1 is raised to 0 and 2 is lowered to 1.
  instance->setBgmVolume(NAN);
  EXPECT_EQ(instance->bgmVolume, 1);
  const std::vector<PEAudio::Event> events = PEAudio::takeEvents();
  ASSERT_EQ(events.size(), 4u);
  // Four calls give four events, in call order and with the limited volumes. An event for the
  // other instance's play, or an effect volume sent to the music, would break the count or the
  // ids.
  const struct {
    bool music;
    int id;
    float volume;
  } expected[] = {{false, mine, 1}, {false, mine, 0.25f}, {true, music->getMusicId(), 0}, {true, music->getMusicId(), 1}};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, PEAudio::Event::VOLUME);
    EXPECT_EQ(events[i].music, expected[i].music);
    EXPECT_EQ(events[i].id, expected[i].id);
    EXPECT_EQ(events[i].volume, expected[i].volume);
  }

  PEValue* name = PEValue::create();
  name->setText("05-violin");
  instance->setInstrument(name);
  EXPECT_EQ(instance->instrument, "05-violin");
}

}  // namespace
}  // namespace stagetest

namespace stagetest {
namespace {

TEST_F(PEInstanceMotionTest, BodiesExistOnlyWhileRunningAndNotStealthy) {
  PEInstance* instance = create(cat, 100, 100);
  // The shape alone does not bring a body: the stage must be running too.
  instance->updatePhysicsBody();
  EXPECT_EQ(instance->getSprite()->getPhysicsBody(), nullptr) << "no bodies while editing";
  stage->setRunning(true);
  // Shapes 0, 1, 2 and 5 give a body, while 6 and -1 give none. In the last two rows the body from
  // the row before must also be removed.
  const struct {
    int shape;
    bool body;
  } cases[] = {{0, true}, {1, true}, {2, true}, {5, true}, {6, false}, {-1, false}};
  for (const auto& c : cases) {
    cat->getPoseImages()[0]->hitShape = c.shape;
    instance->updatePhysicsBody();
    engine::PhysicsBody* body = instance->getSprite()->getPhysicsBody();
    EXPECT_EQ(body != nullptr, c.body) << c.shape;
    if (body) {
      // A single shape after repeated updates shows that the old body is replaced and does not
      // gather shapes.
      EXPECT_EQ(body->getShapes().size(), 1u) << c.shape;
    }
  }
  cat->getPoseImages()[0]->hitShape = 0;
  // Stealth and the running state are read when updatePhysicsBody is called, so the test calls it
  // after each change. Clearing stealth brings the body back, and stopping the stage takes it away
  // again.
  instance->stealth = 1;
  instance->updatePhysicsBody();
  EXPECT_EQ(instance->getSprite()->getPhysicsBody(), nullptr);
  instance->stealth = 0;
  instance->updatePhysicsBody();
  EXPECT_NE(instance->getSprite()->getPhysicsBody(), nullptr);
  stage->setRunning(false);
  instance->updatePhysicsBody();
  EXPECT_EQ(instance->getSprite()->getPhysicsBody(), nullptr);
}

}  // namespace
}  // namespace stagetest
