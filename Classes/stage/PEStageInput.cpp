// The stage's touch, wheel, key and contact handlers: by hand while editing,
// events for the programs while running.
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Touch.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "online/PEUser.h"
#include "script/PEListenerManager.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"
#include "ui/PETouchConsumer.h"
#include "utils/PELog.h"

namespace {

// Compared with the signed-in user's role in mayEditByHand; every role but this one may move or
// scale an instance whose character forbids it.
constexpr int kRoleStudent = 0;

// The character list shows its drop area while an instance is dragged.
void setDropAreaVisible(bool visible) {
  // Does nothing while there is no program editor or it has no character list.
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  if (editor != nullptr && editor->getCharacterPicker() != nullptr) {
    editor->getCharacterPicker()->setDropAreaVisible(visible);
  }
}
// Under this many points on both axes a gesture is a tap, not a drag.
constexpr float kTapSlop = 5.0f;
// The finger must have moved more than this outward for a drop near an edge.
constexpr float kDropMotion = 4.0f;

// Sends a named event with an empty last argument; the stage-wide events pass a null target.
void post(const char* event, PEInstance* target) {
  PEListenerManager::getInstance()->postEvent(event, target, {});
}

// The game pad's direction keys act as the arrow keys.
const std::unordered_map<int, int>& keyTranslation() {
  // Built on the first call and shared afterwards, so a key press costs one lookup.
  static const std::unordered_map<int, int> table = {{159, 26}, {160, 27}, {161, 28}, {162, 29}};
  return table;
}

int translateKey(engine::EventKeyboard::KeyCode code) {
  // Codes missing from the table pass through unchanged: 159 becomes 26, while 40 stays 40. Press
  // and release both go through here, so programs see the same code for both.
  const int value = static_cast<int>(code);
  auto found = keyTranslation().find(value);
  return found == keyTranslation().end() ? value : found->second;
}

// The instance whose sprite carries the shape's body, or null.
PEInstance* instanceOf(const engine::PhysicsShape* shape) {
  // A shape may have no body, and a body no owner; either yields null, which beginContact and
  // separateContact ignore.
  if (!shape || !shape->getBody() || !shape->getBody()->getOwner()) return nullptr;
  auto* instance = static_cast<PEInstance*>(shape->getBody()->getOwner()->getUserData());
  // The user data is a bare pointer, so it is checked against the living instances before anyone
  // uses it.
  return PEInstance::isAlive(instance) ? instance : nullptr;
}

float length(const engine::Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// Hooks the stage's handlers to the dispatcher. Each listener is bound to this node in the scene
// graph and is also kept in _listeners.
void PEStage::addListeners() {
  engine::EventDispatcher* dispatcher = getEventDispatcher();
  auto* touches = engine::EventListenerTouchAllAtOnce::create();
  touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
    onTouchesBegan(t, e);
  };
  touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
    onTouchesMoved(t, e);
  };
  touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
    onTouchesEnded(t, e);
  };
  // A cancelled touch ends the gesture in the same way as a lifted finger, so the retained
  // instance is released in both cases.
  touches->onTouchesCancelled = touches->onTouchesEnded;
  auto* mouse = engine::EventListenerMouse::create();
  mouse->onMouseScroll = [this](engine::EventMouse* e) { onMouseScroll(e); };
  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
    onKeyPressed(code, e);
  };
  keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
    onKeyReleased(code, e);
  };
  auto* contacts = engine::EventListenerPhysicsContact::create();
  contacts->onContactBegin = [this](engine::PhysicsContact& contact) { return onContactBegin(contact); };
  contacts->onContactSeparate = [this](engine::PhysicsContact& contact) { onContactSeparate(contact); };
  for (engine::EventListener* listener :
       std::initializer_list<engine::EventListener*>{touches, mouse, keys, contacts}) {
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    _listeners.push_back(listener);
  }
}

bool PEStage::isLayoutMode() {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  // Only the value 1 counts as layout mode; without an editor the answer is false, and so it is
  // for the lock.
  return editor && editor->layoutMode == 1;
}

bool PEStage::isLocked() {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  return editor && editor->lock;
}

bool PEStage::mayEditByHand(const PEInstance* instance) {
  const PECharacter* character = instance->getCharacter();
  // Without a character, or without its noManualMove flag, anyone may edit, and the user is not
  // looked up at all.
  if (!character || !character->noManualMove) return true;
  return AppDelegate::getInstance()->getCurrentUser()->getRole() != kRoleStudent;
}

