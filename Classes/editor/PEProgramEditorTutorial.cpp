// The tutorial of the first lessons: which steps are pending, when the next
// hint is offered, and the pieces every hint is made of (the pointing hand's
// approach, its three cycles and the red annotation frame with its balloon).
// The hints themselves are in PEProgramEditorTutorialHints.cpp.
#include <algorithm>
#include <mutex>

#include "blocks/PEBlock.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/EaseIn.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Place.h"
#include "engine/2d/RemoveSelf.h"
#include "engine/2d/Repeat.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "online/PEUser.h"
#include "projects/PEProjectRef.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "ui/PEButton.h"
#include "ui/PEBaseScene.h"
#include "ui/PEDialogBox.h"
#include "utils/PEBalloon.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

// A parked hand stays visible and is only moved far out of the layer, so showing a hint needs a
// position and no visibility switch.
const engine::Vec2 PEProgramEditor::kParkedHand(-1000, -1000);

namespace {

// Above everything of the scene's own.
constexpr int kAnnotationZOrder = 1005;
// Counts only among the children of _hintNode: it keeps the finger drawn over the carried
// character image, which is added with the default order.
constexpr int kHandSpriteZOrder = 1000;
constexpr int kBalloonFontSize = 20;

// The list of open boxes is shared under its mutex; the lock is held until the answer has been
// worked out and ends with the function.
bool anyDialogOpen() {
  std::lock_guard<std::mutex> lock(PEDialogBox::openDialogBoxesMutex);
  return !PEDialogBox::openDialogBoxes.empty();
}

}  // namespace

// Can run again on the same editor: nodes are made only while their pointers are null, and the
// pending steps form a set, so a step inserted twice counts once. Both early returns come before
// any node is made, which is why the other methods test _hintNode and _annotationFrame for null.
void PEProgramEditor::initTutorial(int mode) {
  if (_star > 0) {
    PELog("skip tutorial: star=%d", _star);
    return;
  }
  // Without a project the lesson counts as 0. A user whose getLessonNo() is 3 gets no tutorial in
  // lesson 2, but does in lesson 3; without a user this test skips nothing.
  const int lesson = currentProject != nullptr ? currentProject->lesson : 0;
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  if (user != nullptr && lesson < user->getLessonNo()) {
    PELog("skip tutorial: lesson=%d", lesson);
    return;
  }
  if (_annotationFrame == nullptr && _scene != nullptr) {
    _annotationFrame = createScale9Sprite("frame_thin.png");
    if (_annotationFrame != nullptr) {
      _annotationFrame->setColor(engine::Color3B(255, 0, 0));
      _annotationFrame->setVisible(false);
      // Held by the editor too: it goes with the editor, not with the scene,
      // which may outlive it when another project opens.
      _annotationFrame->retain();
      _scene->addChild(_annotationFrame, kAnnotationZOrder);
    }
  }
  if (_hintNode == nullptr && _rootLayer != nullptr) {
    if (engine::Sprite* finger = createSprite("finger.png")) {
      // The finger alone carries the scale and the node gets the resulting size. With a factor of
      // 2, an image of 100 by 120 gives a node of 50 by 60 whose own scale stays untouched, so
      // things carried on the hand are not shrunk with it.
      finger->setScale(1.0f / AppDelegate::getInstance()->getResourceScaleFactor());
      const engine::Size size(finger->getContentSize().width * finger->getScaleX(),
                              finger->getContentSize().height * finger->getScaleY());
      _hintNode = engine::Node::create();
      _hintNode->setContentSize(size);
      // The fingertip (the image's top centre) is the point the hand shows.
      _hintNode->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
      finger->setPosition(size.width / 2, size.height / 2);
      _hintNode->addChild(finger, kHandSpriteZOrder);
      _hintNode->setPosition(kParkedHand);
      // The hand's actions call the editor: it goes with the editor.
      _hintNode->retain();
      _rootLayer->addChild(_hintNode);
    }
  }
  // Puts the hand one above the highest of its siblings on every call. The hand itself is skipped,
  // since counting its own order would lift it further each time. The flag lets negative orders
  // count: siblings at -5 and -2 give -1, where starting from 0 would give 1.
  if (_hintNode != nullptr && _rootLayer != nullptr) {
    int top = 0;
    bool any = false;
    for (engine::Node* child : _rootLayer->getChildren()) {
      if (child == _hintNode) continue;
      top = any ? std::max(top, child->getLocalZOrder()) : child->getLocalZOrder();
      any = true;
    }
    _hintNode->setLocalZOrder(any ? top + 1 : 1);
  }
  // The order of the tests matters: the button is fetched only once the scene has one, and
  // movies.front() is read only when the list is not empty.
  if (_scene != nullptr && _scene->hasHintButton() && !movies.empty() && _scene->getHintButton()->isVisible() &&
      user != nullptr && !user->hasStartedMovie(movies.front())) {
    pendingTutorialSteps.insert(TUTORIAL_TAP_MOVIE_BUTTON);
  }
  // These steps are walked in ascending order of their values, whatever the order of insertion.
  // The goal of 2 is the number of instances the drag hint waits for.
  if (mode == 1) {
    _tutorialInstanceGoal = 2;
    for (int step : {TUTORIAL_DRAG_CHARACTER, TUTORIAL_DRAG_ENTRY_POINT, TUTORIAL_TAP_START_BUTTON,
                     TUTORIAL_TAP_INSTANCE}) {
      pendingTutorialSteps.insert(step);
    }
  }
  // Taken once the steps are in. Finishing a step shrinks the set but leaves this number alone;
  // clearTutorial sets it back to 0.
  _tutorialStepCount = static_cast<int>(pendingTutorialSteps.size());
}

