/*
 * Manages the life of the instances on a stage: creation under a limit, entering, leaving, the
 * copy taken for a play, locks and the search for the nearest one. Two tables shared by all
 * instances track them. The serial number table holds an instance from construction to
 * destruction, the live set only from entering to leaving. A copy made for a play thus has a
 * number but is not live until it enters the stage. Leaving does not free an instance; it goes
 * when its last reference does.
 */
#include "stage/PEInstance.h"

#include <limits>

#include "editor/PEProgramEditor.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "script/PEVariable.h"
#include "sound/PESynthesizer.h"
#include "stage/PECharacter.h"
#include "stage/PEPenLayer.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "ui/PEKeyboard.h"

namespace {

// Created on first use and never deleted, so an instance destroyed while the program shuts down
// can still take itself out of the table.
std::set<PEInstance*>& liveInstances() {
  static auto* set = new std::set<PEInstance*>();
  return *set;
}

std::map<uint64_t, PEInstance*>& instancesBySerialNumber() {
  static auto* map = new std::map<uint64_t, PEInstance*>();
  return *map;
}

// Raised before use, so the first instance gets 1 and 0 never names one. Copies get a number of
// their own.
uint64_t lastSerialNumber = 0;

// Outline and pen nodes are drawn 1 point wide.
constexpr float kOutlineLineWidth = 1.0f;

}  // namespace

// ---- Creation -------------------------------------------------------------------------

PEInstance* PEInstance::create(PECharacter* character, PEStage* stage, int z) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  // A negative setting is raised to 0 before the cast, since -1 as size_t would be a huge limit.
  // The backdrop's instance is in the live set and counts too: with a limit of 2 and two live, the
  // next call returns null.
  const size_t cap = static_cast<size_t>(std::max(0, editor ? editor->maxInstances : kDefaultMaxInstances));
  if (liveInstances().size() >= cap) {
    // The alert opens after the current interpreter pass; by then the character
    // may be gone, so it is looked up again by its id.
    if (character) {
      const int32_t id = character->getId();
      engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([id] {
        PEProgramEditor* current = PEProgramEditor::getInstance();
        PECharacter* found = PECharacter::getCharacterById(id);
        if (current && found) current->onMaxInstances(found);
      });
    }
    return nullptr;
  }
  auto* instance = new PEInstance(character, stage);
  // Only a positive z is taken over; enterStage gives an instance whose z is 0 or less the next
  // place on top, if there is an editor.
  if (z > 0) instance->_z = z;
  instance->enterStage();
  instance->autorelease();
  return instance;
}

PEInstance::PEInstance(PECharacter* character, PEStage* stage)
    : instrument(PESynthesizer::getDefaultInstrument()),
      _character(character),
      _stage(stage),
      _serialNumber(++lastSerialNumber) {
  if (_character) {
    tag = _character->tag;
    manualPose = _character->manualPose;
    const std::vector<PEPoseImage*>& poses = _character->getPoseImages();
    // A pose of quality 2 starts at scale 0.5, so an image with more pixels does not appear
    // larger. Quality 0 is passed over to avoid dividing by it.
    if (!poses.empty() && poses[0]->quality != 0) {
      _scaleX = 1.0f / poses[0]->quality;
      _scaleY = _scaleX;
    }
  }
  instancesBySerialNumber()[_serialNumber] = this;
}

