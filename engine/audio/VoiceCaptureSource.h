// Where the voice recorder's samples come from: the default microphone
// through OpenAL Soft capture, or whatever a test installs in its place (a
// machine without a microphone cannot be recorded from otherwise).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class VoiceCaptureSource {
 public:
  using Factory = std::function<std::unique_ptr<VoiceCaptureSource>()>;

  virtual ~VoiceCaptureSource() = default;

  // Opens the input for mono signed 16-bit samples at the rate; false when
  // there is no input to record from or it refuses the format.
  virtual bool open(uint32_t sampleRate, size_t bufferFrames) = 0;
  virtual bool start() = 0;
  // Waits until `frames` frames were captured and copies them out. After
  // stop it copies what is left, up to `frames`, and then answers 0.
  // Called on the recorder's capture thread.
  virtual size_t read(int16_t* samples, size_t frames) = 0;
  // Ends capturing; a read waiting on another thread returns. Any thread.
  virtual void stop() = 0;

  // A new source from the installed factory, else an OpenAL capture source.
  static std::unique_ptr<VoiceCaptureSource> create();
  // Replaces the default source; an empty factory restores it.
  static void setFactory(Factory factory);
};

}  // namespace engine
