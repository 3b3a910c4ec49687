// Reduces a stretch of sound to a fixed number of level values for drawing
// its waveform: each level is the mean positive amplitude (0 to 32,767) of
// the first channel over one slice of the stretch. The samples pass through
// once and are not kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AudioDecoder;

class WaveformLevels {
 public:
  // The stretch [startSample, endSample) in target slices of whole samples.
  WaveformLevels(uint64_t startSample, uint64_t endSample, uint32_t target);

  // Adds interleaved frames; only the first channel counts. Slices carry on
  // from one call to the next.
  void add(const int16_t* interleaved, size_t frames, uint32_t channels);

  // One level per whole slice added so far; a last incomplete slice is not.
  const std::vector<float>& levels() const { return _levels; }
  // The largest level, 0 when there is none.
  float maximum() const { return _maximum; }
  uint64_t sliceLength() const { return _sliceLength; }

 private:
  uint64_t _sliceLength;
  uint64_t _inSlice = 0;
  double _sum = 0.0;
  float _maximum = 0.0f;
  std::vector<float> _levels;
};

// What reading a sound's stretch gave.
enum class WaveformReadResult {
  Read,          // the levels hold the stretch
  NotLoaded,     // the sound could not be opened: answered with no levels
  ReaderFailed,  // the samples could not be read: answered with no levels too
};

// Reads the stretch from startTime (0 when negative) to endTime (the end of
// the sound when endTime is not after the start or beyond the end) of an
// opened decoder into levels, made for targetSamples slices.
WaveformReadResult readWaveformLevels(AudioDecoder& decoder, double startTime, double endTime,
                                      uint32_t targetSamples, std::vector<float>& levels, float& maximum);

}  // namespace engine
