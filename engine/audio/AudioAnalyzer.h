// Reads a stretch of a sound file away from the main thread and reduces it to
// waveform levels (see WaveformLevels). Every request is answered to its own
// callback, on the main thread, even when several overlap.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class AudioAnalyzer {
 public:
  // The levels, their count, the minimum (always 0) and the largest level.
  // The array is valid only during the call.
  using ReadSamplesCallback =
      std::function<void(const float* levels, unsigned count, float minimum, float maximum)>;

  // The analyzer of the process, made on first use and never released.
  static AudioAnalyzer* sharedInstance();

  // A sound that cannot be opened or read is answered with no levels
  // (null, 0, 0, 0).
  void readSamples(const std::string& path, double startTime, double endTime, uint32_t targetSamples,
                   ReadSamplesCallback onReadSamples);

 private:
  AudioAnalyzer() = default;
};

}  // namespace engine
