// The stage's input by hand and while running: touches as they come from the
// dispatcher, the wheel, keys and the contacts of the physics world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Touch.h"
#include "interpreter/PEProcessor.h"
#include "online/PEUser.h"
#include "script/PEListenerManager.h"
#include "script/PEMessageQueueItem.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "ui/PETouchConsumer.h"
#include "utils/PELog.h"

namespace stagetest {
namespace {

// Gestures are fed straight into the stage's touch, wheel, key and contact callbacks, and their
// effects are read back in two ways. While editing, a gesture starts listener programs, which
// takeStartedListeners collects from the live processors. While running, it queues events, which
// takeEvents drains. Both helpers empty what they read, so a check sees just what happened since
// the one before.
class PEStageInputTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // The listener manager is a singleton that outlives a test, so it is emptied on both sides of
    // every test.
    PEListenerManager::getInstance()->clear();
    // The character list the stage shows its drop area on while an instance is dragged.
    dropAreaParent = engine::Node::create();
    // The nodes are held by the fixture itself until TearDown, so they stay valid however long a
    // test runs.
    dropAreaParent->retain();
    picker = PECharacterPickerLayer::create(nullptr, dropAreaParent, 80, 400, 15);
    picker->retain();
    editor->setCharacterPickerForTesting(picker);
    // Throws away the sounds requested so far, so that a test can count exactly those its own
    // gestures cause.
    PEAudio::takeRequests();
    setTouchConsumer(nullptr);
    // Role 0 is the student in the role table further down; a test that needs the teacher forces
    // role 1 itself.
    AppDelegate::getInstance()->getCurrentUser()->forceRole(0);
  }
  void TearDown() override {
    stage->setRunning(false);
    // The queued items are popped and deleted here before the manager is cleared for the next
    // test.
    takeEvents();
    PEListenerManager::getInstance()->clear();
    // The editor has to forget the picker before the fixture gives up its reference, or it would
    // keep a pointer to a node that may be gone.
    editor->setCharacterPickerForTesting(nullptr);
    picker->release();
    dropAreaParent->release();
    StageTest::TearDown();
  }

  engine::Node* dropAreaParent = nullptr;
  PECharacterPickerLayer* picker = nullptr;

  // The character runs a listener program for the event.
  void listen(PECharacter* of, const std::string& event) {
    PEBlock* program = PEBlock::create(PEBlockKind::LISTENER, 0);
    program->setName(event);
    of->addProgram(program);
  }

  // The events whose listener programs a gesture started on the instance; the
  // run they began is stopped, as the stage runs no new ones during a run.
  std::vector<std::string> takeStartedListeners(PEInstance* on) {
    // The names are copied out before anything is stopped, because destroyAll() ends the
    // processors they are read from. Calling this also brings the stage back to editing, so a test
    // with several gestures needs it after each one that may start a program.
    std::vector<std::string> names;
    for (PEProcessor* processor : PEProcessor::getLiveProcessors()) {
      if (processor->getInstance() == on) names.push_back(processor->getProgramBlock()->getName());
    }
    editor->stopPlay();
    PEProcessor::destroyAll();
    return names;
  }

  // The events queued since the last call, "name" or "name@character id".
  std::vector<std::string> takeEvents() {
    std::vector<std::string> names;
    // The queue hands over ownership with each item, hence the delete in the loop; a null item
    // means the queue is empty.
    while (PEMessageQueueItem* item = PEListenerManager::getInstance()->popEvent()) {
      std::string name = item->getName();
      // Events meant for the whole stage, such as ~onTapSomewhere, have no target and keep their
      // bare name.
      if (item->getTarget()) name += "@" + std::to_string(item->getTarget()->getSerialNumber());
      names.push_back(name);
      delete item;
    }
    return names;
  }
  static std::string at(const std::string& event, PEInstance* target) {
    return event + "@" + std::to_string(target->getSerialNumber());
  }

