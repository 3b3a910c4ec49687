/*
 * Fills the timer and listener managers, posts their release and checks that both stay untouched
 * until one frame has run, after which the next use finds them empty.
 */
#include "blocks/PEBlock.h"
#include "engine/core/DirectorFixture.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEScriptServices.h"
#include "script/PETimerManager.h"
#include "stage/PECharacter.h"
#include "support/StageStandIn.h"

namespace {

class PEScriptServicesTest : public enginetest::DirectorTest {
 protected:
  void TearDown() override {
    // The checks after the frame create both singletons anew; left alive, they would carry over
    // into the next test.
    PETimerManager::destroyInstance();
    PEListenerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
    DirectorTest::TearDown();
  }
};

TEST_F(PEScriptServicesTest, ReleaseWaitsForTheNextSchedulerUpdate) {
  // Starting from 1/60, unlike the 20 fps set below, lets both the change and its undoing show.
  director->setAnimationInterval(1.0f / 60.0f);
  PETimerManager* timers = PETimerManager::getInstance();
  PEListenerManager* registry = PEListenerManager::getInstance();
  PEBlock* block = PEBlock::create(PEBlockKind::LISTENER, 1);
  registry->addListener(PECharacter::create(10000001, "cat"), "~onTap", block);
  halcytest::StageStandIn stage;
  PEProcessor* processor = stage.idleProcessor();
  timers->schedule(processor, 5);
  timers->setFps(20.0f);
  timers->measureFrame(0.05f);

  PEScriptServices::postRelease();
  // Until then both are the same objects, still holding what they held.
  EXPECT_EQ(PETimerManager::getInstance(), timers);
  EXPECT_EQ(PEListenerManager::getInstance(), registry);
  EXPECT_EQ(processor->getRefCount(), 3);
  EXPECT_EQ(director->getAnimationInterval(), 1.0f / 20.0f);

  frame();
  // The fixed rate went back, the waiting processor was let go, and the next
  // use finds fresh ones.
  EXPECT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
  // Being scheduled held one reference, so 3 drops to 2.
  EXPECT_EQ(processor->getRefCount(), 2);
  // State is checked here, not pointers: a new manager may land at the old one's address.
  EXPECT_EQ(PETimerManager::getInstance()->getFrameCount(), 0u);
  EXPECT_TRUE(PEListenerManager::getInstance()->getListeners("~onTap").empty());
  processor->release();
}

}  // namespace
