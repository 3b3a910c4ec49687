// Each hint of the tutorial: where the hand goes for a step and what the
// annotation says. A hint answers true when it showed something or when the
// walk over the pending steps must wait here, false to let the walk go on.
#include <algorithm>
#include <cstdint>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"

namespace {

// The first program of the character a child sees that is a listener: the
// one made first.
PEBlock* firstListenerProgram(PECharacter* character) {
  // The smallest id wins whatever the order of the container: among listeners with ids 7, 3 and 5
  // it is 3. Programs with a hide level other than 0 are passed over, and null means that none is
  // left.
  PEBlock* first = nullptr;
  for (PEBlock* program : character->getPrograms()) {
    if (program->getHideLevel() != 0 || !program->is(PEBlockKind::LISTENER)) continue;
    if (first == nullptr || program->getId() < first->getId()) first = program;
  }
  return first;
}

// The definitions the child made, as the palette's offset counts them.
int countOwnDefinitions(PECharacter* character) {
  const std::set<PEBlock*>& definitions = character->getDefinitions();
  return static_cast<int>(
      std::count_if(definitions.begin(), definitions.end(), [](const PEBlock* d) { return !d->isBuiltIn(); }));
}

// Null for a character without instances, since begin() of an empty container must not be read.
PEInstance* firstInstance(PECharacter* character) {
  return character->getInstances().empty() ? nullptr : *character->getInstances().begin();
}

}  // namespace

// A button can be visible and still be parked out of sight, so both are tested before the hand is
// sent to it.
bool PEProgramEditor::suggestTutorialTapMovieButton() {
  if (_scene == nullptr || !_scene->hasHintButton()) return false;
  PEButton* button = _scene->getHintButton();
  if (!button->isVisible() || button->getPositionY() == PEBaseScene::kParkedY) return false;
  approachHint(toRootLayer(button), Approach::FROM_BELOW);
  showAnnotation(button, tr("Tap here to show hints!"), engine::Size::ZERO);
  return true;
}

// With a goal of 2, a character with one instance gets the hint, and at two it answers false so
// that the walk goes on. While programs run, the stop button is pointed out instead.
bool PEProgramEditor::suggestTutorialDragCharacter() {
  PECharacter* character = firstTutorialCharacter();
  if (character == nullptr || _hintNode == nullptr || _characterPicker == nullptr || _rootLayer == nullptr) {
    return false;
  }
  if (static_cast<int>(character->getInstances().size()) >= _tutorialInstanceGoal) return false;
  if (runMode != RUN_STOPPED) return suggestTutorialTapStopButton();
  carryCharacterImage(character);
  const engine::Vec2 entry = _rootLayer->convertToNodeSpace(_characterPicker->getCharacterWorldPosition(character));
  // The hand takes hold 20 below the character's place in the picker, and the drag ends in the
  // middle of the root layer.
  const engine::Vec2 t(entry.x, entry.y - 20);
  const engine::Rect box = _rootLayer->getBoundingBox();
  const engine::Vec2 centre(box.size.width / 2, box.size.height / 2);
  _hintNode->setRotation(0);
  _hintNode->setPosition(t);
  // In the first cycle the opening move goes nowhere, as the hand is already at t; in the later
  // ones it brings the empty hand back from the centre. The image shows only between the two
  // callbacks.
  runHintCycles(engine::Sequence::create(
      engine::MoveTo::create(0.2f, t), engine::DelayTime::create(0.2f),
      engine::CallFunc::create([this] { showCarried(true); }), engine::MoveTo::create(0.8f, centre),
      engine::CallFunc::create([this] { showCarried(false); }), nullptr));
  return true;
}

// Needs an instance that has a sprite, since the drag starts there, 20 to its left, and runs at
// the same height to the right edge of the layer.
bool PEProgramEditor::suggestTutorialSweepCharacter() {
  PECharacter* character = firstTutorialCharacter();
  if (character == nullptr || _hintNode == nullptr || _rootLayer == nullptr) return false;
  PEInstance* instance = firstInstance(character);
  if (instance == nullptr || instance->getSprite() == nullptr) return false;
  if (runMode != RUN_STOPPED) return suggestTutorialTapStopButton();
  carryCharacterImage(character);
  const engine::Vec2 at = toRootLayer(instance->getSprite());
  const engine::Vec2 from(at.x - 20, at.y);
  const engine::Vec2 edge(_rootLayer->getContentSize().width, at.y);
  _hintNode->setRotation(0);
  _hintNode->setPosition(from);
  // The drop area is shown only while the image is carried, and again in each cycle. If the hint
  // is stopped in between, parkHand hides the area.
  runHintCycles(engine::Sequence::create(engine::MoveTo::create(0.2f, from), engine::DelayTime::create(0.2f),
                                         engine::CallFunc::create([this] {
                                           showCarried(true);
                                           if (_characterPicker) _characterPicker->setDropAreaVisible(true);
                                         }),
                                         engine::MoveTo::create(0.8f, edge), engine::CallFunc::create([this] {
                                           showCarried(false);
                                           if (_characterPicker) _characterPicker->setDropAreaVisible(false);
                                         }),
                                         nullptr));
  return true;
}

