// "@setInstrument", "@loadNote", "@playNote", "@playNoteAndWait", "@loadDrum",
// "@playDrum", "@playDrumAndWait", "@rest" and "@playSystemSoundEffect": an
// instance chooses its instrument, prepares and plays notes, chords and drums
// through the shared synthesizer, rests in step with the music, and plays one
// of the application's own sound effects.
#pragma once

#include "interpreter/PEBuiltinFunction.h"

class PEMusicBuiltins {
 public:
  static void registerAll(PEBuiltinTable& table);
  // The length of that many beats at the tempo, in seconds: beats limited to
  // 0 … 100 and the tempo to 20 … 500, NaN counting as the upper limit.
  static float secondsOf(float beats, float tempo);
};
