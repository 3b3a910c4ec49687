// "@startAccelerometer", "@accelerationX", "@accelerationY", "@accelerationZ",
// "@tiltAngle", "@tiltScalar", "@battery", "@orientation", "@brightness" and
// "@setBrightness": a program reads the motion sensor, the battery and the
// orientation, and reads and sets the display's brightness.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PESensorBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