// Falls back on other hints until dragging makes sense: the editor must be open on a character and
// programs must be stopped. A character with more than one step counts as done and lets the walk
// go on.
bool PEProgramEditor::suggestTutorialDragEntryPoint() {
  PECharacter* character = getCurrentCharacter();
  if (character == nullptr) return suggestTutorialOpenEditor();
  if (character->countSteps(0) > 1) return false;
  if (runMode != RUN_STOPPED) return suggestTutorialTapStopButton();
  if (getEditingState() != 1) return suggestTutorialOpenEditor();
  if (_blockPicker == nullptr || _scriptsCanvas == nullptr || _hintNode == nullptr || _rootLayer == nullptr) {
    return false;
  }
  const int listeners = character->countListeners(0);
  PEBlock* chosen = nullptr;
  const std::vector<PEBlock*>& palette = _blockPicker->getShownList();
  if (listeners == 0) {
    const auto found = std::find_if(palette.begin(), palette.end(), [](const PEBlock* b) { return b->getCategory() == 1; });
    if (found != palette.end()) chosen = *found;
  } else {
    // Picks which block outside category 1 to offer. One step and four own definitions give 1 + 4
    // / 2 = 3, the third such block; three definitions halve to 1 and give the second. The lower
    // bound covers a character with no steps and fewer than two definitions.
    const int n = std::max(1, character->countSteps(0) + countOwnDefinitions(character) / 2);
    int seen = 0;
    for (PEBlock* block : palette) {
      if (block->getCategory() == 1) continue;
      if (++seen == n) {
        chosen = block;
        break;
      }
    }
  }
  // Reached with null when the palette shows too few blocks. A block without a sprite parent has
  // no place on screen to point at.
  if (chosen == nullptr || chosen->getSpriteParent() == nullptr) return false;
  const engine::Vec2 p =
      _rootLayer->convertToNodeSpace(chosen->getSpriteParent()->convertToWorldSpace(engine::Vec2(chosen->getX(), chosen->getY())));
  // With p at (100, 500) the hand grips at (150, 480) and carries to (450, 480). These targets
  // hold only while the character has no visible listener program; otherwise the end of that
  // program replaces them below.
  const engine::Vec2 a = p + engine::Vec2(50, -20);
  engine::Vec2 b = p + engine::Vec2(350, -50);
  engine::Vec2 c = p + engine::Vec2(350, -20);
  if (PEBlock* program = firstListenerProgram(character)) {
    engine::Node* inner = _scriptsCanvas->innerNode;
    const engine::Vec2 top(program->getX(), program->getY());
    // Place of the program in the canvas's view: with the inner node at (-50, 20) and a scale of
    // 0.5, a program at (300, 400) shows at (100, 220).
    const engine::Vec2 shown = inner->getPosition() + top * inner->getScale();
    const engine::Size& view = _scriptsCanvas->getContentSize();
    if (shown.x < 0 || shown.y < 0 || shown.x > view.width || shown.y > view.height) {
      // The program is out of sight: bring it in, and point a second later.
      _scriptsCanvas->scrollTo(engine::Vec2(100, view.height - 100), top, 0.5f);
      // Starts the wait part of the way instead of from 0. Answering true keeps the later steps
      // from showing a hint while the canvas scrolls.
      _hintCountdown = framesOf(2);
      return true;
    }
    PEBlock* last = program->getLastInChain();
    engine::Node* parent = last->getSpriteParent() != nullptr ? last->getSpriteParent() : inner;
    const engine::Vec2 q =
        _rootLayer->convertToNodeSpace(parent->convertToWorldSpace(engine::Vec2(last->getX(), last->getY())));
    // With the last block at (400, 300) the hand first goes to (450, 220) and then rises to (450,
    // 250), bringing the new block up to the chain from below.
    b = q + engine::Vec2(50, -80);
    c = engine::Vec2(q.x + 50, q.y - 50);
  }
  // A block still on the hand must be dropped by dropHintBlock first; overwriting the pointer
  // would lose the reference it holds.
  if (_hintBlock != nullptr) return false;
  // The hand carries a clone, so the palette keeps its own block. The retain lasts until
  // dropHintBlock, and the clone stays hidden until the cycle shows it.
  _hintBlock = chosen->cloneChain();
  _hintBlock->retain();
  _hintBlock->addToLayer(_hintNode, true);
  _hintBlock->setPosition(engine::Vec2(-50, 50));
  _hintBlock->layout(0);
  _hintBlock->setVisible(false);
  _hintBlock->setOpacity(200);
  _hintNode->setRotation(0);
  _hintNode->setPosition(a);
  // With a listener present the carry has two legs, down to b and up to c. For the first listener
  // there is nothing to attach to, and one move is enough.
  engine::FiniteTimeAction* carry =
      listeners > 0 ? static_cast<engine::FiniteTimeAction*>(
                          engine::Sequence::create(engine::MoveTo::create(0.8f, b), engine::MoveTo::create(0.4f, c), nullptr))
                    : engine::MoveTo::create(0.8f, c);
  runHintCycles(engine::Sequence::create(engine::MoveTo::create(0.2f, a), engine::DelayTime::create(0.2f),
                                         engine::CallFunc::create([this] { showCarried(true); }), carry,
                                         engine::CallFunc::create([this] { showCarried(false); }), nullptr));
  return true;
}