// Copies the values a play can change. The sprite, pen node, lock, waiters and earlier play copy
// are not listed and so start out at their defaults, and the base object gets its own reference
// count. A new member that has to survive the copy must be added to this list.
PEInstance::PEInstance(const PEInstance& source)
    : PEObject(),
      PEKeyboardDelegate(),
      tag(source.tag),
      speed(source.speed),
      manualPose(source.manualPose),
      fontSize(source.fontSize),
      stealth(source.stealth),
      penSize(source.penSize),
      penColor(source.penColor),
      penShift(source.penShift),
      penFontSize(source.penFontSize),
      penAlignment(source.penAlignment),
      penAnchorPoint(source.penAnchorPoint),
      penAlpha(source.penAlpha),
      labelText(source.labelText),
      labelFontSize(source.labelFontSize),
      labelColor(source.labelColor),
      bgmVolume(source.bgmVolume),
      soundVolume(source.soundVolume),
      instrument(PESynthesizer::getDefaultInstrument()),
      _x(source._x),
      _y(source._y),
      _z(source._z),
      _width(source._width),
      _height(source._height),
      _scaleX(source._scaleX),
      _scaleY(source._scaleY),
      _angle(source._angle),
      _rotation(source._rotation),
      _alpha(source._alpha),
      _poseFrameCounter(source._poseFrameCounter),
      _nextPoseFrame(source._nextPoseFrame),
      _bounds(source._bounds),
      _poseIndex(source._poseIndex),
      _character(source._character),
      _stage(source._stage),
      _serialNumber(++lastSerialNumber) {
  instancesBySerialNumber()[_serialNumber] = this;
  // All variables are cloned here, not just the persistent ones.
  copyVariablesFrom(&source, false);
}

PEInstance::~PEInstance() {
  if (_sprite) {
    // A sprite that outlives the instance (the backdrop's stays in its layer)
    // must not step actions that point back here.
    stopFadeAction();
    stopScaleAction();
    _sprite->stopAllActions();
    _sprite->setUserData(nullptr);
    _sprite->release();
    _sprite = nullptr;
  }
  if (_penNode) {
    detachPenNode();
    _penNode->release();
  }
  for (auto& [name, variable] : _variables) {
    // Others may still hold the variable, so its way back to this instance is cut before the
    // reference is dropped.
    variable->setOwner(nullptr);
    variable->release();
  }
  ++s_variableGeneration;
  if (_playSnapshot) _playSnapshot->release();
  liveInstances().erase(this);
  instancesBySerialNumber().erase(_serialNumber);
}

// Looks only at the address and never through the pointer, so it may be asked about an instance
// that has since been destroyed. The cast is needed because the set's keys are pointers to
// non-const.
bool PEInstance::isAlive(const PEInstance* instance) {
  return instance && liveInstances().count(const_cast<PEInstance*>(instance)) > 0;
}

// Also finds instances that have left or never entered, as long as they still exist.
PEInstance* PEInstance::findBySerialNumber(uint64_t serialNumber) {
  auto found = instancesBySerialNumber().find(serialNumber);
  return found == instancesBySerialNumber().end() ? nullptr : found->second;
}

const std::set<PEInstance*>& PEInstance::getLiveInstances() { return liveInstances(); }

void PEInstance::forgetStage(const PEStage* stage) {
  // _stage is a plain pointer that does not keep the stage alive, so it has to be cleared before
  // the stage goes.
  for (PEInstance* instance : liveInstances()) {
    if (instance->_stage == stage) instance->_stage = nullptr;
  }
}

bool PEInstance::isBackdropInstance() const { return _character && _character->isBackdrop(); }

// ---- Entering and leaving the stage ------------------------------------------------------

