// "@nextPose", "@setPose", "@setPoseIndex" and the sound built-ins: an instance
// changes the pose it shows, plays and stops its character's sounds (waiting
// for one to end if asked), and sets or reads its own volume.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEPoseSoundBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