// Stands in for the entry point hint while no program can be edited. It answers false once the
// editing state is 1, so it does not ask for an editor that is open.
bool PEProgramEditor::suggestTutorialOpenEditor() {
  if (getEditingState() == 1) return false;
  PECharacter* character = firstTutorialCharacter();
  if (character == nullptr || _characterPicker == nullptr || _rootLayer == nullptr) return false;
  approachHint(_rootLayer->convertToNodeSpace(_characterPicker->getCharacterWorldPosition(character)),
               Approach::FROM_BELOW);
  // The frame is given a fixed 80 by 80, so it does not depend on the size of the character's
  // node; it is still centred on that node.
  showAnnotation(_characterPicker->getCharacterNode(character), tr("Tap here to make a program!"),
                 engine::Size(80, 80));
  return true;
}

// Answers false while programs run, which lets the walk go on to the steps that need them running.
bool PEProgramEditor::suggestTutorialTapStartButton() {
  if (runMode != RUN_STOPPED || _scene == nullptr) return false;
  PEButton* play = _scene->getPlayButton();
  approachHint(toRootLayer(play), Approach::FROM_LEFT);
  showAnnotation(play, tr("Tap here to start programs!"), engine::Size::ZERO);
  return true;
}

// Leads back through what the tap depends on: too few instances give the drag hint, stopped
// programs give the start hint, and only then does the hand point at an instance.
bool PEProgramEditor::suggestTutorialTapInstance() {
  PECharacter* character = firstTutorialCharacter();
  if (character == nullptr) return false;
  if (static_cast<int>(character->getInstances().size()) < _tutorialInstanceGoal) {
    return suggestTutorialDragCharacter();
  }
  if (runMode == RUN_STOPPED) return suggestTutorialTapStartButton();
  PEInstance* instance = firstInstance(character);
  // Answers true without showing anything, so the later steps wait until the instance has a
  // sprite.
  if (instance == nullptr || instance->getSprite() == nullptr) return true;
  approachHint(toRootLayer(instance->getSprite()), Approach::FROM_LEFT);
  return true;
}

// Until the star is given this step holds the walk without a hint, so no step with a higher value
// is offered in the meantime.
bool PEProgramEditor::suggestTutorialTapBackButton() {
  // The way back is shown once the star was given and its dialog has gone.
  if (_star == 0 || getStarDialog() != nullptr) return true;
  if (runMode != RUN_STOPPED) return suggestTutorialTapStopButton();
  if (_scene == nullptr) return false;
  PEButton* back = _scene->getBackButton();
  approachHint(toRootLayer(back), Approach::FROM_RIGHT);
  showAnnotation(back, tr("Tap here to go back!"), engine::Size::ZERO);
  return true;
}

// Not a pending step of its own: the hints that need stopped programs return its answer in place
// of theirs.
bool PEProgramEditor::suggestTutorialTapStopButton() {
  if (runMode == RUN_STOPPED || _scene == nullptr) return false;
  PEButton* stop = _scene->getStopButton();
  approachHint(toRootLayer(stop), Approach::FROM_LEFT);
  showAnnotation(stop, tr("Tap here to stop programs!"), engine::Size::ZERO);
  return true;
}
