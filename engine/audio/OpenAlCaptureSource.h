// The default microphone through OpenAL Soft's capture extension.
#pragma once

#include <AL/alc.h>

#include <atomic>

#include "engine/audio/VoiceCaptureSource.h"

namespace engine {

class OpenAlCaptureSource : public VoiceCaptureSource {
 public:
  ~OpenAlCaptureSource() override;

  bool open(uint32_t sampleRate, size_t bufferFrames) override;
  bool start() override;
  size_t read(int16_t* samples, size_t frames) override;
  void stop() override;

 private:
  ALCdevice* _device = nullptr;
  std::atomic<bool> _stopped{false};
};

}  // namespace engine
