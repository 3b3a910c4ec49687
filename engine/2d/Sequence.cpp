#include "engine/2d/Sequence.h"

#include <cfloat>
#include <new>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionPairs.h"
#include "engine/2d/Autoreleased.h"
#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(FiniteTimeAction* action1, ...) {
  va_list args;
  va_start(args, action1);
  Sequence* made = createWithVariableList(action1, args);
  va_end(args);
  return made;
}

Sequence* Sequence::createWithVariableList(FiniteTimeAction* action1, va_list args) {
  return pairActionList<Sequence>(action1, args);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
  return autoreleasedAfter(new (std::nothrow) Sequence(),
                           [&](Sequence* made) { return made->init(arrayOfActions); });
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
  return autoreleasedAfter(new (std::nothrow) Sequence(),
                           [&](Sequence* made) { return made->initWithTwoActions(actionOne, actionTwo); });
}

Sequence::~Sequence() {
  if (_actions[0] != nullptr) _actions[0]->release();
  if (_actions[1] != nullptr) _actions[1]->release();
}

bool Sequence::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
  return initPairFromActions(this, arrayOfActions);
}

bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
  if (actionOne == nullptr || actionTwo == nullptr) {
    log("Sequence::initWithTwoActions error: action is nullptr!!");
    return false;
  }
  initWithDuration(actionOne->getDuration() + actionTwo->getDuration());
  actionOne->retain();
  actionTwo->retain();
  _actions[0] = actionOne;
  _actions[1] = actionTwo;
  return true;
}

Sequence* Sequence::clone() const {
  if (_actions[0] == nullptr || _actions[1] == nullptr) return nullptr;
  return create(_actions[0]->clone(), _actions[1]->clone(), nullptr);
}

Sequence* Sequence::reverse() const {
  if (_actions[0] == nullptr || _actions[1] == nullptr) return nullptr;
  FiniteTimeAction* second = _actions[1]->reverse();
  FiniteTimeAction* first = _actions[0]->reverse();
  return createWithTwoActions(second, first);
}

bool Sequence::isDone() const {
  if (dynamic_cast<ActionInstant*>(_actions[1]) != nullptr) return _done && _actions[1]->isDone();
  return _done;
}

void Sequence::startWithTarget(Node* target) {
  if (target == nullptr) {
    log("Sequence::startWithTarget error: target is nullptr!");
    return;
  }
  if (_actions[0] == nullptr || _actions[1] == nullptr) {
    log("Sequence::startWithTarget error: _actions[0] or _actions[1] is nullptr!");
    return;
  }
  if (_duration > FLT_EPSILON) {
    const float firstDuration = _actions[0]->getDuration();
    _split = firstDuration > FLT_EPSILON ? firstDuration / _duration : 0.0f;
  }
  ActionInterval::startWithTarget(target);
  _last = -1;
}

void Sequence::stop() {
  if (_last != -1 && _actions[_last] != nullptr) _actions[_last]->stop();
  ActionInterval::stop();
}

void Sequence::update(float t) {
  int found = 0;
  float local = 0.0f;
  if (t < _split) {
    found = 0;
    local = _split != 0.0f ? t / _split : 1.0f;
  } else {
    found = 1;
    local = _split == 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
  }

  if (found == 1) {
    if (_last == -1) {
      // The first member was skipped over in a single step: it still runs its end.
      _actions[0]->startWithTarget(_target);
      _actions[0]->update(1.0f);
      _actions[0]->stop();
    } else if (_last == 0) {
      _actions[0]->update(1.0f);
      _actions[0]->stop();
    }
  } else if (_last == 1) {
    // Time ran backwards, as under a reversing wrapper: rewind the second member.
    _actions[1]->update(0.0f);
    _actions[1]->stop();
  }

  // A finished instant member is not run twice.
  if (found == _last && _actions[found]->isDone()) return;
  if (found != _last) _actions[found]->startWithTarget(_target);
  _actions[found]->update(local);
  _last = found;
}

}  // namespace engine
