// "@getTeacherMode", "@skillLevel", "@nickname", "@platform", "@cm2px",
// "@stopwatch", "@resetStopwatch", "@getInstanceVariable",
// "@getInstanceVariables" and "@isCharacter": a program asks who uses the
// application and on what, how long the stage's stopwatch has run, and what
// other instances hold.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEQueryBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
  // The dots per inch "@cm2px" reads; null restores the screen's. Tests only.
  static void setDpiForTesting(int (*dpi)());
};
