// "@setVariable", "@addToVariable" and "@evalVariable": assignment to the
// variable passed as the first argument. A local is written directly; an
// instance variable goes through the instance, so names backed by the
// instance's own state take effect, and the argument is made to agree with it.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEVariableBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
