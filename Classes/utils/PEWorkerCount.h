// Counts the background threads that may still reach a user or a store of
// the application, so the application can free them only after the last one
// has ended instead of leaving them to the end of the process.
#pragma once

#include <chrono>
#include <memory>

class PEWorkerCount {
 public:
  // A ticket for one worker, taken before the thread starts: the worker
  // counts until the last copy of its ticket goes (the thread ended, or the
  // work was dropped without running).
  static std::shared_ptr<void> enter();
  // The workers whose tickets are still held.
  static int running();
  // Waits until no worker runs, at most for the given time; false when some
  // still ran at its end.
  static bool waitUntilNone(std::chrono::milliseconds limit);
};
