// The built-ins that only read their arguments while they run and keep none of
// them: the operators and the assignments, which write their target through
// the instance. A scalar variable read into the argument list of one of these
// is handed over as the variable itself, with no copy, since nothing can tell
// the two apart (the frame still makes the copy should the variable change
// before the call). Any other built-in gets copies.
//
// The functions are noted, not their names: a probe or a replacement
// registered under one of these names is another function and gets copies.
#pragma once

#include <string>
#include <vector>

#include "interpreter/PEBuiltinFunction.h"

class PEArgumentReadingBuiltins {
 public:
  using Pointer = PEBuiltinFunction::Pointer;

  // Notes the function as one that only reads its arguments and gives it back,
  // for the registration of its name.
  static Pointer reader(Pointer function);
  // The noted function the table's entry holds, or null.
  static Pointer find(const PEBuiltinFunction& function);
  // Whether the entry still holds `reader`, one found by `find` earlier; false
  // for null.
  static bool stillHolds(const PEBuiltinFunction& function, Pointer reader) {
    return reader != nullptr && function.pointer() == reader;
  }
};
