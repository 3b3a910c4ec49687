// The instance's re-entrant lock around synchronized bodies, as the processors
// hand it on: always to the oldest waiter alone, also when its holder ends.
#include <vector>

#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "stage/PEInstance.h"

void PEProcessor::passLockOn() {
  while (PEProcessor* next = _instance->dequeueWaiter()) {
    // Processors leave the queue when they end; one that ended with the others
    // at once (destroyAll) gets nothing.
    if (next->_run.ended) continue;
    _instance->tryLock(next);
    next->_lockQueued = false;
    next->_run.waiting = false;
    return;
  }
}

void PEProcessor::leaveLock() {
  if (_instance->unlock(this)) passLockOn();
}

void PEProcessor::giveUpLock() {
  if (_lockQueued) {
    // Out of the queue, the others keeping their order.
    std::vector<PEProcessor*> others;
    while (PEProcessor* waiter = _instance->dequeueWaiter()) {
      if (waiter != this) others.push_back(waiter);
    }
    for (PEProcessor* waiter : others) _instance->enqueueWaiter(waiter);
    _lockQueued = false;
  }
  // One entry for every synchronized body the processor holds the lock in; a
  // processor that never got the lock is refused by unlock.
  bool freed = false;
  for (PEProcessorStackState* frame : getFrameStack()) {
    if (frame->getKind() == PEFrameKind::SYNCHRONIZED) freed = _instance->unlock(this) || freed;
  }
  if (freed) passLockOn();
}
