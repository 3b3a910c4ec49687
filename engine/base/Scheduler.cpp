/*
 * Runs per-frame callbacks, timers and posted functions from update(). Per-frame entries sit in
 * three lists for negative, zero and positive priority, with a map from target to entry; timers
 * are grouped per target in a linked list with a map of its own. Callbacks may schedule and
 * unschedule during the walks, so unlinked per-frame entries are kept until the walks end, a timer
 * removed during its own update gets an extra reference, and the target entry being walked is
 * removed only after its timers. Posted functions go through a shared queue and run last.
 */
#include "engine/base/Scheduler.h"

#include <new>
#include <utility>

#include "engine/base/SchedulerEntries.h"

namespace engine {
namespace {
constexpr int64_t kTimerCapacity = 10;

// Unlinks the entry but leaves its own links as they are, so a walk that saved
// it as its next step still finds its way on through it.
void unlink(UpdateList& list, UpdateListEntry* entry) {
  if (entry->prev != nullptr) {
    entry->prev->next = entry->next;
  } else {
    list.head = entry->next;
  }
  if (entry->next != nullptr) {
    entry->next->prev = entry->prev;
  } else {
    list.tail = entry->prev;
  }
}

// Every entry of a timer list is a Timer.
Timer* timerAt(const TimerHashEntry* entry, int64_t index) {
  return static_cast<Timer*>(entry->timers->arr[index]);
}

// One list can hold both kinds of timer, so the cast picks out those of TimerKind. A null entry
// gives -1, which lets callers pass the result of findTimerEntry unchecked and use the entry once
// an index is found.
template <class TimerKind, class Matches>
int64_t findTimer(const TimerHashEntry* entry, Matches matches) {
  if (entry == nullptr || entry->timers == nullptr) return -1;
  for (int64_t i = 0; i < entry->timers->num; ++i) {
    auto* timer = dynamic_cast<TimerKind*>(entry->timers->arr[i]);
    if (timer != nullptr && matches(*timer)) return i;
  }
  return -1;
}
// Sets up again the target's first matching timer that is not used up, and
// reports whether there was one; otherwise makes room for a new timer.
template <class TimerKind, class Matches>
bool resetLiveTimer(TimerHashEntry* entry, Matches matches, float interval, uint32_t repeat, float delay) {
  if (entry->timers == nullptr) {
    entry->timers = refArrayNew(kTimerCapacity);
    return false;
  }
  const int64_t existing = findTimer<TimerKind>(
      entry, [&](const TimerKind& timer) { return !timer.isExhausted() && matches(timer); });
  if (existing != -1) {
    timerAt(entry, existing)->setupTimerWithInterval(interval, repeat, delay);
    return true;
  }
  refArrayEnsureExtraCapacity(entry->timers, 1);
  return false;
}

// The list keeps the only reference to a new timer.
void appendTimer(TimerHashEntry* entry, Timer* timer) {
  // A new timer starts with a count of 1; the append raises it to 2 and the release brings it back
  // to 1, so taking it off the list destroys it unless someone else holds it.
  refArrayAppendObject(entry->timers, timer);
  timer->release();
}
}  // namespace

Scheduler::Scheduler()
    : _updatesNegList(new UpdateList),
      _updates0List(new UpdateList),
      _updatesPosList(new UpdateList),
      _postedWork(std::make_shared<PostedWork>()) {}

Scheduler::~Scheduler() {
  // Accepted posted functions run first, while the lists still exist, because they may schedule or
  // unschedule; unscheduleAll then deals with what they added. The lists go last, since unlinking
  // entries writes to them.
  shutDown();
  unscheduleAll();
  for (UpdateListEntry* entry : _updateDeleteVector) delete entry;
  delete _updatesNegList;
  delete _updates0List;
  delete _updatesPosList;
}

// ---- Per-frame updates ----

void Scheduler::schedulePerFrame(const SchedulerFunc& callback, void* target, int priority, bool paused) {
  auto found = _hashForUpdates.find(target);
  if (found != _hashForUpdates.end()) {
    // With the same priority the first callback and its paused flag stay, and the new ones are
    // ignored. Another priority replaces the entry, because its place in the lists depends on it.
    if (found->second->entry->priority == priority) return;
    unscheduleUpdate(target);
  }
  if (priority == 0) {
    appendUpdate(*_updates0List, callback, target, priority, paused);
  } else {
    insertUpdateByPriority(priority < 0 ? *_updatesNegList : *_updatesPosList, callback, target, priority,
                           paused);
  }
}

void Scheduler::appendUpdate(UpdateList& list, const SchedulerFunc& callback, void* target, int priority,
                             bool paused) {
  auto* entry = new UpdateListEntry{nullptr, nullptr, callback, target, priority, paused, false};
  addUpdateEntry(list, entry, nullptr);
}

// Keeps the list in ascending priority: adding 3 to 1, 3, 5 stops the search at 5 and links the
// entry before it. Reaching the end leaves before null, which appends.
void Scheduler::insertUpdateByPriority(UpdateList& list, const SchedulerFunc& callback, void* target,
                                       int priority, bool paused) {
  // Equal priorities keep the order in which they were scheduled.
  UpdateListEntry* before = list.head;
  while (before != nullptr && before->priority <= priority) before = before->next;
  auto* entry = new UpdateListEntry{nullptr, nullptr, callback, target, priority, paused, false};
  addUpdateEntry(list, entry, before);
}

void Scheduler::addUpdateEntry(UpdateList& list, UpdateListEntry* entry, UpdateListEntry* before) {
  if (before == nullptr) {
    entry->prev = list.tail;
    if (list.tail != nullptr) {
      list.tail->next = entry;
    } else {
      list.head = entry;
    }
    list.tail = entry;
  } else {
    entry->next = before;
    entry->prev = before->prev;
    if (before->prev != nullptr) {
      before->prev->next = entry;
    } else {
      list.head = entry;
    }
    before->prev = entry;
  }
  _hashForUpdates[entry->target] = new UpdateHashEntry{&list, entry, entry->target};
}

void Scheduler::unscheduleUpdate(void* target) {
  if (target == nullptr) return;
  auto found = _hashForUpdates.find(target);
  if (found == _hashForUpdates.end()) return;

  UpdateHashEntry* hashEntry = found->second;
  UpdateListEntry* entry = hashEntry->entry;
  unlink(*hashEntry->list, entry);
  // The map forgets the target at once, so a callback can schedule it again in the same frame
  // while the old entry still waits for deletion.
  _hashForUpdates.erase(found);
  delete hashEntry;

  // During an update the walk may still hold this entry as its next step.
  if (_updateHashLocked) {
    entry->markedForDeletion = true;
    _updateDeleteVector.push_back(entry);
  } else {
    delete entry;
  }
}

// ---- Timers ----

TimerHashEntry* Scheduler::findTimerEntry(const void* target) const {
  auto found = _hashForTimers.find(target);
  return found == _hashForTimers.end() ? nullptr : found->second;
}

// Links a new entry at the tail, so targets are walked in the order their entries were created,
// and one added by a running timer is still reached in the same frame. Its timer list is created
// later, by resetLiveTimer.
TimerHashEntry* Scheduler::timerEntryFor(void* target, bool paused) {
  TimerHashEntry* entry = findTimerEntry(target);
  if (entry != nullptr) return entry;  // an existing entry keeps its paused flag

  entry = new TimerHashEntry;
  entry->target = target;
  entry->paused = paused;
  entry->previous = _lastTimerEntry;
  if (_lastTimerEntry != nullptr) {
    _lastTimerEntry->next = entry;
  } else {
    _firstTimerEntry = entry;
  }
  _lastTimerEntry = entry;
  _hashForTimers.emplace(target, entry);
  return entry;
}

// Must not be called for the entry whose timers are being walked; removeTimerAt and
// unscheduleAllForTarget flag that one instead and leave the removal to runTimers.
void Scheduler::removeTimerEntry(TimerHashEntry* entry) {
  if (entry->previous != nullptr) {
    entry->previous->next = entry->next;
  } else {
    _firstTimerEntry = entry->next;
  }
  if (entry->next != nullptr) {
    entry->next->previous = entry->previous;
  } else {
    _lastTimerEntry = entry->previous;
  }
  _hashForTimers.erase(entry->target);
  refArrayFree(entry->timers);
  delete entry;
}

void Scheduler::abortIfCurrent(TimerHashEntry* entry, Timer* timer) {
  // The timer being updated must outlive its own update; the walk drops this
  // extra reference once the update returns.
  if (timer != nullptr && timer == entry->currentTimer && !timer->isAborted()) {
    // With no other holder the count goes from 1 to 2 here, back to 1 when the list lets go, and
    // to 0 when runTimers releases it after the update. The aborted flag keeps a second call from
    // adding another reference.
    timer->retain();
    timer->setAborted();
  }
}

// Example: in A, B, C with timerIndex 1, B removes itself. C moves to index 1, timerIndex falls to
// 0, and the loop's increment brings it back to 1, so C still gets its update in this frame.
void Scheduler::removeTimerAt(TimerHashEntry* entry, int64_t index) {
  abortIfCurrent(entry, timerAt(entry, index));
  refArrayRemoveObjectAtIndex(entry->timers, index, true);
  // Keeps the walk from skipping the timer that moved into the hole.
  if (index <= entry->timerIndex) --entry->timerIndex;

  if (entry->timers->num == 0) {
    if (_currentTarget == entry) {
      _currentTargetSalvaged = true;
    } else {
      removeTimerEntry(entry);
    }
  }
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, uint32_t repeat,
                         float delay, bool paused, const std::string& key) {
  TimerHashEntry* entry = timerEntryFor(target, paused);
  const auto sameKey = [&](const TimerTargetCallback& timer) { return timer.getKey() == key; };
  // Scheduling a live key again changes only its interval, repeat count and delay; the callback
  // given first stays.
  if (resetLiveTimer<TimerTargetCallback>(entry, sameKey, interval, repeat, delay)) return;

  auto* timer = new (std::nothrow) TimerTargetCallback();
  timer->initWithCallback(this, callback, target, key, interval, repeat, delay);
  appendTimer(entry, timer);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
  schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, uint32_t repeat, float delay,
                         bool paused) {
  TimerHashEntry* entry = timerEntryFor(target, paused);
  const auto sameSelector = [&](const TimerTargetSelector& timer) { return timer.getSelector() == selector; };
  if (resetLiveTimer<TimerTargetSelector>(entry, sameSelector, interval, repeat, delay)) return;

  auto* timer = new (std::nothrow) TimerTargetSelector();
  timer->initWithSelector(this, selector, target, interval, repeat, delay);
  appendTimer(entry, timer);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
  schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::unschedule(const std::string& key, void* target) {
  if (key.empty() || target == nullptr) return;
  TimerHashEntry* entry = findTimerEntry(target);
  const int64_t index = findTimer<TimerTargetCallback>(
      entry, [&](const TimerTargetCallback& timer) { return timer.getKey() == key; });
  if (index != -1) removeTimerAt(entry, index);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
  if (selector == nullptr || target == nullptr) return;
  TimerHashEntry* entry = findTimerEntry(target);
  const int64_t index = findTimer<TimerTargetSelector>(
      entry, [&](const TimerTargetSelector& timer) { return timer.getSelector() == selector; });
  if (index != -1) removeTimerAt(entry, index);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  // False exactly when schedule() would add a new timer: a used-up timer may still be listed but
  // does not count.
  return findTimer<TimerTargetCallback>(findTimerEntry(target), [&](const TimerTargetCallback& timer) {
           return !timer.isExhausted() && timer.getKey() == key;
         }) != -1;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
  return findTimer<TimerTargetSelector>(findTimerEntry(target), [&](const TimerTargetSelector& timer) {
           return !timer.isExhausted() && timer.getSelector() == selector;
         }) != -1;
}

// ---- Removing and pausing many ----

void Scheduler::unscheduleAllForTarget(void* target) {
  if (target == nullptr) return;
  if (TimerHashEntry* entry = findTimerEntry(target)) {
    if (refArrayContainsObject(entry->timers, entry->currentTimer))
      abortIfCurrent(entry, entry->currentTimer);
    refArrayRemoveAllObjects(entry->timers);
    if (_currentTarget == entry) {
      // The walk still uses this entry. If the callback schedules a new timer before it returns,
      // runTimers finds num above 0 and keeps the entry.
      _currentTargetSalvaged = true;
    } else {
      removeTimerEntry(entry);
    }
  }
  unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(PRIORITY_SYSTEM); }

// Visits the per-frame entries of priority >= minPriority; the visit may unlink
// the entry it is given.
template <class Visit>
void Scheduler::forEachUpdateFrom(int minPriority, Visit visit) {
  auto walk = [&](const UpdateList& list, bool all) {
    for (UpdateListEntry* entry = list.head; entry != nullptr;) {
      UpdateListEntry* next = entry->next;
      if (all || entry->priority >= minPriority) visit(entry);
      entry = next;
    }
  };
  // A minimum of 5 visits only the positive entries from 5 up; -10 visits the negative entries
  // from -10 up and then all the rest.
  if (minPriority < 0) walk(*_updatesNegList, false);
  if (minPriority <= 0) walk(*_updates0List, true);
  walk(*_updatesPosList, false);
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
  // Every timer target goes, whatever the minimum, and its per-frame entry with it.
  for (TimerHashEntry* entry = _firstTimerEntry; entry != nullptr;) {
    TimerHashEntry* next = entry->next;
    unscheduleAllForTarget(entry->target);
    entry = next;
  }
  forEachUpdateFrom(minPriority, [this](UpdateListEntry* entry) { unscheduleUpdate(entry->target); });
}

void Scheduler::pauseTarget(void* target) {
  // A target may have both kinds of entry, each with its own flag, so both are set. A target with
  // neither is not remembered, and scheduling it later uses the paused argument given then.
  if (TimerHashEntry* entry = findTimerEntry(target)) entry->paused = true;
  auto found = _hashForUpdates.find(target);
  if (found != _hashForUpdates.end()) found->second->entry->paused = true;
}

void Scheduler::resumeTarget(void* target) {
  if (TimerHashEntry* entry = findTimerEntry(target)) entry->paused = false;
  auto found = _hashForUpdates.find(target);
  if (found != _hashForUpdates.end()) found->second->entry->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
  // The timer entry's flag decides when there is one; the per-frame flag counts only for a target
  // without timers.
  if (TimerHashEntry* entry = findTimerEntry(target)) return entry->paused;
  auto found = _hashForUpdates.find(target);
  return found != _hashForUpdates.end() && found->second->entry->paused;
}

std::set<void*> Scheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(PRIORITY_SYSTEM); }

std::set<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
  // Timer targets are paused whatever the minimum. The result also holds targets that were paused
  // before, so passing it to resumeTargets wakes those too.
  std::set<void*> paused;
  for (TimerHashEntry* entry = _firstTimerEntry; entry != nullptr; entry = entry->next) {
    entry->paused = true;
    paused.insert(entry->target);
  }
  forEachUpdateFrom(minPriority, [&paused](UpdateListEntry* entry) {
    entry->paused = true;
    paused.insert(entry->target);
  });
  return paused;
}

