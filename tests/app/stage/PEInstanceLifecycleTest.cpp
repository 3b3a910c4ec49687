// Creating instances up to the cap, entering and leaving the stage, Play
// snapshots and their restore, the lock of synchronized blocks and the nearest
// instance.
#include <gtest/gtest.h>

#include <vector>

#include "StageFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "script/PEVariable.h"
#include "utils/PELog.h"

namespace stagetest {
namespace {

class PEInstanceLifecycleTest : public StageTest {
 protected:
  // Wraps a plain number in a new PEValue, the form setVariableValue takes.
  PEValue* number(double x) {
    PEValue* value = PEValue::create();
    value->setNumber(x);
    return value;
  }
};

TEST_F(PEInstanceLifecycleTest, CapCountsEveryLiveInstanceAndEachRefusalAlertsOnce) {
  PECharacter* dog = character(10000002, "Dog", {{10, 10, 1}});
  // The alerts are counted through the system log, so logging must be on before the first refusal
  // is reported. It is switched off again at the end of the logged part.
  PELog_SetEnabled(true);
  halcytest::SystemLogCapture log;
  const auto alerts = [&log] {
    return log.count("max_instance_character=10000001") + log.count("max_instance_character=10000002");
  };
  // Creation alternates between the two characters, giving 50 dogs and 49 cats. Neither comes near
  // 100 alone, so the refusals after the next creation show that the cap applies to the total.
  for (int i = 0; i < 99; ++i) ASSERT_NE(create(i % 2 ? cat : dog), nullptr) << i;
  EXPECT_EQ(PEInstance::getLiveInstances().size(), 99u);
  EXPECT_NE(create(cat), nullptr) << "the hundredth instance is still allowed";
  EXPECT_EQ(create(cat), nullptr);
  EXPECT_EQ(create(dog), nullptr);
  EXPECT_EQ(PEInstance::getLiveInstances().size(), 100u);
  EXPECT_EQ(alerts(), 0u) << "the alert waits for the end of the frame";
  endFrame();
  // The alerts come out in the order of the refusals, first the cat and then the dog.
  const std::string text = log.text();
  EXPECT_LT(text.find("max_instance_character=10000001"), text.find("max_instance_character=10000002")) << text;
  EXPECT_EQ(alerts(), 2u);
  // Outside a run the editor shows no dialog for them.
  EXPECT_EQ(log.count("busy"), 2u);
  // A second end of frame adds nothing: an alert that was shown is not kept for the next frame.
  endFrame();
  EXPECT_EQ(alerts(), 2u);

  // A character destroyed before its alert runs is not reached.
  PECharacter* bird = PECharacter::create(10000003, "Bird");
  // The bird is retained by hand, so the test decides when its last reference goes.
  bird->retain();
  // With 100 instances alive this is refused and an alert for the bird is due at the end of the
  // frame. Release and drain then destroy the bird first, so the alert must cope with a character
  // that is gone.
  EXPECT_EQ(create(bird), nullptr);
  bird->release();
  PEObject::drainAutoreleasePool();
  ASSERT_EQ(PECharacter::getCharacterById(10000003), nullptr);
  endFrame();
  // The search text has no id, so an alert for any character would raise the count above the two
  // already logged.
  EXPECT_EQ(log.count("max_instance_character="), 2u);
  PELog_SetEnabled(false);

  // The project's own cap counts too.
  editor->maxInstances = 3;
  EXPECT_EQ(create(cat), nullptr);
}

TEST_F(PEInstanceLifecycleTest, EnteringTheStagePlacesTheSpriteAndArmsThePoseTimer) {
  PECharacter* framed = cat;
  PECharacter* plain = character(10000002, "NoFrame", {{10, 10, 1}});
  plain->noSpriteFrame = true;
  PECharacter* hidden = character(10000003, "Hidden", {{10, 10, 1}});
  hidden->invisibleOnPalet = true;
  PECharacter* backdrop = character(PECharacter::kBackdropId, "", {{800, 431, 1}});
  backdrop->setBackdrop(true);
  // The timer needs automatic poses and a duration. Both are set before the instance is created,
  // because it is armed on entering.
  cat->manualPose = false;
  cat->getPoseImages()[0]->duration = 0.5f;
  // With the top at 5, the first instance gets 6 and raises the top to 6 itself.
  editor->setTopZOrder(5);

  PEInstance* a = create(framed, 100, 50);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(PEInstance::isAlive(a));
  EXPECT_TRUE(stage->hasInstance(a));
  EXPECT_TRUE(framed->getInstances().count(a));
  EXPECT_EQ(a->getSprite()->getParent(), stage->getSpriteLayer());
  // The sprite points back to its instance, so code that finds a sprite can get to the instance it
  // belongs to.
  EXPECT_EQ(a->getSprite()->getUserData(), a);
  ASSERT_NE(a->getOutlineNode(), nullptr);
  EXPECT_EQ(a->getOutlineNode()->getParent(), a->getSprite());
  EXPECT_TRUE(a->getOutlineNode()->isVisible()) << "the stage is not running";
  EXPECT_EQ(a->getZ(), 6);
  EXPECT_EQ(editor->getTopZOrder(), 6);
  EXPECT_EQ(a->getSprite()->getLocalZOrder(), 6);
  EXPECT_EQ(a->getPose(), cat->getPoseImages()[0]);
  // 0.5 s in whole measured frames, counted from before the frame entering took.
  const float fps = PETimerManager::getInstance()->getFps();
  // The rate is measured and just close to 60, so the expected frame count is computed from it
  // with the same truncation. A fixed 30 could be off by one if the rate came out slightly below
  // 60.
  ASSERT_NEAR(fps, 60, 0.01);
  EXPECT_EQ(a->getNextPoseFrame(), static_cast<int>(0.5f * fps));
  EXPECT_EQ(a->getPoseFrameCounter(), 1);
  EXPECT_EQ(a->getWidth(), 40);
  EXPECT_EQ(a->getHeight(), 20);

  // The outline node is missing altogether for these two characters, not merely hidden. Both
  // instances still take a place in the order, z 7 and 8, which is why the next one gets 9.
  EXPECT_EQ(create(plain)->getOutlineNode(), nullptr);
  EXPECT_EQ(create(hidden)->getOutlineNode(), nullptr);
  EXPECT_EQ(create(framed)->getZ(), 9) << "each new instance goes to the front";

  stage->setRunning(true);
  PEInstance* running = create(framed);
  // While the stage runs, the node exists but is invisible, so it can be shown again on Stop
  // without being rebuilt.
  EXPECT_FALSE(running->getOutlineNode()->isVisible());

  PEInstance* back = create(backdrop);
  EXPECT_EQ(back->getOutlineNode(), nullptr);
  EXPECT_EQ(stage->getBackdropInstance(), back);
  // The stage keeps its backdrop apart from its ordinary instances: it has its own getter and its
  // own layer and is not in the instance set. The character counts it like any other instance.
  EXPECT_FALSE(stage->hasInstance(back));
  EXPECT_TRUE(backdrop->getInstances().count(back));
  EXPECT_EQ(back->getSprite()->getParent(), stage->getBackdropLayer());
  EXPECT_EQ(back->getZ(), 0) << "the backdrop takes no z order";
}

TEST_F(PEInstanceLifecycleTest, LeavingHappensOnceAndTakesTheInstanceOffEverySet) {
  PEInstance* instance = create(cat, 10, 10);
  // Leaving drops the references held by the stage, the character and the live set. This one keeps
  // the object valid for the checks that follow.
  instance->retain();
  engine::Sprite* sprite = instance->getSprite();
  instance->leave();
  EXPECT_FALSE(PEInstance::isAlive(instance));
  EXPECT_TRUE(instance->hasLeft());
  EXPECT_FALSE(stage->hasInstance(instance));
  EXPECT_FALSE(cat->getInstances().count(instance));
  EXPECT_EQ(sprite->getParent(), nullptr);
  // A second leave must give up no further reference. If it did, the count would fall and the
  // release below would free an object that is already gone.
  const int count = instance->getRefCount();
  instance->leave();
  EXPECT_EQ(instance->getRefCount(), count);
  instance->release();

  // A backdrop instance that leaves is no longer the stage's backdrop.
  PECharacter* backdrop = character(PECharacter::kBackdropId, "", {{800, 431, 1}});
  backdrop->setBackdrop(true);
  PEInstance* back = create(backdrop);
  ASSERT_EQ(stage->getBackdropInstance(), back);
  back->leave();
  EXPECT_EQ(stage->getBackdropInstance(), nullptr);

  // leaveAll empties the live set; characters and the stage let go.
  create(cat);
  create(cat);
  PEInstance::leaveAll();
  EXPECT_TRUE(PEInstance::getLiveInstances().empty());
  EXPECT_TRUE(cat->getInstances().empty());
  EXPECT_TRUE(stage->getInstances().empty());
}

// A script that still holds an instance may outlive the stage, and an
// instance that leaves with a question open must not keep its script alive.
TEST_F(PEInstanceLifecycleTest, AnInstanceForgetsAGoneStageAndLeavingDropsItsQuestion) {
  PEStage* other = PEStage::create(nullptr, engine::Size(400, 300));
  other->retain();
  // The instance belongs to a second stage, so its stage can be destroyed while the fixture's own
  // stage lives on.
  PEInstance* held = PEInstance::create(cat, other);
  held->retain();
  ASSERT_EQ(held->getStage(), other);
  PEInstance* onMain = create(cat);
  // Empties the pool before the release, so that no pending reference keeps the second stage alive
  // past the next line.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  other->release();
  EXPECT_EQ(held->getStage(), nullptr);
  EXPECT_EQ(onMain->getStage(), stage) << "instances of another stage keep theirs";
  held->leave();  // would reach the freed stage without the reset
  EXPECT_TRUE(held->hasLeft());
  held->release();

  auto script = std::make_shared<int>(0);
  std::weak_ptr<int> watch = script;
  onMain->askCallback = [script](const std::string&) {};
  // From here the callback's capture is the one remaining owner of the object. The weak pointer
  // therefore expires exactly when the callback is destroyed.
  script.reset();
  ASSERT_FALSE(watch.expired());
  onMain->leave();
  EXPECT_TRUE(watch.expired()) << "the question's callback went with the instance";
}

TEST_F(PEInstanceLifecycleTest, SnapshotCopiesTheStateAndResetsTheRest) {
  PEInstance* source = create(cat, 120, 80);
  // The source gets values that differ from the defaults, so a field that was copied can be told
  // from one that was reset.
  source->setScale(2, 3);
  source->setAngle(45);
  source->labelText = "hi";
  source->penSize = 5;
  source->penColor = engine::Color3B(1, 2, 3);
  source->penDown = true;
  source->bgmVolume = 0.5f;
  source->soundVolume = 0.25f;
  source->instrument = "05-violin";
  source->hitEventsSuppressed = true;
  source->askCallback = [](const std::string&) {};
  // A lock owner is just an address; the instance's own serves here.
  source->tryLock(source);
  source->setVariableValue("score", number(7));

  PEInstance* copy = source->snapshot();
  EXPECT_EQ(source->getPlaySnapshot(), copy);
  // A snapshot is a detached copy: it is not in the live set and has neither sprite nor pose until
  // it is restored. The source keeps a pointer to it.
  EXPECT_FALSE(PEInstance::isAlive(copy));
  EXPECT_EQ(copy->getSprite(), nullptr);
  EXPECT_EQ(copy->getPose(), nullptr);
  EXPECT_EQ(copy->getX(), 120);
  EXPECT_EQ(copy->getY(), 80);
  EXPECT_EQ(copy->getScaleX(), 2);
  EXPECT_EQ(copy->getScaleY(), 3);
  EXPECT_EQ(copy->getAngle(), 45);
  EXPECT_EQ(copy->getPoseIndex(), 0);
  EXPECT_EQ(copy->getZ(), source->getZ());
  EXPECT_EQ(copy->labelText, "hi");
  EXPECT_EQ(copy->penSize, 5);
  EXPECT_EQ(copy->penColor, engine::Color3B(1, 2, 3));
  // Not everything about the pen or the sound is carried over. Size, colour and volumes are
  // copied, while the lowered pen, the instrument, the suppressed hit events, the open question
  // and the lock go back to their starting state.
  EXPECT_FALSE(copy->penDown);
  EXPECT_EQ(copy->bgmVolume, 0.5f);
  EXPECT_EQ(copy->soundVolume, 0.25f);
  EXPECT_EQ(copy->instrument, "01-piano");
  EXPECT_FALSE(copy->hitEventsSuppressed);
  EXPECT_FALSE(copy->askCallback);
  EXPECT_EQ(copy->getLockOwner(), nullptr);
  EXPECT_EQ(copy->getLockCount(), 0);
  EXPECT_EQ(copy->getPlaySnapshot(), nullptr);
  EXPECT_NE(copy->getSerialNumber(), source->getSerialNumber());
  // Its variables are its own.
  ASSERT_EQ(copy->getVariables().count("score"), 1u);
  // The variable objects are duplicated, not shared. Setting the source to 8 therefore leaves 7 in
  // the copy; a shared object would let the running program change what Stop brings back.
  EXPECT_NE(copy->getVariables().at("score"), source->getVariables().at("score"));
  source->setVariableValue("score", number(8));
  EXPECT_EQ(copy->getVariables().at("score")->getNumber(), 7);
}

TEST_F(PEInstanceLifecycleTest, PlayAndStopRestoreTheSnapshotWithTheNewPersistentValues) {
  PEInstance* instance = create(cat, 100, 100);
  // Two variables start with the same value and differ in the persistent flag alone, so any
  // difference after Stop comes from that flag.
  instance->findOrCreateVariable("kept")->setPersistent(true);
  instance->setVariableValue("kept", number(1));
  instance->setVariableValue("plain", number(1));
  instance->tag = "before";
  instance->setAngle(30);

  // Play: bodies, reset, snapshots.
  stage->setRunning(true);
  // The reset runs before the snapshot is taken, so the angle of 30 is already 0 in the copy. That
  // is why the restored instance has the angle 0 and not 30.
  instance->resetForPlay(true);
  EXPECT_EQ(instance->getAngle(), 0);
  EXPECT_FALSE(instance->getOutlineNode()->isVisible());
  std::vector<PEInstance*> snapshots;
  for (PEInstance* live : PEInstance::getLiveInstances()) {
    PEInstance* taken = live->snapshot();
    // The extra reference lets the test use the snapshots after leaveAll has dismissed the
    // instances they were taken from.
    taken->retain();
    snapshots.push_back(taken);
  }

  // The program runs.
  instance->setPosition(300, 200);
  instance->setVariableValue("kept", number(42));
  instance->setVariableValue("plain", number(42));
  // "alpha" is set like a variable but changes the instance itself. The snapshot still has full
  // opacity, so 255 comes back on Stop.
  instance->setVariableValue("alpha", number(10));
  instance->tag = "after";

  // Stop.
  stage->setRunning(false);
  instance->resetForPlay(false);
  // The played instances must go before the snapshots are restored. The other way round, leaveAll
  // would empty the live set of the restored ones as well.
  PEInstance::leaveAll();
  for (PEInstance* taken : snapshots) taken->restore();
  ASSERT_EQ(PEInstance::getLiveInstances().size(), 1u);
  PEInstance* restored = *PEInstance::getLiveInstances().begin();
  // The snapshot object itself becomes the live instance; its state is not copied back into the
  // old one. Pointers to the instance that ran do not lead to the restored one.
  EXPECT_EQ(restored, snapshots[0]);
  EXPECT_EQ(restored->getX(), 100);
  EXPECT_EQ(restored->getY(), 100);
  EXPECT_EQ(restored->getAlpha(), 255);
  EXPECT_EQ(restored->getAngle(), 0);
  // The persistent variable keeps the 42 from the run, while the plain one returns to the 1 it had
  // when Play began.
  EXPECT_EQ(restored->getVariableValue("kept")->getNumber(), 42);
  EXPECT_EQ(restored->getVariableValue("plain")->getNumber(), 1);
  EXPECT_EQ(restored->tag, "after") << "the tag passes to the snapshot with the persistent variables";
  EXPECT_TRUE(stage->hasInstance(restored));
  EXPECT_EQ(restored->getPose(), cat->getPoseImages()[0]);
  EXPECT_EQ(restored->getSprite()->getPosition(), engine::Vec2(100, 100));
  EXPECT_TRUE(restored->getOutlineNode()->isVisible());
  for (PEInstance* taken : snapshots) taken->release();
}

TEST_F(PEInstanceLifecycleTest, LockIsReentrantForItsOwnerOnly) {
  PEInstance* instance = create(cat);
  int a = 0;
  int b = 0;
  // Two local integers give two distinct owner addresses.
  EXPECT_TRUE(instance->tryLock(&a));
  EXPECT_TRUE(instance->tryLock(&a));
  EXPECT_FALSE(instance->tryLock(&b));
  EXPECT_FALSE(instance->unlock(&b)) << "a non-owner unlocks nothing";
  // The refused calls for b changed nothing, so the count is still 2 from the two locks by a.
  // Unlocking returns true just when the count reaches 0: from 2 to 1 gives false, from 1 to 0
  // gives true and clears the owner.
  EXPECT_EQ(instance->getLockCount(), 2);
  EXPECT_FALSE(instance->unlock(&a));
  EXPECT_EQ(instance->getLockCount(), 1);
  EXPECT_TRUE(instance->unlock(&a));
  EXPECT_EQ(instance->getLockOwner(), nullptr);
  EXPECT_TRUE(instance->tryLock(&b));

  // These pointers are labels for checking the order of the queue. There is no PEProcessor behind
  // them, so nothing may read through them.
  auto* first = reinterpret_cast<PEProcessor*>(&a);
  auto* second = reinterpret_cast<PEProcessor*>(&b);
  instance->enqueueWaiter(first);
  instance->enqueueWaiter(second);
  EXPECT_EQ(instance->dequeueWaiter(), first);
  EXPECT_EQ(instance->dequeueWaiter(), second);
  // An empty queue gives null, which a caller can use to end its loop.
  EXPECT_EQ(instance->dequeueWaiter(), nullptr);
}

TEST_F(PEInstanceLifecycleTest, NearestInstanceSkipsTheBackdropAndKeepsTheFirstOfEqualDistances) {
  PECharacter* dog = character(10000002, "Dog", {{10, 10, 1}});
  PECharacter* backdrop = character(PECharacter::kBackdropId, "", {{800, 431, 1}});
  backdrop->setBackdrop(true);
  PEInstance* me = create(cat, 100, 100);
  PEInstance* back = create(backdrop);
  // The backdrop sits exactly on the searching instance. At distance 0 it would win every search
  // if it were not skipped.
  back->setPosition(100, 100);
  PEInstance* left = create(dog, 90, 100);
  PEInstance* right = create(dog, 110, 100);
  PEInstance* far = create(cat, 300, 100);
  // Left and right are both 10 points away. The tie goes to the one met first, which is expected
  // to be the one with the lower address, so the test works out which that is at run time.
  PEInstance* lower = std::min(left, right);

  EXPECT_EQ(me->findNearestInstance(nullptr), lower);
  EXPECT_EQ(me->findNearestInstance(dog), lower);
  // The searching instance is a cat too and must not find itself; the other cat is 200 points
  // away.
  EXPECT_EQ(me->findNearestInstance(cat), far);
  // A backdrop finds no neighbour either, although other instances are on the stage.
  EXPECT_EQ(back->findNearestInstance(nullptr), nullptr);
  EXPECT_EQ(me->findNearestInstanceIn({me, back}), nullptr);
  // With the first of the pair gone, the search must give the other, so the result follows the
  // instances still present.
  std::min(left, right)->leave();
  EXPECT_EQ(me->findNearestInstance(dog), std::max(left, right));
  // A character without instances gives null, not an instance of some other character.
  EXPECT_EQ(me->findNearestInstance(character(10000003, "Empty", {})), nullptr);
}

}  // namespace
}  // namespace stagetest
