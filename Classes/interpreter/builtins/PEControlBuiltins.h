// Built-ins that act on the run as a whole: the lesson's stars and step count,
// opening another project, the screen's Play and Stop buttons, stopping
// scripts, and whether the caller's script is about to end.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEControlBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
