// Built-ins that connect a running program with the program editor hosting
// it: a breakpoint, the call counts kept for listeners, functions and loops,
// the editor's flags, the open project's kind and title, and tutorials.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEEditorBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
