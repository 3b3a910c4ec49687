// One interval timer of the scheduler, and its two kinds: a member function of
// an engine object, or a callback stored under a key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler;

// A per-frame or timer callback; the argument is the elapsed time in seconds.
using SchedulerFunc = std::function<void(float)>;
// A member function of an engine object called by a timer.
using SEL_SCHEDULE = void (Ref::*)(float);

// A repeat count that is never exhausted.
inline constexpr uint32_t REPEAT_FOREVER = 0xFFFFFFFEu;

class Timer : public Ref {
 public:
  // Arms the timer: its next update only starts the count.
  void setupTimerWithInterval(float interval, uint32_t repeat, float delay);

  // Fires as often as the time since the last firing allows, catching up
  // after a long frame, each firing with dt = the interval.
  void update(float dt);

  // Fires the callback with the given time.
  virtual void trigger(float dt) = 0;
  // Removes the timer from its scheduler.
  virtual void cancel() = 0;

  bool isExhausted() const { return !_runForever && _timesExecuted > _repeat; }
  bool isAborted() const { return _aborted; }
  void setAborted() { _aborted = true; }
  float getInterval() const { return _interval; }
  void setInterval(float interval) { _interval = interval; }

 protected:
  Timer() = default;

  Scheduler* _scheduler = nullptr;
  float _elapsed = -1.0f;  // -1 while armed and not yet counting
  bool _runForever = false;
  bool _useDelay = false;
  uint32_t _timesExecuted = 0;
  uint32_t _repeat = 0;  // the timer fires repeat + 1 times in all
  float _delay = 0.0f;
  float _interval = 0.0f;  // 0 fires on every update
  bool _aborted = false;
};

class TimerTargetSelector : public Timer {
 public:
  bool initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float interval,
                        uint32_t repeat, float delay);

  SEL_SCHEDULE getSelector() const { return _selector; }

  void trigger(float dt) override;
  void cancel() override;

 private:
  Ref* _target = nullptr;  // not retained: targets unschedule themselves before they go
  SEL_SCHEDULE _selector = nullptr;
};

class TimerTargetCallback : public Timer {
 public:
  bool initWithCallback(Scheduler* scheduler, SchedulerFunc callback, void* target, const std::string& key,
                        float interval, uint32_t repeat, float delay);

  const SchedulerFunc& getCallback() const { return _callback; }
  const std::string& getKey() const { return _key; }

  void trigger(float dt) override;
  void cancel() override;

 private:
  void* _target = nullptr;  // only a key, never called
  SchedulerFunc _callback;
  std::string _key;
};

}  // namespace engine
