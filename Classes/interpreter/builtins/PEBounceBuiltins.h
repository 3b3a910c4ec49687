// "@bounceAtEdge", "@bounceAtHit", "@angleToNearest" and "@angleToNearest2":
// turns of the calling instance off the stage edges, off an instance it
// touches, or toward the nearest instance. They change the heading only; the
// next forward move follows it.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEBounceBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
