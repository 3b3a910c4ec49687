// The language's operators and mathematical functions: joining texts,
// arithmetic, logic, comparison, rounding, bitwise operations and the
// elementary functions. None of them waits or looks at the calling instance.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEOperatorBuiltins {
 public:
  // Adds every operator to the table, in the order the language lists them.
  static void registerAll(PEBuiltinTable& table);
};
