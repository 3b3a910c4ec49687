// "@forward", "@forwardN", "@hideN", "@showN" and "@scaleByN": moves of the
// calling instance along its heading, and fades and size changes over time
// that make the calling script wait until they have finished.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEMotionBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
