// Stage sensing and placement: the stage's edges, which instances the calling
// instance touches, which stage edges it crosses, its place in the drawing
// order, whether its instance runs other scripts, and moves that keep it on or
// wrap it around the stage.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PESensingBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