PEInstance* PEStage::hitTest(const engine::Vec2& point) const {
  PEInstance* hit = nullptr;
  for (PEInstance* instance : _instances) {
    // The highest z wins. With equal z the later entry of _instances wins, because the comparison
    // is >= and not >.
    if (instance->containsPoint(point) && (!hit || instance->getZ() >= hit->getZ())) hit = instance;
  }
  return hit;
}

// Decides whether lifting a finger at point removes the instance. Beyond the stage it always does;
// within kDropEdge of a border it does so only if the finger was still moving. Previous is the
// location stored by the last move event. Near an edge, a step of 3 points on both axes keeps the
// instance, while 5 points on one axis removes it.
bool PEStage::isDroppedOutside(const engine::Vec2& point, const engine::Vec2& previous) const {
  const engine::Size& size = getContentSize();
  if (point.x < 0 || point.x > size.width || point.y < 0 || point.y > size.height) return true;
  const bool nearEdge = point.x < kDropEdge || point.x > size.width - kDropEdge || point.y < kDropEdge ||
                        point.y > size.height - kDropEdge;
  const bool moving =
      std::abs(point.x - previous.x) > kDropMotion || std::abs(point.y - previous.y) > kDropMotion;
  return nearEdge && moving;
}

void PEStage::raiseIfBehind(PEInstance* instance) {
  // Already in front only when no other instance reaches its z: a tie must
  // still raise it, or the other one would keep drawing over it.
  bool inFront = true;
  for (PEInstance* other : _instances) {
    if (other != instance && other->getZ() >= instance->getZ()) inFront = false;
  }
  if (inFront) return;
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  // The editor's top z grows by one with each raise, so the instance takes a z above the previous
  // top. Without an editor the order stays as it is.
  if (editor) instance->setZ(editor->setTopZOrder(editor->getTopZOrder() + 1));
}

// Starts a gesture or adds a finger to it. _touchState is 0 with no instance held, 1 with one
// finger holding an instance and 2 during a pinch. onTouchesMoved acts on this state, and
// onTouchesEnded counts it back down to 0.
void PEStage::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
  if (isTouchConsumedByOther(this)) return;
  if (!_running && isLayoutMode()) return;
  std::vector<engine::Vec2> points;
  const engine::Size& size = getContentSize();
  for (engine::Touch* touch : touches) {
    engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    // One finger outside the stage rejects the whole batch, before the touch is claimed. It also
    // keeps points[i] matched to touches[i], which the loops below rely on.
    if (p.x < 0 || p.x > size.width || p.y < 0 || p.y > size.height) return;
    points.push_back(p);
  }
  if (points.empty()) return;
  setTouchConsumer(this);
  if (touches.size() > 2 || _touchState == 2) return;

  if (_touchState == 0) {
    for (size_t i = 0; i < touches.size(); ++i) {
      PEInstance* hit = hitTest(points[i]);
      if (!hit) continue;
      // The first finger that lands on an instance owns the gesture; fingers on empty stage are
      // skipped.
      _touchedInstance = hit;
      _firstTouchId = touches[i]->getId();
      _touchStartLocation = _firstTouchLocation = points[i];
      _touchState = 1;
      // Decided once per gesture; moves, the snap and the removal reuse the answer.
      _movable = mayEditByHand(hit);
      // Keeps the instance alive until endGesture releases it, even if it leaves the stage in the
      // middle of the gesture.
      hit->retain();
      if (!_running && _movable && !isLocked()) raiseIfBehind(hit);
      break;
    }
  }

  if (_running) {
    lastTouchLocation = points[0];
    if (_touchedInstance) {
      post("~onTapEnter", _touchedInstance);
      if (PEProgramEditor* editor = PEProgramEditor::getInstance())
        editor->onTutorialMission(PEProgramEditor::TUTORIAL_TAP_INSTANCE);
    } else {
      post("~onTapStage", nullptr);
    }
    post("~onTapSomewhere", nullptr);
    return;
  }

  // Only editing gets here. A second finger may land anywhere on the stage, since the instance is
  // already chosen, and it may come in the same batch as the first.
  if (_touchState != 1) return;
  for (size_t i = 0; i < touches.size(); ++i) {
    if (touches[i]->getId() == _firstTouchId) continue;
    _secondTouchId = touches[i]->getId();
    // The pinch is measured from where the first finger is now, not from where it first touched,
    // so an earlier drag does not distort the ratio.
    _pinchStartFirst = _firstTouchLocation;
    _secondTouchLocation = _pinchStartSecond = points[i];
    _pinchStartScale = engine::Vec2(_touchedInstance->getScaleX(), _touchedInstance->getScaleY());
    _touchState = 2;
    break;
  }
}