// Erasing a step that is not pending does nothing, but the hint on screen is stopped in either
// case, whichever step it belongs to.
void PEProgramEditor::onTutorialMission(int step) {
  // The progress would go to the platform's content hook, which this
  // platform does not have.
  pendingTutorialSteps.erase(step);
  stopTutorialAction();
}

// Counts calls upwards. If framesOf(3) were 180, the 181st call would offer a hint and start again
// from 0. During movies or an open dialog the count stands still and resumes where it was.
void PEProgramEditor::advanceHintCountdown() {
  if (_hintNode == nullptr || playingMovies || anyDialogOpen()) return;
  if (++_hintCountdown <= framesOf(3)) return;
  _hintCountdown = 0;
  suggestTutorial();
}

// Offers at most one hint per call. While a tagged hint action still runs on the hand nothing new
// starts, so two hints cannot fight over its position.
void PEProgramEditor::suggestTutorial() {
  if (PEBaseScene::getRunningBaseScene() == nullptr) return;
  if (_hintNode != nullptr && _hintNode->getActionByTag(kHintActionTag) != nullptr) return;
  // A hint may complete or add steps: walk a copy.
  const std::set<int> steps = pendingTutorialSteps;
  // The set yields the lowest step first, and the first hint that answers true ends the walk. A
  // value without a case leaves shown false and is passed over.
  for (int step : steps) {
    bool shown = false;
    switch (step) {
      case TUTORIAL_TAP_MOVIE_BUTTON:
        shown = suggestTutorialTapMovieButton();
        break;
      case TUTORIAL_SWEEP_CHARACTER:
        shown = suggestTutorialSweepCharacter();
        break;
      case TUTORIAL_DRAG_CHARACTER:
        shown = suggestTutorialDragCharacter();
        break;
      case TUTORIAL_DRAG_ENTRY_POINT:
        shown = suggestTutorialDragEntryPoint();
        break;
      case TUTORIAL_TAP_START_BUTTON:
        shown = suggestTutorialTapStartButton();
        break;
      case TUTORIAL_TAP_INSTANCE:
        shown = suggestTutorialTapInstance();
        break;
      case TUTORIAL_TAP_BACK_BUTTON:
        shown = suggestTutorialTapBackButton();
        break;
      default:
        break;
    }
    if (shown) return;
  }
}

