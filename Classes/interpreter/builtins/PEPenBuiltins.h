// The pen of the calling instance: putting it down and lifting it, its size,
// colour, alpha, shift, font size, anchor, alignment and drawing layer, and
// drawing with it (stamps, texts, codes and pictures). None of them waits and
// none gives a value; the drawing itself belongs to the instance.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEPenBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