// Drags or pinches the held instance while editing. lastTouchLocation is refreshed before the
// other checks, so it follows the finger even when nothing may be moved.
void PEStage::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
  if (!_running && isLayoutMode()) return;
  if (touches.empty()) return;
  lastTouchLocation = convertToNodeSpace(touches[0]->getLocation());
  if (_touchState == 0 || !_touchedInstance || _running || !_movable || isLocked()) return;

  // An event may carry only the fingers that moved; one that is not in it keeps its last location.
  engine::Vec2 cur1 = _firstTouchLocation;
  engine::Vec2 cur2 = _secondTouchLocation;
  for (engine::Touch* touch : touches) {
    if (touch->getId() == _firstTouchId) cur1 = convertToNodeSpace(touch->getLocation());
    if (touch->getId() == _secondTouchId) cur2 = convertToNodeSpace(touch->getLocation());
  }
  // Moves by the step since the last event, so the instance keeps its offset from the finger.
  // After a pinch, _pinched stops the remaining finger from dragging it.
  if (_touchState == 1 && !_pinched) {
    const engine::Vec2 delta = cur1 - _firstTouchLocation;
    _touchedInstance->setPosition(_touchedInstance->getX() + delta.x, _touchedInstance->getY() + delta.y);
    setDropAreaVisible(true);
  }
  if (_touchState == 2) pinchScale(cur1, cur2);
  _firstTouchLocation = cur1;
  _secondTouchLocation = cur2;
}

// Scales from the values saved when the pinch began, not from the current scale, so repeated
// events do not add up. manualScale selects the axes: 0 none, 1 both, 2 horizontal, 3 vertical.
void PEStage::pinchScale(const engine::Vec2& cur1, const engine::Vec2& cur2) {
  const int32_t mode = _touchedInstance->getCharacter() ? _touchedInstance->getCharacter()->manualScale : 0;
  if (mode == 0) return;
  const double ratio =
      static_cast<double>(length(cur1 - cur2)) / length(_pinchStartFirst - _pinchStartSecond);
  // A dead zone of 20 % keeps a two-finger move from changing the size.
  double factor = 1.0;
  if (ratio > 1.2) {
    // Taking off the dead zone makes the size start from 1.0 without a jump. Fingers going from
    // 100 to 150 points apart give 1.5, hence a factor of 1.3; going to 60 gives 0.6, hence 0.8.
    factor = ratio - 0.2;
  } else if (ratio < 0.8) {
    factor = ratio + 0.2;
  }
  const bool vertical = mode == 3;
  const float start = vertical ? _pinchStartScale.y : _pinchStartScale.x;
  const float extent = vertical ? _touchedInstance->getHeight() : _touchedInstance->getWidth();
  const float stageExtent = vertical ? getContentSize().height : getContentSize().width;
  float s = start * static_cast<float>(factor);
  // The shown size stays between 10 points and one and a half times the stage.
  const float b1 = 10.0f / extent;
  // With an extent of 100 on a stage extent of 480, the scale stays between 0.1 and 7.2.
  const float b2 = 1.5f * stageExtent / extent;
  // Sorting the two bounds first keeps the clamp valid when b2 is smaller than b1.
  s = std::max(std::min(b1, b2), std::min(std::max(b1, b2), s));
  switch (mode) {
    case 1:
      _touchedInstance->setScale(s, s);
      break;
    case 2:
      _touchedInstance->setScaleX(s);
      break;
    case 3:
      _touchedInstance->setScaleY(s);
      break;
    default:
      break;
  }
}