// Stopping the action also cuts off the parkHand call at the end of its sequence, so the hand has
// to be parked here. The frame is hidden separately, because its balloon runs on a timer of its
// own that may outlast the hand.
void PEProgramEditor::stopTutorialAction() {
  if (_hintNode != nullptr && _hintNode->getActionByTag(kHintActionTag) != nullptr) {
    _hintNode->stopActionByTag(kHintActionTag);
    parkHand();
  }
  if (_annotationFrame != nullptr) {
    _annotationFrame->setVisible(false);
    if (engine::Node* balloon = _annotationFrame->getChildByTag(kAnnotationBalloonTag)) {
      balloon->stopActionByTag(kAnnotationActionTag);
      balloon->removeFromParent();
    }
  }
}

// Leaves the hand and the frame in place, hidden or parked, so that a later initTutorial can use
// them again.
void PEProgramEditor::clearTutorial(bool notify) {
  // The platform's content hook would hear of the finished lesson here; this
  // platform has none.
  (void)notify;
  stopTutorialAction();
  pendingTutorialSteps.clear();
  _tutorialStepCount = 0;
}

// Gives back the references that initTutorial retained. Setting the pointers to null makes a
// second call harmless and turns the hint methods' null tests into early exits.
void PEProgramEditor::removeTutorialNodes() {
  dropHintBlock();
  if (_hintNode != nullptr) {
    // The hand's callbacks capture the editor, so they must end before the node is let go.
    _hintNode->stopAllActions();
    _hintNode->removeFromParent();
    _hintNode->release();
    _hintNode = nullptr;
  }
  if (_annotationFrame != nullptr) {
    _annotationFrame->removeFromParent();
    _annotationFrame->release();
    _annotationFrame = nullptr;
  }
}

// Common end of a hint, whether it ran out or was stopped. Hiding the drop area matters when a
// sweep hint is stopped between the callback that shows it and the one that hides it.
void PEProgramEditor::parkHand() {
  if (_hintNode == nullptr) return;
  _hintNode->setPosition(kParkedHand);
  if (engine::Node* image = _hintNode->getChildByTag(kHintImageTag)) image->removeFromParent();
  dropHintBlock();
  if (_characterPicker != nullptr) _characterPicker->setDropAreaVisible(false);
}

// Balances the retain made when the entry point hint clones a palette block. The field is cleared
// first, so nothing reached from here on finds a block that is about to go.
void PEProgramEditor::dropHintBlock() {
  if (_hintBlock == nullptr) return;
  PEBlock* block = _hintBlock;
  _hintBlock = nullptr;
  block->removeSpritesRecursive();
  block->release();
}

// Null when the project holds only backdrops and characters hidden from the palette; the hints
// that call it test for that.
PECharacter* PEProgramEditor::firstTutorialCharacter() const {
  for (PECharacter* character : _characters) {
    if (!character->isBackdrop() && !character->invisibleOnPalet) return character;
  }
  return nullptr;
}

