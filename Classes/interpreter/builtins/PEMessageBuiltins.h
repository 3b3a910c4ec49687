// "@sendMessage", "@sendMessage2", their "…AndWait" forms and "@leave": a
// script starts the listener scripts of other instances, optionally waiting for
// them, or takes its own instance off the stage for good.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEMessageBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
