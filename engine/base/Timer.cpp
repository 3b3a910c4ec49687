/*
 * Counts frame time for a scheduled callback and fires it when enough has built up. An init call
 * arms the timer, and each update() then adds dt, serves the optional first delay and loops over
 * the intervals that have passed. Once the repeat count is used up, cancel() asks the scheduler to
 * unschedule the timer by its target and its selector or key.
 */
#include "engine/base/Timer.h"

#include <utility>

#include "engine/base/Scheduler.h"

namespace engine {

void Timer::setupTimerWithInterval(float interval, uint32_t repeat, float delay) {
  _elapsed = -1.0f;
  _interval = interval;
  _delay = delay;
  _useDelay = delay > 0.0f;
  _repeat = repeat;
  _runForever = repeat == REPEAT_FOREVER;
  _timesExecuted = 0;
}

void Timer::update(float dt) {
  if (_elapsed == -1.0f) {
    // The frame that armed the timer is not counted.
    _elapsed = 0.0f;
    _timesExecuted = 0;
    return;
  }

  _elapsed += dt;

  if (_useDelay) {
    if (_elapsed < _delay) return;
    ++_timesExecuted;
    trigger(_delay);
    // Time beyond the delay counts towards the first interval: a delay of 1 reached at 1.25
    // carries 0.25 over.
    _elapsed -= _delay;
    _useDelay = false;
    if (isExhausted()) {
      // A callback that already removed its own timer must not remove another
      // timer that took the same key or selector since.
      if (!_aborted) cancel();
      return;
    }
  }

  // With interval 0.5 and 1.25 elapsed, the loop fires twice and keeps 0.25 for the next update.
  // With interval 0 the step is the whole elapsed time, so one firing uses it up.
  const float step = _interval > 0.0f ? _interval : _elapsed;
  while (_elapsed >= step && !_aborted) {
    ++_timesExecuted;
    trigger(step);
    _elapsed -= step;
    if (isExhausted()) {
      if (!_aborted) cancel();
      break;
    }
    if (_elapsed <= 0.0f) break;
  }
}

bool TimerTargetSelector::initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target,
                                           float interval, uint32_t repeat, float delay) {
  _scheduler = scheduler;
  _target = target;
  _selector = selector;
  setupTimerWithInterval(interval, repeat, delay);
  return true;
}

void TimerTargetSelector::trigger(float dt) {
  if (_target != nullptr && _selector != nullptr) (_target->*_selector)(dt);
}

void TimerTargetSelector::cancel() { _scheduler->unschedule(_selector, _target); }

bool TimerTargetCallback::initWithCallback(Scheduler* scheduler, SchedulerFunc callback, void* target,
                                           const std::string& key, float interval, uint32_t repeat,
                                           float delay) {
  _scheduler = scheduler;
  _callback = std::move(callback);
  _target = target;
  _key = key;
  setupTimerWithInterval(interval, repeat, delay);
  return true;
}

void TimerTargetCallback::trigger(float dt) {
  if (_callback) _callback(dt);
}

void TimerTargetCallback::cancel() { _scheduler->unschedule(_key, _target); }

}  // namespace engine