// Puts the instance at the centre of its grid cell. The grid must not be zero, as it is a divisor;
// onTouchesEnded checks this before calling.
void PEStage::snapToGrid(PEInstance* instance, int32_t grid) {
  // Floored, with a remainder that is never negative: a coordinate below zero
  // lands in the centre of its own cell, not of the next one.
  auto snap = [grid](float v) {
    const int64_t t = static_cast<int64_t>(std::floor(v));
    int64_t r = t % grid;
    if (r < 0) r += std::abs(grid);
    // With a grid of 40, 65 has remainder 25 and becomes 60; -5 has remainder -5, raised to 35,
    // and becomes -20.
    return static_cast<float>(t - r + grid / 2);
  };
  instance->setPosition(snap(instance->getX()), snap(instance->getY()));
}

// Ends a gesture or takes one finger off it. The order matters: first the snap, then the end of a
// pinch, then removal, and last the tap or drag event. A pinch or a removal returns early, so
// neither is followed by a tap or drag event.
void PEStage::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
  int32_t state = _touchState;
  // No instance was held, so this closes the ~onTapStage and ~onTapSomewhere posted when the touch
  // began.
  if (_running && state == 0) {
    post("~onTapStageExit", nullptr);
    post("~onTapSomewhereExit", nullptr);
    return;
  }
  if (!_running && (isLayoutMode() || state == 0)) return;
  if (!_touchedInstance) {
    endGesture();
    return;
  }
  setDropAreaVisible(false);
  bool firstEnded = false;
  bool secondEnded = false;
  for (engine::Touch* touch : touches) {
    if (touch->getId() == _firstTouchId) firstEnded = true;
    if (touch->getId() == _secondTouchId) secondEnded = true;
  }
  PECharacter* character = _touchedInstance->getCharacter();
  // An instance without a character is logged with id 0 and an empty name.
  const int32_t id = character ? character->getId() : 0;
  const char* name = character ? character->getName().c_str() : "";
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  // A locked project keeps every instance where it is: no snap, no removal.
  const bool editable = !_running && !isLocked();

  if (!_running && state == 1) {
    // Snapping moves the instance, which only those who may move it can do.
    if (editable && _movable && editor && editor->gridSize != 0)
      snapToGrid(_touchedInstance, editor->gridSize);
    PELog("move_instance=%d(%s)(%.0f,%.0f)", id, name, _touchedInstance->getX(), _touchedInstance->getY());
  }
  if (state == 2) PELog("scale_instance=%d(%s)(%.2f)", id, name, _touchedInstance->getScaleX());

  if (!_running && (state == 2 || _pinched)) {
    // Stays set until endGesture, so the finger left after a pinch neither drags the instance nor
    // counts as a tap.
    _pinched = true;
    if (firstEnded) {
      --state;
      _firstTouchId = -1;
    }
    if (secondEnded) {
      --state;
      _secondTouchId = -1;
    }
    // The finger left on the screen takes the first finger's place. If the first of two lifts, the
    // state goes from 2 to 1 and the second becomes the first; when that one lifts, the state
    // reaches 0 and the gesture ends.
    if (!secondEnded && _secondTouchId != -1 && _firstTouchId == -1) {
      _firstTouchId = _secondTouchId;
      _secondTouchId = -1;
      _firstTouchLocation = _secondTouchLocation;
    }
    _touchState = std::max(state, 0);
    if (_touchState == 0) endGesture();
    return;
  }

  if (editable && _movable) {
    for (engine::Touch* touch : touches) {
      // The finger's location decides, not the instance's, so the snap above has no effect on this
      // test.
      if (!isDroppedOutside(convertToNodeSpace(touch->getLocation()), _firstTouchLocation)) continue;
      if (editor) editor->onTutorialMission(PEProgramEditor::TUTORIAL_SWEEP_CHARACTER);
      PELog("remove_instance=%d(%s)", id, name);
      // The instance is still held by the gesture's own retain, which endGesture gives back just
      // below.
      _touchedInstance->leave();
      PEAudio::playEffect("se/cancel.m4a", false, -1.0f);
      endGesture();
      return;
    }
  }

  const engine::Vec2 moved = _touchStartLocation - _firstTouchLocation;
  // Both axes must stay under the slop: an offset of (4, 4) is a tap, (6, 0) is a drag.
  const bool tap = std::abs(moved.x) < kTapSlop && std::abs(moved.y) < kTapSlop;
  if (tap && !touches.empty()) lastTouchLocation = convertToNodeSpace(touches[0]->getLocation());
  const char* event = tap ? "~onTap" : "~onDrag";
  if (_running) {
    post(event, _touchedInstance);
    if (tap) post("~onTapSomewhereExit", nullptr);
  } else if (editor) {
    // While editing, the instance's own listeners for the event are started through the editor
    // instead of being posted.
    editor->startInstanceListeners(_touchedInstance, event);
  }
  endGesture();
}