  // One finger or two, placed anew for every phase of a gesture.
  std::vector<engine::Touch*> touches(std::initializer_list<std::tuple<int, float, float>> points) {
    std::vector<engine::Touch*> list;
    for (auto [id, x, y] : points) {
      engine::Touch* touch = new engine::Touch();
      touch->setTouchInfo(id, x, y);
      // Nobody in the test owns the touches, so the autorelease pool frees them after the
      // callbacks are done with them.
      touch->autorelease();
      list.push_back(touch);
    }
    return list;
  }
  void down(std::initializer_list<std::tuple<int, float, float>> p) {
    // A consumer left over from an earlier touch would make the stage ignore this one. A test
    // about consumers must therefore call onTouchesBegan directly.
    setTouchConsumer(nullptr);
    stage->onTouchesBegan(touches(p), nullptr);
  }
  void move(std::initializer_list<std::tuple<int, float, float>> p) {
    stage->onTouchesMoved(touches(p), nullptr);
  }
  void up(std::initializer_list<std::tuple<int, float, float>> p) {
    stage->onTouchesEnded(touches(p), nullptr);
  }
  // A one-finger drag from a to b.
  void drag(engine::Vec2 a, engine::Vec2 b) {
    // The finger lifts exactly where the last move left it, so the final step has length zero and
    // cannot count as a sweep off the edge.
    down({{1, a.x, a.y}});
    move({{1, b.x, b.y}});
    up({{1, b.x, b.y}});
  }
};

TEST_F(PEStageInputTest, TheTouchTakesTheFrontMostInstanceAndRaisesIt) {
  PEInstance* back = create(cat, 100, 100);
  PEInstance* front = create(cat, 110, 100);
  back->setZ(1);
  front->setZ(2);
  // The editor's top z has to match the highest instance, as a raise takes the next number after
  // it.
  editor->setTopZOrder(2);
  down({{1, 105, 100}});
  EXPECT_EQ(stage->getTouchedInstance(), front);
  EXPECT_EQ(front->getZ(), 2) << "already in front: no raise";
  up({{1, 105, 100}});
  EXPECT_EQ(stage->getTouchedInstance(), nullptr);

  // A tie is not "in front": the touched one is raised above the other.
  back->setZ(2);
  // A cat is 40 points wide, so back covers x 80 to 120 and front 90 to 130. At 105 both are hit,
  // at 85 back alone.
  down({{1, 85, 100}});
  EXPECT_EQ(stage->getTouchedInstance(), back);
  // The top was 2, so the raised instance gets 3 and the editor's top follows.
  EXPECT_EQ(back->getZ(), 3);
  EXPECT_EQ(editor->getTopZOrder(), 3);
  up({{1, 85, 100}});

  // Equal z, both under the finger: the later one in the set's order wins.
  back->setZ(5);
  front->setZ(5);
  // The set is ordered by address, so the later of the two is the one with the larger pointer,
  // whichever was created first.
  PEInstance* later = std::max(back, front);
  EXPECT_EQ(stage->hitTest(engine::Vec2(105, 100)), later);
  EXPECT_EQ(stage->hitTest(engine::Vec2(500, 300)), nullptr);
}

TEST_F(PEStageInputTest, TouchesOutsideOrTakenByOthersAreIgnored) {
  PEInstance* cat1 = create(cat, 10, 10);
  PEStage* s = stage;
  struct Case {
    const char* what;
    std::function<void()> gesture;
    bool held;
  };
  const std::vector<Case> cases = {
      {"on the left border",
       [&] {
         // The cat reaches from x -10 to 30, so a finger at 0 is on it, and the border itself
         // still belongs to the stage.
         s->onTouchesBegan(touches({{1, 0, 10}}), nullptr);
       },
       true},
      {"one of two outside",
       [&] {
         // The stage is 800 wide. A single finger at 801 voids the whole call, even though the
         // other one is on the cat.
         s->onTouchesBegan(touches({{1, 10, 10}, {2, 801, 10}}), nullptr);
       },
       false},
      {"taken by another node",
       [&] {
         // The consumer is set after the loop has cleared it, and the callback is called directly
         // because down() would clear it again.
         setTouchConsumer(cat1->getSprite());
         s->onTouchesBegan(touches({{1, 10, 10}}), nullptr);
       },
       false},
      {"in layout mode",
       [&] {
         editor->layoutMode = 1;
         s->onTouchesBegan(touches({{1, 10, 10}}), nullptr);
         editor->layoutMode = 0;
       },
       false},
  };
  for (const Case& c : cases) {
    setTouchConsumer(nullptr);
    c.gesture();
    EXPECT_EQ(stage->getTouchedInstance() == cat1, c.held) << c.what;
    // Both ids are lifted so that no case inherits a held instance or a finger from the one
    // before.
    up({{1, 10, 10}, {2, 10, 10}});
  }
}