void PEInstance::enterStage() {
  engine::Sprite* sprite = engine::Sprite::create();
  sprite->retain();
  if (_sprite) _sprite->release();
  _sprite = sprite;

  if (_character && !_character->isBackdrop() && !_character->noSpriteFrame && !_character->invisibleOnPalet) {
    _outlineNode = engine::DrawNode::create();
    _outlineNode->setLineWidth(kOutlineLineWidth);
    _sprite->addChild(_outlineNode);
  }

  const std::vector<PEPoseImage*>* poses = _character ? &_character->getPoseImages() : nullptr;
  if (poses && !poses->empty()) {
    // The index can be stale when the character has lost poses since it was stored: index 4 with
    // three poses falls back to 0.
    if (_poseIndex < 0 || _poseIndex >= static_cast<int32_t>(poses->size())) _poseIndex = 0;
    _pose = (*poses)[_poseIndex];
    // With the counter at 10 and a pose lasting 5 frames, the next change is due at 15.
    if (!manualPose) _nextPoseFrame = _poseFrameCounter + poseFrames();
    applyPose();
  }

  if (_outlineNode) _outlineNode->setVisible(!(_stage && _stage->isRunning()));
  if (_character) _character->addInstance(this);
  liveInstances().insert(this);

  if (isBackdropInstance()) {
    if (_stage) _stage->setBackdropInstance(this);
  } else {
    if (_stage) _stage->addInstance(this);
    setPosition(_x, _y);
    if (PEProgramEditor* editor = PEProgramEditor::getInstance()) {
      // If the counter stands at 12, the instance gets 13 and the counter moves with it. A z that
      // was set earlier, as in a copy or a loaded instance, is kept.
      if (_z <= 0) _z = editor->setTopZOrder(editor->getTopZOrder() + 1);
      setZ(_z);
    }
    setScale(_scaleX, _scaleY);
    if (!manualPose) {
      // Entering counts as one frame. Starting from counter 0 with a pose of 1 frame, the change
      // is due at 1, so the next pose shows at once.
      _poseFrameCounter += 1;
      if (_poseFrameCounter >= _nextPoseFrame) nextPose();
    }
  }
  updateLabel(true);
}

PEInstance* PEInstance::restore() {
  // For an instance built without entering, such as a copy from snapshot: its sprite is built only
  // now, from the copied pose index, position and scale.
  enterStage();
  return this;
}

void PEInstance::leave() {
  // Makes a second call do nothing, so no reference is given up twice.
  if (_hasLeft) return;
  _hasLeft = true;
  // The character and the stage may drop the last references below. This one keeps the members
  // valid until the release at the end, after which nothing may touch the instance.
  retain();
  // A question still open holds its script, which holds this instance: neither
  // would ever go.
  askCallback = nullptr;
  if (_penNode) {
    _penNode->clear();
    _penNode->removeAllChildren();
    penSegmentCount = 0;
    // While the stage runs, the emptied pen node stays until the destructor; otherwise it goes
    // now, and the null keeps the destructor from releasing it again.
    if (!(_stage && _stage->isRunning())) {
      detachPenNode();
      _penNode->release();
      _penNode = nullptr;
    }
  }
  if (_playSnapshot) {
    // Persistent variables pass their latest values to the copy kept from the start of the play,
    // so they outlast this instance. The others keep the copy's values.
    _playSnapshot->copyVariablesFrom(this, true);
    _playSnapshot->release();
    _playSnapshot = nullptr;
  }
  if (_character) _character->removeInstance(this);
  if (isBackdropInstance()) {
    // Nothing may reach a backdrop instance through the stage once it has left.
    if (_stage && _stage->getBackdropInstance() == this) _stage->setBackdropInstance(nullptr);
  } else if (_stage) {
    _stage->removeInstance(this);
  }
  liveInstances().erase(this);
  release();
}

void PEInstance::leaveAll() {
  // leave erases from the live set, which would invalidate an iterator over it, so the loop runs
  // over a copy.
  std::vector<PEInstance*> instances(liveInstances().begin(), liveInstances().end());
  for (PEInstance* instance : instances) instance->leave();
}

PEInstance* PEInstance::snapshot() {
  if (_penNode) {
    detachPenNode();
    _penNode->release();
    _penNode = nullptr;
  }
  if (_playSnapshot) _playSnapshot->release();
  auto* copy = new PEInstance(*this);
  // autorelease gives up the reference from new, and retain adds the one that _playSnapshot owns.
  // That one is released by leave, by the next snapshot or by the destructor.
  copy->autorelease();
  copy->retain();
  _playSnapshot = copy;
  return copy;
}

