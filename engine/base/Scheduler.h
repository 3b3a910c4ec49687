// The engine's clock-driven work list.
//
// Once per drawn frame the director calls update(dt), which runs, in this order:
// the per-frame callbacks of all targets by priority, the interval timers of all
// targets in the order their targets were first scheduled, and the functions
// other threads posted for the main thread. Targets are never retained: they
// remove their schedules before they go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/PostedWork.h"
#include "engine/base/Ref.h"
#include "engine/base/Timer.h"

namespace engine {

// The smallest priority: the action manager steps its actions before any
// other per-frame callback.
inline constexpr int PRIORITY_SYSTEM = INT32_MIN;

struct UpdateListEntry;
struct UpdateList;
struct UpdateHashEntry;
struct TimerHashEntry;

class Scheduler : public Ref {
 public:
  Scheduler();
  ~Scheduler() override;

  float getTimeScale() const { return _timeScale; }
  // Scales the dt handed to per-frame callbacks and timers (not posted work).
  void setTimeScale(float timeScale) { _timeScale = timeScale; }

  void update(float dt);

  // Per-frame updates. A target has at most one; scheduling it again with the
  // same priority keeps the existing callback and paused flag.
  void schedulePerFrame(const SchedulerFunc& callback, void* target, int priority, bool paused);
  template <class T>
  void scheduleUpdate(T* target, int priority, bool paused) {
    schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
  }
  void unscheduleUpdate(void* target);

  // Timers by key. Scheduling a key the target already has (and has not used
  // up) only sets that timer up again; its callback stays the old one.
  void schedule(const SchedulerFunc& callback, void* target, float interval, uint32_t repeat, float delay,
                bool paused, const std::string& key);
  void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                const std::string& key);
  void unschedule(const std::string& key, void* target);
  bool isScheduled(const std::string& key, const void* target) const;

  // Timers calling a member function of the target.
  void schedule(SEL_SCHEDULE selector, Ref* target, float interval, uint32_t repeat, float delay,
                bool paused);
  void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
  void unschedule(SEL_SCHEDULE selector, Ref* target);
  bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

  // All timers of the target, then its per-frame update.
  void unscheduleAllForTarget(void* target);
  void unscheduleAll();
  // Every timer target, and the per-frame updates of priority >= minPriority.
  void unscheduleAllWithMinPriority(int minPriority);

  // A target with no schedule is not remembered: its next schedule call decides.
  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(void* target) const;
  std::set<void*> pauseAllTargets();
  std::set<void*> pauseAllTargetsWithMinPriority(int minPriority);
  void resumeTargets(const std::set<void*>& targets);

  // Callable from any thread: the function runs on the main thread at the end
  // of the next update, after the functions posted before it. False once the
  // scheduler has shut down: the function is dropped unrun.
  bool performFunctionInEngineThread(std::function<void()> function);
  void removeAllFunctionsToBePerformedInEngineThread();
  // Runs on the calling (main) thread what was posted until now; update calls
  // it last, and the director's purge once more.
  void runPostedFunctions();
  // The end of the frames: runs the posted work accepted so far and refuses
  // any later post, so posted work that holds references always lets them go,
  // either here or, refused, where it was posted. Also reached when the
  // scheduler goes.
  void shutDown();
  // The queue behind performFunctionInEngineThread, for a thread that may
  // outlive this scheduler: posts to it after the shut-down are refused.
  std::shared_ptr<PostedWork> getPostedWork() const { return _postedWork; }

 private:
  TimerHashEntry* timerEntryFor(void* target, bool paused);
  TimerHashEntry* findTimerEntry(const void* target) const;
  void removeTimerAt(TimerHashEntry* entry, int64_t index);
  void removeTimerEntry(TimerHashEntry* entry);
  void abortIfCurrent(TimerHashEntry* entry, Timer* timer);

  void appendUpdate(UpdateList& list, const SchedulerFunc& callback, void* target, int priority, bool paused);
  void insertUpdateByPriority(UpdateList& list, const SchedulerFunc& callback, void* target, int priority,
                              bool paused);
  void addUpdateEntry(UpdateList& list, UpdateListEntry* entry, UpdateListEntry* before);
  void runUpdateList(const UpdateList& list, float dt);
  void runTimers(float dt);
  template <class Visit>
  void forEachUpdateFrom(int minPriority, Visit visit);

  float _timeScale = 1.0f;

  // Per-frame entries for priorities < 0, = 0 and > 0, each ascending.
  UpdateList* _updatesNegList;
  UpdateList* _updates0List;
  UpdateList* _updatesPosList;
  std::unordered_map<const void*, UpdateHashEntry*> _hashForUpdates;
  // Entries removed during an update live until its walk has ended.
  std::vector<UpdateListEntry*> _updateDeleteVector;

  // Timer entries by target, and the same entries linked in creation order.
  std::unordered_map<const void*, TimerHashEntry*> _hashForTimers;
  TimerHashEntry* _firstTimerEntry = nullptr;
  TimerHashEntry* _lastTimerEntry = nullptr;
  TimerHashEntry* _currentTarget = nullptr;
  bool _currentTargetSalvaged = false;
  bool _updateHashLocked = false;

  std::shared_ptr<PostedWork> _postedWork;
};

}  // namespace engine
