// Sound files of any format the decoder accepts, reduced to waveform levels
// over a few stretches: whole, from before the start, ending before it
// starts, and finer than the samples.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/WaveformLevels.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  av_log_set_level(AV_LOG_QUIET);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  struct Stretch {
    double start, end;
    uint32_t target;
  };
  const Stretch stretches[] = {
      {0.0, std::numeric_limits<double>::infinity(), 100},
      {-1.0, 0.01, 7},
      {0.004, 0.002, 1000},
      {0.001, 0.005, 0},
  };
  for (const Stretch& stretch : stretches) {
    engine::AudioDecoder decoder;
    if (!decoder.openMemory(data, size)) return 0;
    // A header claiming hours of sound would only make the run slow.
    if (decoder.getSampleRate() == 0 ||
        static_cast<double>(decoder.getTotalFrames()) / decoder.getSampleRate() > 5.0) {
      return 0;
    }
    std::vector<float> levels;
    float maximum = 0.0f;
    engine::readWaveformLevels(decoder, stretch.start, stretch.end, stretch.target, levels, maximum);
    halcyfuzz::touch(reinterpret_cast<const unsigned char*>(levels.data()), levels.size() * sizeof(float));
    if (maximum < 0.0f) __builtin_trap();
  }
  return 0;
}
