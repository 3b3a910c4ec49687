#include "engine/2d/Repeat.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/Autoreleased.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  return autoreleasedAfter(new (std::nothrow) Repeat(),
                           [&](Repeat* made) { return made->initWithAction(action, times); });
}

Repeat::~Repeat() {
  if (_innerAction != nullptr) _innerAction->release();
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
  if (action == nullptr) return false;
  ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
  _times = times;
  action->retain();
  if (_innerAction != nullptr) _innerAction->release();
  _innerAction = action;
  _actionInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
  _total = 0;
  return true;
}

Repeat* Repeat::clone() const { return create(_innerAction->clone(), _times); }

Repeat* Repeat::reverse() const { return create(_innerAction->reverse(), _times); }

float Repeat::repetitionShare() const {
  // An inner action of no duration has no share of the time: 0 / 0 would give
  // NaN, no boundary would ever be crossed and the repeat would never end.
  // With a share of 0 every boundary lies at the start, so the first update
  // completes the whole count.
  const float inner = _innerAction->getDuration();
  return inner == 0.0f ? 0.0f : inner / _duration;
}

void Repeat::startWithTarget(Node* target) {
  _total = 0;
  _nextDt = repetitionShare();
  ActionInterval::startWithTarget(target);
  _innerAction->startWithTarget(target);
}

void Repeat::stop() {
  _innerAction->stop();
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!(t >= _nextDt)) {
    _innerAction->update(std::fmod(t * static_cast<float>(_times), 1.0f));
    return;
  }
  const float share = repetitionShare();
  while (_total < _times) {
    _innerAction->update(1.0f);
    ++_total;
    _innerAction->stop();
    _innerAction->startWithTarget(_target);
    _nextDt = static_cast<float>(_total + 1) * share;
    if (t < _nextDt) break;
  }
  // The last repetition is completed exactly at the end.
  if (std::fabs(t - 1.0f) < FLT_EPSILON && _total < _times) {
    _innerAction->update(1.0f);
    ++_total;
  }
  if (!_actionInstant) {
    if (_total == _times) {
      _innerAction->stop();
    } else {
      // The local progress in whole-repeat units, as the boundary was just crossed.
      _innerAction->update(t - (_nextDt - share));
    }
  }
}

}  // namespace engine
