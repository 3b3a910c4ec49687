#include "engine/audio/WaveformLevels.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDecoder.h"

namespace engine {
namespace {

constexpr uint32_t kChunkFrames = 4096;

}  // namespace

WaveformLevels::WaveformLevels(uint64_t startSample, uint64_t endSample, uint32_t target) {
  // A stretch that ends before it starts has no samples, and a target of 0
  // cannot divide it: both keep the smallest slice rather than wrap around.
  const uint64_t length = endSample > startSample ? endSample - startSample : 0;
  const uint64_t slice = target == 0 ? 0 : length / target;
  _sliceLength = slice < 2 ? 1 : slice;
}

void WaveformLevels::add(const int16_t* interleaved, size_t frames, uint32_t channels) {
  for (size_t frame = 0; frame < frames; ++frame) {
    const int16_t sample = interleaved[frame * channels];
    if (sample > 0) _sum += sample;
    if (++_inSlice == _sliceLength) {
      const float level = static_cast<float>(_sum / static_cast<double>(_sliceLength));
      _levels.push_back(level);
      _maximum = std::max(_maximum, level);
      _sum = 0.0;
      _inSlice = 0;
    }
  }
}

WaveformReadResult readWaveformLevels(AudioDecoder& decoder, double startTime, double endTime,
                                      uint32_t targetSamples, std::vector<float>& levels, float& maximum) {
  levels.clear();
  maximum = 0.0f;
  if (!decoder.isOpened() || decoder.getSampleRate() == 0) return WaveformReadResult::NotLoaded;
  const double rate = decoder.getSampleRate();
  const double duration = static_cast<double>(decoder.getTotalFrames()) / rate;
  const double start = std::isnan(startTime) || startTime < 0.0 ? 0.0 : startTime;
  const double end = start < endTime && endTime < duration ? endTime : duration;
  const uint64_t startSample =
      start < duration ? static_cast<uint64_t>(start * rate) : decoder.getTotalFrames();
  const uint64_t endSample = static_cast<uint64_t>(end * rate);
  // A request for no levels, or a start at or past the end, reads nothing.
  if (targetSamples == 0 || startSample >= endSample) return WaveformReadResult::Read;

  if (startSample > 0 && !decoder.seek(static_cast<uint32_t>(startSample)))
    return WaveformReadResult::ReaderFailed;
  WaveformLevels slicer(startSample, endSample, targetSamples);
  const uint32_t channels = decoder.getChannelCount();
  std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * channels);
  uint64_t position = startSample;
  while (position < endSample) {
    const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(kChunkFrames, endSample - position));
    const uint32_t got = decoder.read(wanted, reinterpret_cast<char*>(chunk.data()));
    // The length in a header is an estimate for some formats; a sound that
    // ends a little early is read to its real end.
    if (got == 0) break;
    slicer.add(chunk.data(), got, channels);
    position += got;
  }
  levels = slicer.levels();
  maximum = slicer.maximum();
  return WaveformReadResult::Read;
}

}  // namespace engine
