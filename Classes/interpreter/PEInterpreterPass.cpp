#include "interpreter/PEInterpreterPass.h"

#include <algorithm>

#include "interpreter/PEProcessor.h"
#include "script/PEObject.h"

int PEInterpreterPass::run(const Clock& clock) { return runRounds(clock(), kBudgetMillis, clock); }

int PEInterpreterPass::runRounds(int64_t start, int64_t budget, const Clock& clock) {
  int64_t lastReading = start;
  int rounds = 0;
  // Rounds to make before the next reading.
  int group = 1;
  for (;;) {
    int made = 0;
    // A group may end a little early, before steps taken at once that would
    // not fit in it: they begin the next group, after the clock is read.
    const int runnable = PEProcessor::updateRoundsOfPass(group, std::min(group, kMaxRoundsPerReading), made);
    rounds += made;
    if (runnable == 0) break;
    const int64_t now = clock();
    if (now - start > budget) break;
    // A group that let no millisecond pass was short: the next one may be twice
    // as long. Once time shows, the clock is read after every round again, so
    // rounds that have become slow are soon measured one by one.
    if (now == lastReading) {
      if (group < kMaxLaneRoundsPerReading) group *= 2;
    } else {
      group = 1;
    }
    lastReading = now;
  }
  PEProcessor::syncDeferredMarks();
  PEObject::drainAutoreleasePool();
  return rounds;
}
