// The synthesizer's note rendering, in a module of its own loaded at the first
// note: it is written with STK, whose library brings its audio and MIDI
// back-ends and their codecs (some twenty libraries) into any process linked
// with it, though the renderer only reads and writes WAV files.
#pragma once

#include <cstddef>

#include "platform/SharedLibrary.h"

extern "C" {

// A sample file read whole into memory, kept for every later note.
struct HalcyNoteSample;

// The rate every sample is read and every note is written at; STK prints nothing.
void halcy_notes_set_up(double sampleRate);
// The sample, or null when it cannot be read (why, in the message).
HalcyNoteSample* halcy_notes_open_sample(const char* path, unsigned long bufferFrames, char* message,
                                         size_t messageSize);
// Back to the sample's start, for the next note.
void halcy_notes_rewind_sample(HalcyNoteSample* sample);
void halcy_notes_close_sample(HalcyNoteSample* sample);
// Writes a mono 16-bit WAV file of the sample shifted by the pitch ratio: the
// first latencyFrames outputs dropped, then sustainFrames frames, then a
// release of releaseSeconds fading to silence. The frames written, or -1 when
// rendering failed (why, in the message).
long halcy_notes_write(const char* path, HalcyNoteSample* sample, double shift, long sustainFrames,
                       long latencyFrames, double releaseSeconds, char* message, size_t messageSize);
}

// clang-format off
#define HALCY_NOTE_RENDERING_FUNCTIONS(X) \
  X(halcy_notes_set_up) X(halcy_notes_open_sample) X(halcy_notes_rewind_sample) \
  X(halcy_notes_close_sample) X(halcy_notes_write)
// clang-format on

namespace platform {

struct NoteRenderingFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "note rendering";
  // The module beside the running program, else the one of the build tree it
  // was built in.
  static std::vector<std::string> libraries();
  HALCY_LIBRARY_FUNCTIONS(HALCY_NOTE_RENDERING_FUNCTIONS)
};

// Loads the module at the first call, from any thread.
inline const NoteRenderingFunctions& noteRendering() { return loadOnce<NoteRenderingFunctions>(); }

}  // namespace platform
