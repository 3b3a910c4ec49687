// The listener registry and the frame timers live for one visit to the
// programming scene. The scene's destructor hands their release to the
// scheduler, so they go at the next scheduler update and not in the middle of
// the frame in which the scene is torn down.
#pragma once

class PEScriptServices {
 public:
  // Posts one function for the main thread that releases the frame timers and
  // then the listener registry; both stay reachable until the next scheduler
  // update has run it.
  static void postRelease();
};
