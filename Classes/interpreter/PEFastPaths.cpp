/*
 * Reports each path's counts since the last reset, working some hits out from other counters
 * instead of storing them.
 */
#include "interpreter/PEFastPaths.h"

#include "interpreter/PEProcessor.h"

PEFastPaths::Counts PEFastPaths::counts(Path path) {
  // A copy, so the hits added below never pile up in the stored counts when asked again.
  Counts counts = s_counts[index(path)];
  const uint64_t returns = PEProcessor::getReturnOfOneReadCount() - s_returnsOfOneReadAtReset;
  switch (path) {
    case Path::PLAN: {
      const Counts& computed = s_counts[index(Path::COMPUTED)];
      // With 5 computed, 2 missed and 1 fallen back, PLAN gains 8 hits.
      counts.hits += computed.hits + computed.misses + computed.fallbacks;
      break;
    }
    case Path::DIRECT_CALL:
      // The returns of one read count among the calls made straight.
      counts.hits = PEProcessor::getDirectCallCount() - s_directCallsAtReset - returns;
      break;
    case Path::RETURN_OF_ONE_READ:
      counts.hits = returns;
      break;
    default:
      break;
  }
  return counts;
}

void PEFastPaths::reset() {
  s_counts = {};
  // The processor's totals are not zeroed here; their values now become the base that counts()
  // subtracts.
  s_directCallsAtReset = PEProcessor::getDirectCallCount();
  s_returnsOfOneReadAtReset = PEProcessor::getReturnOfOneReadCount();
}
