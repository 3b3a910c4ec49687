/*
 * Drives a Scheduler by hand, one update per step, and records which callbacks run, in which frame
 * and with what time. Within an update the per-frame entries run first, in order of priority, then
 * the timers target by target, then the work posted with performFunctionInEngineThread. A timer's
 * first update only arms it, which is why so many tests start with step(0.0f). Much of the file
 * changes the schedule from inside a callback, where the walk over entries has to survive removals
 * and additions. The last tests cover pausing, posting from other threads, shut-down and time
 * scale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Scheduler.h"

namespace engine {
namespace {

// The times are compared exactly. The timer cases use fractions such as 0.25 and 0.375, which
// floats hold without rounding.
struct Firing {
  int frame;
  float dt;
  bool operator==(const Firing&) const = default;
};

// Lets a failed comparison print the firings in readable form.
std::ostream& operator<<(std::ostream& out, const Firing& firing) {
  return out << "{frame " << firing.frame << ", dt " << firing.dt << "}";
}

class SchedulerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Null when a test has released the scheduler itself to watch what its end does.
    if (scheduler != nullptr) scheduler->release();
  }

  // Runs one update as frame number `frame`.
  void step(float dt) {
    scheduler->update(dt);
    // Counted after the update, so callbacks in the first step see frame 0.
    ++frame;
  }

  Scheduler* scheduler = new Scheduler();
  int frame = 0;
  std::vector<std::string> calls;
  // Distinct addresses to serve as targets.
  int targets[6] = {};
};

// ---- Timers over frames of different lengths ----

struct TimerCase {
  const char* name;
  float interval;
  // Counts the firings after the first one: 2 means three in all, and 0 means one.
  uint32_t repeat;
  // A delay above zero stands in for the interval at the first firing, which reports it as its dt.
  // Time left over carries on: with 0.75 and frames of 0.5, frame 2 reaches 1.0, fires and keeps
  // 0.25, so the next interval of 1 is full in frame 4.
  float delay;
  std::vector<float> frames;  // dt of each update; the first one arms the timer
  std::vector<Firing> expected;
  // Whether the key is still known after the last frame; a timer that has used up its repeats
  // removes itself.
  bool scheduledAfter;
};

// Makes the test framework show the case by its name.
void PrintTo(const TimerCase& timerCase, std::ostream* out) { *out << timerCase.name; }

class SchedulerTimerTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SchedulerTimerTest, FiresOnTheExpectedFramesWithTheExpectedTimes) {
  const TimerCase& param = GetParam();
  std::vector<Firing> firings;
  scheduler->schedule(
      [&](float dt) {
        firings.push_back({frame, dt});
      },
      &targets[0], param.interval, param.repeat, param.delay, false, "timer");
  for (float dt : param.frames) step(dt);
  EXPECT_EQ(firings, param.expected);
  EXPECT_EQ(scheduler->isScheduled("timer", &targets[0]), param.scheduledAfter);
}

// Take CatchUpStopsWhenRepeatsAreUsedUp: frame 0 arms, frame 1 brings 0.25 and frame 2 makes it
// 1.0. That pays for the delay of 0.375 and one interval of 0.5, leaving 0.125. Frame 3 raises it
// to 0.375 and frame 4 to 2.375, enough for four intervals, but only two of the four firings are
// left. An interval of 0 fires once per update with that frame's dt, even when the dt is 0.
INSTANTIATE_TEST_SUITE_P(
    Timers, SchedulerTimerTest,
    ::testing::Values(
        TimerCase{"RepeatTwoFiresThreeTimes",
                  1.0f,
                  2,
                  0.0f,
                  {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                  {{2, 1.0f}, {4, 1.0f}, {6, 1.0f}},
                  false},
        TimerCase{"DelayCarriesTheRestOver",
                  1.0f,
                  2,
                  0.75f,
                  {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                  {{2, 0.75f}, {4, 1.0f}, {6, 1.0f}},
                  false},
        TimerCase{"LongFrameCatchesUp",
                  1.0f,
                  REPEAT_FOREVER,
                  0.0f,
                  {0.5f, 2.5f, 0.5f},
                  {{1, 1.0f}, {1, 1.0f}, {2, 1.0f}},
                  true},
        TimerCase{"IntervalZeroFiresEveryUpdate",
                  0.0f,
                  REPEAT_FOREVER,
                  0.0f,
                  {0.25f, 0.5f, 0.0f, 0.25f},
                  {{1, 0.5f}, {2, 0.0f}, {3, 0.25f}},
                  true},
        TimerCase{"CatchUpStopsWhenRepeatsAreUsedUp",
                  0.5f,
                  3,
                  0.375f,
                  {0.0f, 0.25f, 0.75f, 0.25f, 2.0f, 1.0f},
                  {{2, 0.375f}, {2, 0.5f}, {4, 0.5f}, {4, 0.5f}},
                  false},
        TimerCase{"RepeatZeroWithDelayFiresOnce", 2.0f, 0, 0.5f, {0.0f, 1.0f, 3.0f}, {{1, 0.5f}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, SchedulingAKeyAgainResetsTheTimerAndKeepsItsCallback) {
  std::vector<std::string> fired;
  scheduler->schedule([&](float) { fired.push_back("first"); }, &targets[0], 1.0f, 0, 0.0f, false, "k");
  // The key is still in use, so this call changes the interval to 0.5 and drops its callback.
  scheduler->schedule([&](float) { fired.push_back("second"); }, &targets[0], 0.5f, 0, 0.0f, false, "k");
  step(0.0f);
  step(0.5f);  // the new interval counts; one timer fires once
  // Without repeats the one firing used the timer up, so this step adds nothing.
  step(0.5f);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});

  // Once used up, the same key makes a new timer with the new callback.
  scheduler->schedule([&](float) { fired.push_back("third"); }, &targets[0], 0.5f, 0, 0.0f, false, "k");
  step(0.0f);
  step(0.5f);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "third"}));
}

// ---- Removal during the walk ----

TEST_F(SchedulerTest, TimerThatUnschedulesItselfStopsCatchingUpAndTheNextTimerStillRuns) {
  int selfCount = 0;
  // Starts as true, so that false below can only come from the check inside the callback.
  bool scheduledInsideCall = true;
  std::vector<float> nextTimer;
  scheduler->schedule(
      [&](float) {
        ++selfCount;
        scheduler->unschedule("self", &targets[0]);
        // Reads its captures after the timer has unscheduled itself, so the scheduler has to keep
        // a running callback alive until it returns.
        scheduledInsideCall = scheduler->isScheduled("self", &targets[0]);
      },
      &targets[0], 1.0f, false, "self");
  scheduler->schedule([&](float dt) { nextTimer.push_back(dt); }, &targets[0], 1.0f, false, "next");

  step(0.0f);
  step(3.0f);  // would fire three times without the unschedule
  EXPECT_EQ(selfCount, 1);
  EXPECT_FALSE(scheduledInsideCall);
  // The long frame holds three intervals of 1, and the timer after the removed one gets all of
  // them.
  EXPECT_EQ(nextTimer, (std::vector<float>{1.0f, 1.0f, 1.0f}));
  step(1.0f);
  EXPECT_EQ(selfCount, 1);
  EXPECT_EQ(nextTimer.size(), 4u);
}

TEST_F(SchedulerTest, TimerThatUnschedulesTheFollowingTimerSkipsItButNotTheOneAfter) {
  std::vector<std::string> fired;
  scheduler->schedule(
      [&](float) {
        fired.push_back("a");
        // Removes the entry that the walk would visit next. The walk has to go on with "c",
        // neither running "b" nor stepping over one entry too many.
        scheduler->unschedule("b", &targets[0]);
      },
      &targets[0], 0.0f, false, "a");
  scheduler->schedule([&](float) { fired.push_back("b"); }, &targets[0], 0.0f, false, "b");
  scheduler->schedule([&](float) { fired.push_back("c"); }, &targets[0], 0.0f, false, "c");
  step(0.0f);
  step(0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "c"}));
}

TEST_F(SchedulerTest, LastFiringThatReschedulesItsOwnKeyKeepsTheNewTimer) {
  int renewed = 0;
  scheduler->schedule(
      [&](float) {
        // Frees the key while its timer is still running, so the next call makes a new timer
        // instead of adjusting the old one. When the old timer then ends, it must remove itself
        // and not whatever now holds the key.
        scheduler->unschedule("k", &targets[0]);
        scheduler->schedule([&](float) { ++renewed; }, &targets[0], 1.0f, false, "k");
      },
      &targets[0], 1.0f, 0, 0.0f, false, "k");
  step(0.0f);
  step(1.0f);  // the old timer is used up here, after its callback replaced it
  EXPECT_TRUE(scheduler->isScheduled("k", &targets[0]));
  step(1.0f);  // the new timer was armed by the same walk
  EXPECT_EQ(renewed, 1);
}

TEST_F(SchedulerTest, UnscheduleAllForTheTargetBeingWalkedEndsItsWalk) {
  std::vector<std::string> fired;
  scheduler->schedule(
      [&](float) {
        fired.push_back("a");
        // Takes away the timer being run together with the rest of its target. "b" must not run
        // any more, while the walk goes on to the next target in the same frame.
        scheduler->unscheduleAllForTarget(&targets[0]);
      },
      &targets[0], 0.0f, false, "a");
  scheduler->schedule([&](float) { fired.push_back("b"); }, &targets[0], 0.0f, false, "b");
  scheduler->schedule([&](float) { fired.push_back("other"); }, &targets[1], 0.0f, false, "c");
  step(0.0f);
  step(0.1f);
  step(0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "other", "other"}));
  EXPECT_FALSE(scheduler->isScheduled("b", &targets[0]));
}

TEST_F(SchedulerTest, TargetsAreWalkedInCreationOrderAndAReturningTargetGoesLast) {
  std::vector<int> fired;
  // Builds a callback that keeps its id by value, since the parameter is gone by the time the
  // callback runs.
  auto every = [&](int id) { return [&fired, id](float) { fired.push_back(id); }; };
  for (int id : {0, 1, 2}) scheduler->schedule(every(id), &targets[id], 0.0f, false, "t");
  // This was the target's only timer, so the target gives up its place. Scheduled again, it joins
  // at the end.
  scheduler->unschedule("t", &targets[0]);
  scheduler->schedule(every(0), &targets[0], 0.0f, false, "t");
  step(0.0f);
  step(0.1f);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 0}));
}

TEST_F(SchedulerTest, TimerScheduledForANewTargetDuringTheWalkIsArmedInTheSameFrame) {
  std::vector<Firing> late;
  scheduler->schedule(
      [&](float) {
        // The target is new and lands behind the one being walked, so the walk still reaches it in
        // frame 1.
        scheduler->schedule([&](float dt) { late.push_back({frame, dt}); }, &targets[1], 0.5f, false, "late");
      },
      &targets[0], 0.0f, 0, 0.0f, false, "once");
  step(0.0f);
  step(0.25f);  // fires "once", which adds "late"; the same walk arms it
  step(0.25f);
  step(0.25f);
  // Arming in frame 1 counts no time; frames 2 and 3 bring 0.25 each and fill the interval of 0.5.
  // Armed one frame later, it would not have fired yet.
  EXPECT_EQ(late, (std::vector<Firing>{{3, 0.5f}}));
}

TEST_F(SchedulerTest, UnscheduleAllFromInsideTheUpdateStopsEverythingElse) {
  scheduler->schedulePerFrame([&](float) { calls.push_back("early"); }, &targets[0], -1, false);
  scheduler->schedulePerFrame([&](float) { calls.push_back("late"); }, &targets[1], 1, false);
  scheduler->schedule(
      [&](float) {
        calls.push_back("reset");
        // Clears everything while two loops are under way: the timers of this target and the
        // targets behind it.
        scheduler->unscheduleAll();
      },
      &targets[2], 0.0f, false, "a");
  scheduler->schedule([&](float) { calls.push_back("same target"); }, &targets[2], 0.0f, false, "b");
  scheduler->schedule([&](float) { calls.push_back("other target"); }, &targets[3], 0.0f, false, "c");
  step(0.0f);
  // The arming step already ran both per-frame callbacks; only what follows is of interest.
  calls.clear();
  scheduler->performFunctionInEngineThread([&] { calls.push_back("posted"); });
  step(0.1f);
  // A second update shows that the schedule stays empty, as it adds no entry to the list.
  step(0.1f);
  // Posted work is not a schedule: it still runs.
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "late", "reset", "posted"}));
}

// ---- Per-frame updates ----

TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityThenInSchedulingOrder) {
  const std::vector<std::pair<int, int>> scheduled = {{0, 5}, {1, 0}, {2, -3}, {3, PRIORITY_SYSTEM},
                                                      {4, 5}, {5, 0}};
  std::vector<int> order;
  for (auto [id, priority] : scheduled) {
    scheduler->schedulePerFrame([&order, id = id](float) { order.push_back(id); }, &targets[id], priority,
                                false);
  }
  step(0.1f);
  // Lower priorities run first, so the system priority leads, then -3. Targets 1 and 5 share
  // priority 0, and 0 and 4 share 5; each pair keeps its scheduling order.
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 5, 0, 4}));

  // Per-frame callbacks run before timers, and timers before posted work.
  order.clear();
  scheduler->performFunctionInEngineThread([&] { order.push_back(100); });
  scheduler->schedule([&](float) { order.push_back(50); }, &targets[0], 0.0f, false, "t");
  step(0.1f);
  step(0.1f);
  // The first step records six per-frame entries and only arms the timer, so the posted function
  // is the seventh, at index 6. The second step adds six more and ends with the timer's 50.
  EXPECT_EQ(std::vector<int>(order.begin() + 6, order.begin() + 7), std::vector<int>{100});
  EXPECT_EQ(order.back(), 50);
}

TEST_F(SchedulerTest, SchedulingAgainWithTheSamePriorityKeepsTheOldCallback) {
  scheduler->schedulePerFrame([&](float) { calls.push_back("old"); }, &targets[0], 0, false);
  scheduler->schedulePerFrame([&](float) { calls.push_back("new"); }, &targets[0], 0, false);
  step(0.1f);
  // A changed priority replaces the entry, callback included. The old one must not run beside it,
  // which the list of only two calls confirms.
  scheduler->schedulePerFrame([&](float) { calls.push_back("moved"); }, &targets[0], 1, false);
  step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"old", "moved"}));
}

TEST_F(SchedulerTest, UnschedulingTheNextEntryDuringTheWalkSkipsItThisFrame) {
  scheduler->schedulePerFrame(
      [&](float) {
        calls.push_back("a");
        // Target 1 is the very next entry; the walk has to pass on to "c" without touching what
        // was removed.
        scheduler->unscheduleUpdate(&targets[1]);
        // Scheduled behind the walk's position: runs in this frame.
        scheduler->schedulePerFrame([&](float) { calls.push_back("late"); }, &targets[3], 7, false);
      },
      &targets[0], 0, false);
  scheduler->schedulePerFrame([&](float) { calls.push_back("b"); }, &targets[1], 0, false);
  scheduler->schedulePerFrame([&](float) { calls.push_back("c"); }, &targets[2], 0, false);
  step(0.1f);
  // The added entry has priority 7, behind everything still to be walked, so it runs in the same
  // single step.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "late"}));
}

TEST_F(SchedulerTest, EntryThatUnschedulesItselfAndIsScheduledAgainRunsOnceNextFrame) {
  std::function<void(float)> again = [&](float) { calls.push_back("again"); };
  scheduler->schedulePerFrame(
      [&](float) {
        calls.push_back("first");
        scheduler->unscheduleUpdate(&targets[0]);
        // Puts a new entry for the same target and priority into the list while the old one is
        // still running.
        scheduler->schedulePerFrame(again, &targets[0], 0, false);
      },
      &targets[0], 0, false);
  step(0.1f);
  step(0.1f);
  // Had the new entry also run in the first frame, "again" would appear twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "again"}));
}

// One list serves both functions: update records the time as it is and tick records it negated, so
// the sign tells which was called.
struct Updatable : Ref {
  std::vector<float> seen;
  void update(float dt) { seen.push_back(dt); }
  void tick(float dt) { seen.push_back(-dt); }
};

TEST_F(SchedulerTest, ScheduleUpdateAndMemberFunctionTimersCallTheTarget) {
  auto* target = new Updatable();
  scheduler->scheduleUpdate(target, 0, false);
  // The cast to a member of the base class is sound because the object passed with it really is an
  // Updatable.
  scheduler->schedule(static_cast<SEL_SCHEDULE>(&Updatable::tick), target, 0.5f, false);
  EXPECT_TRUE(scheduler->isScheduled(static_cast<SEL_SCHEDULE>(&Updatable::tick), target));
  step(0.25f);
  step(0.5f);
  scheduler->unschedule(static_cast<SEL_SCHEDULE>(&Updatable::tick), target);
  EXPECT_FALSE(scheduler->isScheduled(static_cast<SEL_SCHEDULE>(&Updatable::tick), target));
  step(0.5f);
  // The first step only arms the timer. In the second, update adds 0.5 and then tick adds -0.5;
  // after unschedule only update is left.
  EXPECT_EQ(target->seen, (std::vector<float>{0.25f, 0.5f, -0.5f, 0.5f}));
  // Takes the target out of the schedule before the test lets go of it.
  scheduler->unscheduleAllForTarget(target);
  target->release();
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityKeepsOnlyLowerPerFrameEntries) {
  const std::vector<std::pair<int, int>> scheduled = {{0, PRIORITY_SYSTEM}, {1, -5}, {2, 0}, {3, 4}, {4, 9}};
  for (auto [id, priority] : scheduled) {
    scheduler->schedulePerFrame([this, id = id](float) { calls.push_back(std::to_string(id)); }, &targets[id],
                                priority, false);
  }
  // A timer target loses everything, its per-frame entry included.
  scheduler->schedule([this](float) { calls.push_back("timer"); }, &targets[0], 0.0f, false, "t");
  // Target 4 goes because 9 is not below 5, and target 0 because it has a timer, in spite of its
  // system priority. Those with -5, 0 and 4 stay.
  scheduler->unscheduleAllWithMinPriority(5);
  step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "3"}));

  calls.clear();
  // The limit itself is included: the entry with priority exactly -5 goes too.
  scheduler->unscheduleAllWithMinPriority(-5);
  step(0.1f);
  EXPECT_TRUE(calls.empty());
}

// ---- Pausing ----

TEST_F(SchedulerTest, PausedTargetAccumulatesNoTime) {
  std::vector<Firing> firings;
  scheduler->schedule([&](float dt) { firings.push_back({frame, dt}); }, &targets[0], 1.0f, false, "t");
  scheduler->schedulePerFrame([&](float) { calls.push_back("frame"); }, &targets[0], 0, false);
  step(0.0f);
  step(0.75f);
  scheduler->pauseTarget(&targets[0]);
  EXPECT_TRUE(scheduler->isTargetPaused(&targets[0]));
  // Ten units of time pass while the target is paused, and none of them may reach the timer.
  step(5.0f);
  step(5.0f);
  scheduler->resumeTarget(&targets[0]);
  step(0.25f);
  // The 0.75 from before the pause is kept, and 0.25 after it completes the interval, in frame 4.
  // The per-frame callback ran in frames 0, 1 and 4, hence three calls.
  EXPECT_EQ(firings, (std::vector<Firing>{{4, 1.0f}}));
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SchedulerTest, PauseOfAnUnscheduledTargetIsNotRemembered) {
  // Nothing is scheduled for this target yet, so there is no entry that could hold the paused
  // state, and the later one starts running.
  scheduler->pauseTarget(&targets[0]);
  EXPECT_FALSE(scheduler->isTargetPaused(&targets[0]));
  scheduler->schedulePerFrame([&](float) { calls.push_back("runs"); }, &targets[0], 0, false);
  step(0.1f);
  EXPECT_EQ(calls.size(), 1u);

  // A target scheduled paused stays so; scheduling it again does not change that.
  scheduler->schedule([&](float) { calls.push_back("timer"); }, &targets[1], 0.0f, true, "t");
  // The paused argument counts only when the target is first entered; for a known target this
  // false is ignored.
  scheduler->schedule([&](float) {}, &targets[1], 0.0f, false, "u");
  EXPECT_TRUE(scheduler->isTargetPaused(&targets[1]));
}

TEST_F(SchedulerTest, PauseAllWithMinPriorityAndResumeTargets) {
  scheduler->schedulePerFrame([&](float) { calls.push_back("system"); }, &targets[0], PRIORITY_SYSTEM, false);
  scheduler->schedulePerFrame([&](float) { calls.push_back("zero"); }, &targets[1], 0, false);
  scheduler->schedule([&](float) { calls.push_back("timer"); }, &targets[2], 0.0f, false, "t");
  const std::set<void*> paused = scheduler->pauseAllTargetsWithMinPriority(-1);
  // The set names what was paused, so the caller can resume just that. Priority 0 is not below -1,
  // and a target with timers is taken whatever the limit; the system entry keeps running.
  EXPECT_EQ(paused, (std::set<void*>{&targets[1], &targets[2]}));
  step(0.1f);
  step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"system", "system"}));

  calls.clear();
  scheduler->resumeTargets(paused);
  step(0.1f);  // the timer was never updated while paused: this only arms it
  step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"system", "zero", "system", "zero", "timer"}));
}

// ---- Posted work and time scale ----

TEST_F(SchedulerTest, FunctionsPostedFromOtherThreadsRunInPostingOrderAtTheNextUpdate) {
  std::vector<int> ran;
  std::thread worker([&] {
    // Copies the loop counter, as the function runs long after the loop has ended.
    for (int i = 0; i < 5; ++i) scheduler->performFunctionInEngineThread([&ran, i] { ran.push_back(i); });
  });
  // Joining before the step makes sure that all five are in the queue and that the worker no
  // longer touches it.
  worker.join();
  EXPECT_TRUE(ran.empty());
  step(0.1f);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));

  // Posted while the posted functions run: waits for the next update.
  scheduler->performFunctionInEngineThread([&] {
    // The running function waits for a thread that posts. This ends only if the queue is not
    // locked while posted functions run; otherwise both would wait for ever.
    std::thread late([&] { scheduler->performFunctionInEngineThread([&] { ran.push_back(99); }); });
    late.join();
  });
  step(0.1f);
  EXPECT_EQ(ran.size(), 5u);
  step(0.1f);
  EXPECT_EQ(ran.back(), 99);

  scheduler->performFunctionInEngineThread([&] { ran.push_back(-1); });
  // Drops the waiting function unrun, so the last value stays 99.
  scheduler->removeAllFunctionsToBePerformedInEngineThread();
  step(0.1f);
  EXPECT_EQ(ran.back(), 99);
}

// A thread that outlives the frames (a network transfer ending late) posts to
// the shared queue: what was accepted runs at the shut-down, what comes after
// is refused and dropped unrun, so its poster lets go of what it holds, and
// nothing keeps the scheduler or the work alive.
TEST_F(SchedulerTest, ShutDownRunsWhatWasPostedAndRefusesLaterPosts) {
  std::vector<std::string> ran;
  // The shared pointer keeps the queue usable after the scheduler is gone, which a late thread
  // depends on.
  std::shared_ptr<PostedWork> queue = scheduler->getPostedWork();
  // Its use count tells whether the functions that captured a copy have been destroyed.
  auto held = std::make_shared<int>(0);
  EXPECT_TRUE(scheduler->performFunctionInEngineThread([&ran] { ran.push_back("before"); }));
  std::thread worker([&] { EXPECT_TRUE(queue->post([&ran, held] { ran.push_back("from a thread"); })); });
  worker.join();
  scheduler->shutDown();
  // Both ran inside shutDown, in posting order, without any update.
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "from a thread"}));

  EXPECT_FALSE(scheduler->performFunctionInEngineThread([&ran, held] { ran.push_back("after"); }));
  scheduler->release();
  // Keeps TearDown from releasing the scheduler a second time.
  scheduler = nullptr;
  // Posts to a queue whose scheduler no longer exists; it must answer false and leave the function
  // unrun.
  std::thread late([&] { EXPECT_FALSE(queue->post([&ran, held] { ran.push_back("late"); })); });
  late.join();
  EXPECT_EQ(ran.size(), 2u);
  // The refused functions were destroyed with what they captured.
  EXPECT_EQ(held.use_count(), 1);
}

// The scheduler's end shuts it down too: a scheduler no director ran still
// runs what it accepted.
TEST_F(SchedulerTest, GoingRunsWhatWasPosted) {
  bool ran = false;
  scheduler->performFunctionInEngineThread([&ran] { ran = true; });
  std::shared_ptr<PostedWork> queue = scheduler->getPostedWork();
  scheduler->release();
  scheduler = nullptr;
  // The last release ran the function before it returned.
  EXPECT_TRUE(ran);
  EXPECT_FALSE(queue->post([] {}));
}

TEST_F(SchedulerTest, TimeScaleScalesCallbacksAndTimers) {
  std::vector<float> perFrame;
  std::vector<float> timer;
  scheduler->setTimeScale(0.5f);
  scheduler->schedulePerFrame([&](float dt) { perFrame.push_back(dt); }, &targets[0], 0, false);
  scheduler->schedule([&](float dt) { timer.push_back(dt); }, &targets[1], 0.0f, false, "t");
  step(1.0f);
  step(1.0f);
  EXPECT_EQ(perFrame, (std::vector<float>{0.5f, 0.5f}));
  // Half of each frame of 1.0 arrives, in both kinds of callback. The timer has one entry less
  // because its first update only armed it.
  EXPECT_EQ(timer, (std::vector<float>{0.5f}));
}

}  // namespace
}  // namespace engine
