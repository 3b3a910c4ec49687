// The scheduler's bookkeeping records; only Scheduler.cpp uses them.
#pragma once

#include <cstdint>

#include "engine/base/RefArray.h"
#include "engine/base/Timer.h"

namespace engine {

// One target's per-frame callback, linked into the list of its priority sign.
struct UpdateListEntry {
  UpdateListEntry* prev = nullptr;
  UpdateListEntry* next = nullptr;
  SchedulerFunc callback;
  void* target = nullptr;
  int priority = 0;
  bool paused = false;
  bool markedForDeletion = false;
};

struct UpdateList {
  UpdateListEntry* head = nullptr;
  UpdateListEntry* tail = nullptr;
};

// Index from a target to its per-frame entry.
struct UpdateHashEntry {
  UpdateList* list = nullptr;
  UpdateListEntry* entry = nullptr;
  void* target = nullptr;
};

// One target's timers, walked by index while timers come and go.
struct TimerHashEntry {
  refArray* timers = nullptr;
  void* target = nullptr;
  int timerIndex = 0;             // the timer being updated
  Timer* currentTimer = nullptr;  // null outside its update
  bool paused = false;
  // Creation order, so every frame walks the targets the same way.
  TimerHashEntry* previous = nullptr;
  TimerHashEntry* next = nullptr;
};

}  // namespace engine