TEST_F(PEStageInputTest, ADragMovesSnapsToTheGridAndStartsTheDragScripts) {
  PEInstance* cat1 = create(cat, 100, 100);
  listen(cat, "~onDrag");
  listen(cat, "~onTap");
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  editor->gridSize = 20;
  down({{1, 100, 100}});
  move({{1, 120, 90}});
  // During the drag the instance follows the finger exactly; the grid takes effect when the finger
  // lifts.
  EXPECT_EQ(cat1->getX(), 120);
  EXPECT_EQ(cat1->getY(), 90);
  EXPECT_TRUE(picker->isDropAreaVisible());
  EXPECT_TRUE(picker->getDropArea()->isVisible());
  move({{1, 137.6f, 12.2f}});
  up({{1, 137.6f, 12.2f}});
  EXPECT_FALSE(picker->isDropAreaVisible());
  EXPECT_FALSE(picker->getDropArea()->isVisible());
  // With cells of 20 points, x 137.6 lies in the cell from 120 to 140 and y 12.2 in the one from 0
  // to 20, which gives the centres 130 and 10.
  EXPECT_EQ(cat1->getX(), 130);
  EXPECT_EQ(cat1->getY(), 10);
  // Besides naming the program, this ends the run it began, so the next touch is an editing
  // gesture again.
  EXPECT_EQ(takeStartedListeners(cat1), std::vector<std::string>{"~onDrag"});

  // Negative coordinates land in the centre of their own cell.
  cat1->setPosition(5, -5);
  down({{1, 5, 2}});
  up({{1, 5, 2}});
  EXPECT_EQ(cat1->getX(), 10);
  // The cell of -5 runs from -20 to 0, with its centre at -10. Dividing with truncation towards
  // zero would pick the cell above and give 10.
  EXPECT_EQ(cat1->getY(), -10);
  PELog_SetEnabled(false);
  EXPECT_NE(log.text().find("move_instance=10000001(Cat)(130,10)"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("move_instance=10000001(Cat)(10,-10)"), std::string::npos);
  // What counts is the path of the finger: the snap shifted the cat by 5 points on both axes, yet
  // the touch remains a tap.
  EXPECT_EQ(takeStartedListeners(cat1), std::vector<std::string>{"~onTap"}) << "a touch that did not move";
}

TEST_F(PEStageInputTest, TapAndDragAreToldApartByFivePoints) {
  PEInstance* cat1 = create(cat, 200, 200);
  listen(cat, "~onDrag");
  listen(cat, "~onTap");
  const struct {
    float dx;
    float dy;
    // Each axis is compared on its own. A step of 4.9 on both is almost 7 points long but still a
    // tap, while exactly 5 on one axis is a drag.
    const char* event;
  } cases[] = {{4.9f, -4.9f, "~onTap"}, {5, 0, "~onDrag"}, {0, -5, "~onDrag"}};
  for (const auto& c : cases) {
    // A drag leaves the cat elsewhere, so each case puts it back under the starting point.
    cat1->setPosition(200, 200);
    drag(engine::Vec2(200, 200), engine::Vec2(200 + c.dx, 200 + c.dy));
    EXPECT_EQ(takeStartedListeners(cat1), std::vector<std::string>{c.event}) << c.dx << "," << c.dy;
  }
}

TEST_F(PEStageInputTest, DroppingOffTheEdgeRemovesTheInstance) {
  // Sweeping a character off the stage is a tutorial step.
  editor->pendingTutorialSteps = {1, 5};
  // The first point is where the finger lifts, the second its last place before. Beyond the
  // border, no movement is needed.
  EXPECT_TRUE(stage->isDroppedOutside(engine::Vec2(-1, 100), engine::Vec2(-1, 100)));
  // Close to the border, but still on the stage, the last step decides: 5 points on one axis is a
  // sweep.
  EXPECT_TRUE(stage->isDroppedOutside(engine::Vec2(790, 100), engine::Vec2(785, 100)));
  // Four points on both axes is not enough, though the step is longer than 5 when measured
  // diagonally.
  EXPECT_FALSE(stage->isDroppedOutside(engine::Vec2(790, 100), engine::Vec2(786, 96)));
  // Far from the border even a long last step is an ordinary drop.
  EXPECT_FALSE(stage->isDroppedOutside(engine::Vec2(400, 200), engine::Vec2(300, 100)));

  PEInstance* kept = create(cat, 770, 100);
  down({{1, 770, 100}});
  move({{1, 786, 100}});
  up({{1, 790, 100}});
  EXPECT_FALSE(kept->hasLeft()) << "at most 4 points from the last place";

  PEInstance* dropped = create(cat, 400, 300);
  dropped->setZ(50);
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  down({{1, 400, 300}});
  move({{1, 785, 100}});
  up({{1, 790, 100}});
  PELog_SetEnabled(false);
  EXPECT_TRUE(dropped->hasLeft());
  EXPECT_FALSE(stage->hasInstance(dropped));
  // The requests have been gathering since SetUp, so a single one also shows that the drop which
  // kept its instance was silent.
  std::vector<PEAudio::EffectRequest> effects = PEAudio::takeRequests();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].path, "se/cancel.m4a");
  EXPECT_FALSE(effects[0].loop);
  EXPECT_EQ(effects[0].volume, -1.0f);
  EXPECT_NE(log.text().find("remove_instance=10000001(Cat)"), std::string::npos);
  // Step 1 is ticked off by the sweep, and the unrelated step 5 stays pending.
  EXPECT_EQ(editor->pendingTutorialSteps, (std::set<int>{5}));
  // The stage must let go of the removed instance, or the next touch would work on one that has
  // left.
  EXPECT_EQ(stage->getTouchedInstance(), nullptr);
}