void PEInstance::copyVariablesFrom(const PEInstance* other, bool persistentOnly) {
  if (!other) return;
  tag = other->tag;
  for (const auto& [name, variable] : other->_variables) {
    if (persistentOnly && !variable->isPersistent()) continue;
    // Each side gets its own variable, so later changes in one instance do not show in the other.
    // Variables that exist only in this instance are kept, and the tag is copied in both modes.
    PEVariable* copy = variable->clone();
    copy->retain();
    PEVariable*& slot = _variables[name];
    if (slot) {
      slot->setOwner(nullptr);
      slot->release();
    }
    copy->setOwner(this);
    slot = copy;
  }
  ++s_variableGeneration;
}

void PEInstance::resetForPlay(bool running) {
  PEValue* value = PEValue::create();
  // The values go in by their script names through setVariableValue, not into the fields directly.
  // Position, scale and pose are not in the list.
  const std::pair<const char*, double> resets[] = {{"angle", 0}, {"rotation", 0}, {"speed", 4}, {"alpha", 255}};
  for (const auto& [name, number] : resets) {
    value->setNumber(number);
    setVariableValue(name, value);
  }
  if (_outlineNode) _outlineNode->setVisible(!running);
  contactSet.clear();
  cancelPrompts(false);
  askCallback = nullptr;
  PEKeyboard::dismissCurrent(0.1f);
  dismissSpeechLayer();
}

std::vector<PEVariable*> PEInstance::variablesAtHideLevel(int hideLevel) {
  std::vector<PEVariable*> result;
  if (!_character) return result;
  // The result follows the character's list of names, not the order of the map. Names without a
  // variable here are skipped, so it may be shorter than that list.
  for (const std::string& name : _character->getVariableNames(hideLevel)) {
    auto found = _variables.find(name);
    if (found != _variables.end() && found->second) result.push_back(found->second);
  }
  return result;
}

// ---- Lock of synchronized blocks -----------------------------------------------------------

bool PEInstance::tryLock(const void* owner) {
  // The same owner may lock again: after two locks the count is 2, the first unlock returns false
  // and the second frees the lock. Another owner is refused until then.
  if (_lockOwner != nullptr && _lockOwner != owner) return false;
  _lockOwner = owner;
  _lockCount += 1;
  return true;
}

bool PEInstance::unlock(const void* owner) {
  // A null owner skips the ownership check but still takes off just one level. The result is true
  // only when the lock is free afterwards, which is when a waiter can have its turn.
  if (owner != nullptr && owner != _lockOwner) return false;
  if (_lockCount > 0) _lockCount -= 1;
  if (_lockCount > 0) return false;
  _lockOwner = nullptr;
  return true;
}

void PEInstance::enqueueWaiter(PEProcessor* processor) { _lockWaiters.push_back(processor); }

PEProcessor* PEInstance::dequeueWaiter() {
  // Waiters come out in the order they were queued, and null means that nobody waits.
  if (_lockWaiters.empty()) return nullptr;
  PEProcessor* processor = _lockWaiters.front();
  _lockWaiters.pop_front();
  return processor;
}

// ---- Nearest instance ------------------------------------------------------------------------

PEInstance* PEInstance::findNearestInstance(PECharacter* filter) const {
  if (isBackdropInstance()) return nullptr;
  return findNearestInstanceIn(filter ? filter->getInstances() : liveInstances());
}

PEInstance* PEInstance::findNearestInstanceIn(const std::set<PEInstance*>& candidates) const {
  PEInstance* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (PEInstance* candidate : candidates) {
    // isAlive comes first, so a candidate that is no longer live is dropped before its members are
    // read.
    if (!isAlive(candidate) || candidate == this || !candidate->_character || candidate->isBackdropInstance())
      continue;
    const float dx = candidate->_x - _x;
    const float dy = candidate->_y - _y;
    // The squared distance sorts the same way without a square root: 3 across and 4 up gives 25.
    // Of two equally near candidates the first in the set wins, and as that order goes by address,
    // a script cannot count on it.
    const float d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      nearest = candidate;
    }
  }
  return nearest;
}
