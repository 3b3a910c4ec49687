// The built-ins that only read their arguments while they run and keep none of
// them: the operators and the assignments, which write their target through
// the instance. A scalar variable read into the argument list of one of these
// is handed over as the variable itself, with no copy, since nothing can tell
// the two apart (the frame still makes the copy should the variable change
// before the call). Any built-in not named here gets copies.
#pragma once

#include <string>

class PEArgumentReadingBuiltins {
 public:
  static bool contains(const std::string& name);
};
