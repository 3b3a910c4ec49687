// The interpreter's share of a drawn frame, as the programming scene runs it
// once the frame timers have fired and the queued events have become
// processors: steps for every runnable processor, again and again while some
// processor can go on and the 14 ms budget lasts, then the autorelease drain.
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
  // so a pass ends at most this many rounds after its budget ran out.
  static constexpr int kMaxRoundsPerReading = 64;

  using Clock = std::function<int64_t()>;

  // One pass measured by the clock (milliseconds); answers how many rounds of
  // `PEProcessor::updateAll` it made.
  static int run(const Clock& clock);
};