void Scheduler::resumeTargets(const std::set<void*>& targets) {
  // Targets unscheduled since the pause are skipped: the pointer serves only as a lookup key and
  // is not dereferenced.
  for (void* target : targets) resumeTarget(target);
}

// ---- Posted work ----

bool Scheduler::performFunctionInEngineThread(std::function<void()> function) {
  return _postedWork->post(std::move(function));
}

void Scheduler::removeAllFunctionsToBePerformedInEngineThread() { _postedWork->clear(); }

void Scheduler::runPostedFunctions() { _postedWork->runAll(); }

void Scheduler::shutDown() { _postedWork->close(); }

// ---- The frame ----

void Scheduler::update(float dt) {
  _updateHashLocked = true;
  if (_timeScale != 1.0f) dt *= _timeScale;

  runUpdateList(*_updatesNegList, dt);
  runUpdateList(*_updates0List, dt);
  runUpdateList(*_updatesPosList, dt);
  runTimers(dt);

  for (UpdateListEntry* entry : _updateDeleteVector) delete entry;
  _updateDeleteVector.clear();
  _updateHashLocked = false;
  // Cleared before the posted functions run: an unschedule from one of them must remove its entry
  // itself, as no walk is left to do it.
  _currentTarget = nullptr;

  runPostedFunctions();
}

