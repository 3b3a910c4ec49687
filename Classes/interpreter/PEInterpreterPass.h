// The interpreter's share of a drawn frame, as the programming scene runs it
// once the frame timers have fired and the queued events have become
// processors: steps for every runnable processor, again and again while some
// processor can go on and the 14 ms budget lasts, then the autorelease drain.
// The scene's pass and the benchmarks both run their rounds here.
#pragma once

#include <cstdint>
#include <functional>

class PEInterpreterPass {
 public:
  // Milliseconds from the start of a pass after which no further round begins.
  static constexpr int64_t kBudgetMillis = 14;
  // Rounds made at most between two readings of the clock. A round of a single
  // processor is one step, far shorter than reading the clock, so fast rounds
  // are grouped; the group grows only while the clock shows no time passing,
  // so a pass ends at most a group's length of rounds after its budget ran
  // out. A group
  // ends early where the steps of a call or a condition taken at once would
  // not fit in it, so that they are taken at once in the next group; it
  // never makes more rounds than it was given.
  static constexpr int kMaxRoundsPerReading = 64;
  // Of a group's rounds, those that are steps of one processor running alone
  // may be more: each is a single step, and a group grows this long only
  // after half as many let no millisecond pass. The group's walks over the
  // live list stay within the length above.
  static constexpr int kMaxLaneRoundsPerReading = 256;

  using Clock = std::function<int64_t()>;

  // One pass measured by the clock (milliseconds) from now, with the usual
  // budget; answers how many rounds of `PEProcessor::updateAll` it made.
  static int run(const Clock& clock);
  // The rounds of a pass that began at `start` on the clock (the scene reads it
  // before turning its events into processors), at least one, while some
  // processor can go on and no more than `budget` milliseconds have passed;
  // then the drain. Answers the number of rounds.
  static int runRounds(int64_t start, int64_t budget, const Clock& clock);
};