TEST_F(PEStageInputTest, StudentsCannotEditNoManualMoveCharactersAndALockedProjectRefusesAll) {
  PEInstance* cat1 = create(cat, 100, 100);
  PEInstance* other = create(cat, 300, 300);
  // Another instance at z 9 gives the raise something to climb over; with nothing in front, a
  // touch would leave z as it is.
  other->setZ(9);
  editor->setTopZOrder(9);
  editor->gridSize = 20;
  struct Case {
    const char* who;
    bool noManualMove;
    int role;
    bool lock;
    bool edits;
  };
  const Case cases[] = {
      {"student, fixed character", true, 0, false, false},
      {"teacher, fixed character", true, 1, false, true},
      {"student, locked project", false, 0, true, false},
  };
  for (const Case& c : cases) {
    cat->noManualMove = c.noManualMove;
    AppDelegate::getInstance()->getCurrentUser()->forceRole(c.role);
    editor->lock = c.lock;
    // 101 is off the grid on purpose. The centre of its cell is 110, so an unwanted snap would
    // show in the position.
    cat1->setPosition(101, 101);
    cat1->setZ(0);
    stage->onMouseScroll(nullptr);
    down({{1, 101, 101}});
    EXPECT_EQ(cat1->getZ() > 9, c.edits) << c.who << ": raise";
    move({{1, 131, 101}});
    EXPECT_EQ(cat1->getX() != 101, c.edits) << c.who << ": move";
    // The lift at 799 is 5 points from 794 and close to the right border, which is enough for a
    // sweep off the stage.
    move({{1, 794, 101}});
    up({{1, 799, 101}});
    EXPECT_EQ(cat1->hasLeft(), c.edits) << c.who << ": removal";
    if (!c.edits) {
      EXPECT_EQ(cat1->getX(), 101) << c.who << ": no snap";
    }
    if (cat1->hasLeft()) break;
  }
}