void Scheduler::runUpdateList(const UpdateList& list, float dt) {
  for (UpdateListEntry* entry = list.head; entry != nullptr;) {
    // The successor is taken first: the callback may unschedule its own entry.
    UpdateListEntry* next = entry->next;
    // Both flags are tested at the call, so an entry paused or unscheduled by an earlier callback
    // in this frame is not run.
    if (!entry->paused && !entry->markedForDeletion) entry->callback(dt);
    entry = next;
  }
}

void Scheduler::runTimers(float dt) {
  for (TimerHashEntry* entry = _firstTimerEntry; entry != nullptr;) {
    _currentTarget = entry;
    _currentTargetSalvaged = false;
    if (!entry->paused) {
      // num is read again each round and timers are reached by index, so a callback may append to
      // this list even if the block moves.
      for (entry->timerIndex = 0; entry->timerIndex < entry->timers->num; ++entry->timerIndex) {
        entry->currentTimer = timerAt(entry, entry->timerIndex);
        entry->currentTimer->update(dt);
        // Drops the extra reference taken by abortIfCurrent; the timer may be destroyed here, so
        // currentTimer is cleared next.
        if (entry->currentTimer->isAborted()) entry->currentTimer->release();
        entry->currentTimer = nullptr;
      }
    }
    // Read only after the timers ran, since they may have removed the following entry, which is
    // freed at once.
    TimerHashEntry* next = entry->next;
    // An entry emptied during its own walk was kept alive until here.
    if (_currentTargetSalvaged && entry->timers->num == 0) removeTimerEntry(entry);
    entry = next;
  }
}

}  // namespace engine
