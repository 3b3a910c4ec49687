// "@random", "@date", "@time", "@timeInMillis", "@setFps" and "@fps": random
// integers from the shared generator, the application clock and calendar, and
// the frame rate the whole application draws at.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PETimeBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