TEST_F(PEStageInputTest, APinchScalesOutsideItsDeadZoneWithinLimits) {
  PEInstance* cat1 = create(cat, 400, 200);  // 40 × 20 points
  listen(cat, "~onDrag");
  listen(cat, "~onTap");
  const struct {
    int mode;
    float spread;
    float sx;
    float sy;
  } cases[] = {
      {1, 1.1f, 1, 1},    {1, 1.5f, 1.3f, 1.3f}, {1, 0.5f, 0.7f, 0.7f}, {1, 0.01f, 0.25f, 0.25f},
      {2, 1.5f, 1.3f, 1}, {3, 1.5f, 1, 1.3f},    {0, 1.5f, 1, 1},
  };
  for (const auto& c : cases) {
    cat->manualScale = c.mode;
    cat1->setScale(1, 1);
    cat1->setPosition(400, 200);
    // The fingers land in separate calls, as they do on a real screen, and both are on the cat,
    // which covers x 380 to 420.
    down({{1, 390, 200}});
    down({{2, 410, 200}});
    ASSERT_EQ(stage->getTouchState(), 2);
    // The fingers start 20 points apart, so half the new distance is 10 times the spread; 1.5 puts
    // them 30 apart.
    const float half = 10 * c.spread;
    move({{1, 400 - half, 200}, {2, 400 + half, 200}});
    EXPECT_NEAR(cat1->getScaleX(), c.sx, 1e-4) << "mode " << c.mode << " spread " << c.spread;
    EXPECT_NEAR(cat1->getScaleY(), c.sy, 1e-4) << "mode " << c.mode << " spread " << c.spread;
    // Lifting one finger and moving the other neither moves nor taps.
    const float x = cat1->getX();
    up({{2, 400 + half, 200}});
    EXPECT_EQ(stage->getTouchState(), 1);
    // This would be a long drag for a single finger, but a gesture that was once a pinch stays one
    // until the last finger lifts.
    move({{1, 300, 100}});
    EXPECT_EQ(cat1->getX(), x);
    up({{1, 300, 100}});
    EXPECT_EQ(stage->getTouchState(), 0);
    EXPECT_TRUE(takeStartedListeners(cat1).empty());
    EXPECT_FALSE(cat1->hasLeft());
  }
}

TEST_F(PEStageInputTest, TheWheelScalesBothAxesWhileEditing) {
  PEInstance* cat1 = create(cat, 100, 100);
  engine::EventMouse wheel(engine::EventMouse::MouseEventType::MOUSE_SCROLL);
  wheel.setCursorPosition(100, 100);
  wheel.setScrollData(0, 1);
  // Mode 2 limits a pinch to the width, yet one notch of the wheel takes both axes from 1 to 1.5.
  cat->manualScale = 2;
  stage->onMouseScroll(&wheel);
  EXPECT_FLOAT_EQ(cat1->getScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(cat1->getScaleY(), 1.5f);
  // Mode 0 switches the wheel off as it does the pinch.
  cat->manualScale = 0;
  stage->onMouseScroll(&wheel);
  EXPECT_FLOAT_EQ(cat1->getScaleX(), 1.5f);
  cat->manualScale = 1;
  stage->setRunning(true);
  stage->onMouseScroll(&wheel);
  EXPECT_FLOAT_EQ(cat1->getScaleX(), 1.5f) << "not while running";
}

TEST_F(PEStageInputTest, WhileRunningTouchesBecomeEventsInOrder) {
  // Touching an instance is a tutorial step.
  editor->pendingTutorialSteps = {1, 5};
  PEInstance* cat1 = create(cat, 100, 100);
  // A drag listener is there as well, so the absence of ~onDrag below is not for want of a
  // program.
  for (const char* event : {"~onTapEnter", "~onTap", "~onDrag"}) listen(cat, event);
  stage->setRunning(true);
  down({{1, 100, 100}});
  EXPECT_EQ(stage->lastTouchLocation, engine::Vec2(100, 100));
  move({{1, 150, 150}});
  EXPECT_EQ(cat1->getX(), 100) << "programs move instances while running, not fingers";
  EXPECT_EQ(stage->lastTouchLocation, engine::Vec2(150, 150));
  up({{1, 150, 150}});
  // The finger lifts well away from the cat, but ~onTap still goes to the instance touched at the
  // start, and the distance does not turn it into a drag. On both phases the instance's event
  // comes before the one for the whole stage.
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{at("~onTapEnter", cat1), "~onTapSomewhere",
                                                    at("~onTap", cat1), "~onTapSomewhereExit"}));
  EXPECT_EQ(editor->pendingTutorialSteps, (std::set<int>{1}));

  // With no instance under the finger, ~onTapStage and ~onTapStageExit take the place of the
  // instance's events. They are queued although no program listens for them.
  down({{1, 500, 300}});
  up({{1, 500, 300}});
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"~onTapStage", "~onTapSomewhere", "~onTapStageExit",
                                                    "~onTapSomewhereExit"}));
}

