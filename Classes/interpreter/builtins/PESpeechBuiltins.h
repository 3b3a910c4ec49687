// "@say", "@ask", "@stopSaying", "@sleep" and "@dump": an instance speaks in a
// balloon, asks a question and waits for the typed answer, takes its balloons
// away, pauses its script, or writes a line to the log.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PESpeechBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
};
