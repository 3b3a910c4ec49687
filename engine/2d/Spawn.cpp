/*
 * Runs two child actions on one normalised time. Initialisation brings both to the same duration,
 * which is why update can hand the same t to each. Starting and stopping are passed on to both
 * children, and lists of other lengths are reduced to pairs by the helpers in ActionPairs.
 */
#include "engine/2d/Spawn.h"

#include <new>

#include "engine/2d/ActionPairs.h"
#include "engine/2d/Autoreleased.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::create(FiniteTimeAction* action1, ...) {
  va_list args;
  va_start(args, action1);
  Spawn* made = createWithVariableList(action1, args);
  va_end(args);
  return made;
}

Spawn* Spawn::createWithVariableList(FiniteTimeAction* action1, va_list args) {
  return pairActionList<Spawn>(action1, args);
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
  return autoreleasedAfter(new (std::nothrow) Spawn(), [&](Spawn* made) { return made->init(arrayOfActions); });
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
  return autoreleasedAfter(new (std::nothrow) Spawn(),
                           [&](Spawn* made) { return made->initWithTwoActions(action1, action2); });
}

Spawn::~Spawn() {
  // Both pointers are still null when initialisation refused its actions.
  if (_one != nullptr) _one->release();
  if (_two != nullptr) _two->release();
}

bool Spawn::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
  return initPairFromActions(this, arrayOfActions);
}

bool Spawn::initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
  if (action1 == nullptr || action2 == nullptr) {
    log("Spawn::initWithTwoActions error: action is nullptr!");
    return false;
  }
  const float d1 = action1->getDuration();
  const float d2 = action2->getDuration();
  // With 2 s and 5 s the spawn lasts 5 s, and the first action gets a 3 s delay after it. At t =
  // 0.4 both children are 2 s in, so the first has just finished. Equal durations need no padding.
  initWithDuration(d1 > d2 ? d1 : d2);
  _one = action1;
  _two = action2;
  if (d1 > d2) {
    _two = Sequence::createWithTwoActions(action2, DelayTime::create(d1 - d2));
  } else if (d2 > d1) {
    _one = Sequence::createWithTwoActions(action1, DelayTime::create(d2 - d1));
  }
  // Retained after the padding step, so the reference is held on the sequence when a child was
  // wrapped in one.
  _one->retain();
  _two->retain();
  return true;
}

Spawn* Spawn::clone() const {
  if (_one == nullptr || _two == nullptr) return nullptr;
  // The stored children are cloned, so a padded one is copied together with its delay.
  return createWithTwoActions(_one->clone(), _two->clone());
}

Spawn* Spawn::reverse() const {
  if (_one == nullptr || _two == nullptr) return nullptr;
  // A child whose reverse is null, as SkewTo's is, makes initWithTwoActions refuse the pair.
  return createWithTwoActions(_one->reverse(), _two->reverse());
}

void Spawn::startWithTarget(Node* target) {
  if (target == nullptr) {
    log("Spawn::startWithTarget error: target is nullptr!");
    return;
  }
  if (_one == nullptr || _two == nullptr) {
    log("Spawn::startWithTarget error: _one or _two is nullptr!");
    return;
  }
  // Reached when the target and both children exist; otherwise neither the spawn nor a child is
  // started.
  ActionInterval::startWithTarget(target);
  _one->startWithTarget(target);
  _two->startWithTarget(target);
}

void Spawn::stop() {
  if (_one != nullptr) _one->stop();
  if (_two != nullptr) _two->stop();
  ActionInterval::stop();
}

void Spawn::update(float t) {
  if (_one != nullptr) _one->update(t);
  if (_two != nullptr) _two->update(t);
}

}  // namespace engine