TEST_F(PEStageInputTest, ChangingTheModeEndsAnOpenGesture) {
  PEInstance* cat1 = create(cat, 100, 100);
  listen(cat, "~onTapEnter");
  // A pinch half finished when Play is pressed.
  down({{1, 95, 100}});
  down({{2, 105, 100}});
  // Finger 2 is still down, so the stage keeps holding the cat when the mode changes.
  up({{1, 95, 100}});
  ASSERT_EQ(stage->getTouchedInstance(), cat1);
  stage->setRunning(true);
  EXPECT_EQ(stage->getTouchedInstance(), nullptr);
  EXPECT_EQ(stage->getTouchState(), 0);
  // A new finger must start from nothing. Its four events are the complete queue, so neither the
  // mode change nor the abandoned pinch left any behind.
  down({{3, 500, 300}});
  up({{3, 500, 300}});
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"~onTapStage", "~onTapSomewhere", "~onTapStageExit",
                                                    "~onTapSomewhereExit"}));
}

TEST_F(PEStageInputTest, KeysArePostedOnlyWhileRunningWithGamePadArrows) {
  listen(cat, "~onKeyPressed:@keycode:26");
  using Key = engine::EventKeyboard::KeyCode;
  // While editing, a key posts nothing, and the missing event object must do no harm.
  stage->onKeyPressed(static_cast<Key>(159), nullptr);
  EXPECT_TRUE(takeEvents().empty());
  stage->setRunning(true);
  engine::EventKeyboard event(static_cast<Key>(159), true);
  stage->onKeyPressed(static_cast<Key>(159), &event);
  // A key the stage has used is stopped, so it does not travel on to other listeners.
  EXPECT_TRUE(event.isStopped());
  std::vector<std::string> fromPad = takeEvents();
  engine::EventKeyboard arrow(static_cast<Key>(26), true);
  stage->onKeyPressed(static_cast<Key>(26), &arrow);
  // Codes 159 and 26 must give identical events, so that a program for the arrow also hears the
  // game pad.
  EXPECT_EQ(takeEvents(), fromPad);
  // A key posts two events, the one for any key first and then the one for that key.
  ASSERT_EQ(fromPad.size(), 2u);
  EXPECT_EQ(fromPad[0], "~onKeyPressed:@keycode:Any");
  stage->onKeyReleased(static_cast<Key>(160), nullptr);
  EXPECT_EQ(takeEvents(),
            (std::vector<std::string>{"~onKeyReleased:@keycode:Any", "~onKeyReleased:@keycode:RightArrow"}));
}

TEST_F(PEStageInputTest, ContactsGiveOneEnterEachStayEveryFrameAndOneExitEach) {
  for (const char* event : {"~onHitEnter", "~onHitStay", "~onHitExit"}) listen(cat, event);
  PEInstance* a = create(cat, 100, 100);
  // The two stand 500 points apart, so the contacts come from the calls below and not from the
  // instances overlapping.
  PEInstance* b = create(cat, 600, 100);
  stage->beginContact(a, b);
  EXPECT_TRUE(takeEvents().empty()) << "not while editing";
  stage->setRunning(true);
  stage->beginContact(a, b);
  // The same pair in reverse order is the same contact and must not cause a second round of
  // enters.
  stage->beginContact(b, a);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{at("~onHitEnter", a), at("~onHitEnter", b)}));
  stage->update(kFrame);
  stage->update(kFrame);
  // Two frames with two instances in contact make four stay events.
  EXPECT_EQ(takeEvents().size(), 4u);
  stage->separateContact(a, b);
  // The contact is already gone, so a repeated separation adds no exits.
  stage->separateContact(a, b);
  std::vector<std::string> exits = takeEvents();
  EXPECT_EQ(exits, (std::vector<std::string>{at("~onHitExit", a), at("~onHitExit", b)}));
  stage->update(kFrame);
  EXPECT_TRUE(takeEvents().empty());

  // An instance that left hears no exit; the other one still does.
  stage->beginContact(a, b);
  // Drops the enter events, so that the next check sees the exit alone.
  takeEvents();
  a->leave();
  stage->separateContact(a, b);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{at("~onHitExit", b)}));
  b->hitEventsSuppressed = true;
  PEInstance* c = create(cat, 100, 100);
  stage->beginContact(b, c);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{at("~onHitEnter", c)}));
  // Suppression silences b's events but not the bookkeeping.
  EXPECT_EQ(b->contactSet.count(c), 1u) << "recorded without an event";
}

}  // namespace
}  // namespace stagetest