// A node's position is given in its parent's space, so the conversion starts from the parent. The
// result is the place of the node's anchor point, which need not be the middle of its box.
engine::Vec2 PEProgramEditor::toRootLayer(engine::Node* node) const {
  if (node == nullptr || node->getParent() == nullptr || _rootLayer == nullptr) return engine::Vec2::ZERO;
  return _rootLayer->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

// Needs a hand: _hintNode is not tested here. Setting the countdown to 0 after each of the three
// cycles makes the next hint wait from the end of the last cycle and not from the start of the
// hint.
void PEProgramEditor::runHintCycles(engine::FiniteTimeAction* cycle) {
  engine::Action* hint = engine::Sequence::create(
      engine::Repeat::create(
          engine::Sequence::create(cycle, engine::CallFunc::create([this] { _hintCountdown = 0; }), nullptr), 3),
      engine::CallFunc::create([this] { parkHand(); }), nullptr);
  // suggestTutorial and stopTutorialAction recognise a running hint by this tag alone.
  hint->setTag(kHintActionTag);
  _hintNode->runAction(hint);
}

// For a target at (300, 400) approached from below, the hand starts at (300, -100), goes to (300,
// 300) and ends at (300, 380), 20 short of the target so that the finger does not cover it.
void PEProgramEditor::approachHint(const engine::Vec2& t, Approach approach) {
  if (_hintNode == nullptr) return;
  float rotation = 0;
  engine::Vec2 start(t.x, -100);
  engine::Vec2 near(t.x, t.y - 100);
  engine::Vec2 touch(t.x, t.y - 20);
  if (approach == Approach::FROM_LEFT) {
    rotation = 90;
    start = engine::Vec2(-100, t.y);
    near = engine::Vec2(t.x - 100, t.y);
    touch = engine::Vec2(t.x - 20, t.y);
  } else if (approach == Approach::FROM_RIGHT) {
    // From the right the hand touches first and then draws back.
    rotation = 270;
    const float width = _rootLayer != nullptr ? _rootLayer->getContentSize().width : 0;
    start = engine::Vec2(width + 100, t.y + 10);
    near = engine::Vec2(t.x + 20, t.y + 10);
    touch = engine::Vec2(t.x + 100, t.y + 10);
  }
  _hintNode->setRotation(rotation);
  _hintNode->setPosition(start);
  // Place brings the hand back to its start in every cycle; without it the second and third would
  // set out from the touch point.
  runHintCycles(engine::Sequence::create(engine::Place::create(start), engine::MoveTo::create(0.5f, near),
                                         engine::EaseIn::create(engine::MoveTo::create(0.5f, touch), 2),
                                         nullptr));
}

// The hand holds one image at a time: if a tagged one is there already it is kept, until parkHand
// removes it. The new image starts hidden and appears when the cycle calls showCarried.
void PEProgramEditor::carryCharacterImage(PECharacter* character) {
  if (_hintNode == nullptr || _hintNode->getChildByTag(kHintImageTag) != nullptr) return;
  if (character->getPoseImages().empty()) return;
  engine::Sprite* image = character->getPoseImages().front()->applyToSprite(nullptr);
  if (image == nullptr) return;
  image->setVisible(false);
  image->setOpacity(200);
  image->setPosition(0, 20);
  image->setTag(kHintImageTag);
  _hintNode->addChild(image);
}

// Serves both kinds of load, the character's image and the cloned block; whichever is absent is
// skipped.
void PEProgramEditor::showCarried(bool shown) {
  if (_hintNode == nullptr) return;
  if (engine::Node* image = _hintNode->getChildByTag(kHintImageTag)) image->setVisible(shown);
  if (_hintBlock != nullptr) _hintBlock->setVisible(shown);
}

// The previous balloon is removed first, so the tag finds one balloon at most and the old fade
// cannot hide the frame of the new hint. A size of zero both ways means the target's own size.
void PEProgramEditor::showAnnotation(engine::Node* target, const std::string& text, const engine::Size& size) {
  if (_annotationFrame == nullptr || target == nullptr || target->getParent() == nullptr) return;
  if (engine::Node* old = _annotationFrame->getChildByTag(kAnnotationBalloonTag)) old->removeFromParent();
  _annotationFrame->setVisible(true);
  const engine::Size& own = target->getContentSize();
  _annotationFrame->setContentSize(size.width == 0 && size.height == 0 ? own : size);
  // The frame is centred where the target's box is, whatever its anchor.
  const engine::Vec2 centre = target->convertToWorldSpace(engine::Vec2(own.width / 2, own.height / 2));
  _annotationFrame->setPosition(_annotationFrame->getParent()->convertToNodeSpace(centre));
  engine::Node* balloon = showBalloon(_annotationFrame, text, kBalloonFontSize, 1.0f);
  if (balloon == nullptr) return;
  balloon->setTag(kAnnotationBalloonTag);
  balloon->setName("speech");
  _annotationFrame->addChild(balloon);
  engine::ui::Scale9Sprite* frame = _annotationFrame;
  // The balloon fades for 0.3 seconds and the 0.5 second pause lets that finish before the frame
  // is hidden. RemoveSelf comes last because it takes away the balloon that runs this sequence.
  // The callbacks capture the two nodes and not the editor.
  engine::Action* fade = engine::Sequence::create(
      engine::DelayTime::create(5.0f), engine::CallFunc::create([balloon] { fadeOutDescendants(balloon, 0.3f); }),
      engine::DelayTime::create(0.5f), engine::CallFunc::create([frame] { frame->setVisible(false); }),
      engine::RemoveSelf::create(true), nullptr);
  fade->setTag(kAnnotationActionTag);
  balloon->runAction(fade);
}