// Returns to the idle state and gives back the retain taken in onTouchesBegan. The pointer is
// cleared so that a second call cannot release it again.
void PEStage::endGesture() {
  _touchState = 0;
  _firstTouchId = -1;
  _secondTouchId = -1;
  _pinched = false;
  if (_touchedInstance) _touchedInstance->release();
  _touchedInstance = nullptr;
}

void PEStage::onMouseScroll(engine::EventMouse* event) {
  if (_running || !event || isLayoutMode()) return;
  if (event->getType() != engine::Event::Type::MOUSE) return;
  // Scaling by hand is an edit, which a locked project refuses.
  if (isLocked()) return;
  // An instance held by a touch comes before whatever lies under the cursor.
  PEInstance* target = _touchedInstance;
  // The cursor position is already in the engine's upward coordinates; the
  // converted location would turn it upside down and miss the character.
  if (!target) target = hitTest(convertToNodeSpace(event->getLocationInView()));
  if (!target || !target->getCharacter()) return;
  if (target->getCharacter()->manualScale == 0 || !mayEditByHand(target)) return;
  // Each unit of scroll changes the scale by half: from 1.0, one unit up gives 1.5. Both axes get
  // the value worked out from the horizontal scale.
  const double s = static_cast<double>(target->getScaleX()) + static_cast<double>(event->getScrollY()) * 0.5;
  target->setScale(static_cast<float>(s), static_cast<float>(s));
}

void PEStage::onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event) {
  if (!_running) return;
  // The event stops here only when the listener manager returns true for the key; otherwise other
  // listeners can still receive it.
  if (PEListenerManager::getInstance()->postKeyPressed(translateKey(code), nullptr) && event)
    event->stopPropagation();
}

void PEStage::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
  if (!_running) return;
  if (PEListenerManager::getInstance()->postKeyReleased(translateKey(code), nullptr) && event)
    event->stopPropagation();
}

bool PEStage::onContactBegin(engine::PhysicsContact& contact) {
  beginContact(instanceOf(contact.getShapeA()), instanceOf(contact.getShapeB()));
  // Instances pass through each other: the world only reports the overlap.
  return false;
}

void PEStage::onContactSeparate(engine::PhysicsContact& contact) {
  separateContact(instanceOf(contact.getShapeA()), instanceOf(contact.getShapeB()));
}

// Records the overlap in both instances' contactSet and posts ~onHitEnter to those that listen.
// Bodies without a living instance arrive as null and are dropped.
void PEStage::beginContact(PEInstance* a, PEInstance* b) {
  if (!_running || !a || !b || a == b) return;
  auto hears = [](PEInstance* instance) {
    return !instance->hitEventsSuppressed && instance->getCharacter() &&
           instance->getCharacter()->getHitEnterListenerCount() > 0;
  };
  // The insert comes first, so the contact is recorded even when nobody listens. It succeeds only
  // for a new partner, so further contacts between the same pair post nothing.
  if (a->contactSet.insert(b).second && hears(a)) post("~onHitEnter", a);
  if (!b->contactSet.insert(a).second) return;
  if (hears(b)) post("~onHitEnter", b);
}

void PEStage::separateContact(PEInstance* a, PEInstance* b) {
  if (!_running || !a || !b || a == b) return;
  // One contact may end while the two still overlap elsewhere; the pair counts as parted only when
  // they no longer touch. If either has left the stage, this test is skipped.
  if (!a->hasLeft() && !b->hasLeft() && a->isTouching(b)) return;
  auto part = [](PEInstance* from, PEInstance* other) {
    // An instance that has left hears nothing, though its partner still can. Erasing nothing means
    // no contact was on record, so no exit is posted without an earlier entry.
    if (from->hasLeft() || from->contactSet.erase(other) == 0) return;
    if (from->getCharacter() && from->getCharacter()->getHitExitListenerCount() > 0) post("~onHitExit", from);
  };
  part(a, b);
  part(b, a);
}
