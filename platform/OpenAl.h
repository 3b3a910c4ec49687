// OpenAL's functions, loaded when the audio device is first opened.
//
// Linked in, libopenal and its sound back-ends' libraries (ALSA, sndio) load
// and bind on every start; the device is opened on a thread of its own beside
// the window's creation, which is where the library is now loaded too.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/SharedLibrary.h"

// Every OpenAL function the engine calls.
// clang-format off
#define HALCY_OPENAL_FUNCTIONS(X) \
  X(alBufferData) X(alDeleteBuffers) X(alDeleteSources) X(alGenBuffers) X(alGenSources) X(alGetError) \
  X(alGetSourcef) X(alGetSourcei) X(alIsBuffer) X(alSourcePause) X(alSourcePlay) X(alSourceQueueBuffers) \
  X(alSourceStop) X(alSourceUnqueueBuffers) X(alSourcef) X(alSourcei) \
  X(alcOpenDevice) X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext) X(alcMakeContextCurrent) \
  X(alcGetError) X(alcGetIntegerv) X(alcCaptureOpenDevice) X(alcCaptureCloseDevice) X(alcCaptureStart) \
  X(alcCaptureStop) X(alcCaptureSamples)
// clang-format on

namespace platform {

struct OpenAlFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "OpenAL";
  static std::vector<std::string> libraries() { return {"libopenal.so.1"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_OPENAL_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const OpenAlFunctions& openAl() { return loadOnce<OpenAlFunctions>(); }

}  // namespace platform
