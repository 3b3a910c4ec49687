#include "engine/audio/AudioAnalyzer.h"

#include <memory>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/VoiceTask.h"
#include "engine/audio/WaveformLevels.h"

namespace engine {

AudioAnalyzer* AudioAnalyzer::sharedInstance() {
  // The first call makes it; a static's initialisation is locked, so two
  // threads never make two.
  static AudioAnalyzer* instance = new AudioAnalyzer();
  return instance;
}

void AudioAnalyzer::readSamples(const std::string& path, double startTime, double endTime,
                                uint32_t targetSamples, ReadSamplesCallback onReadSamples) {
  struct Reading {
    WaveformReadResult result = WaveformReadResult::ReaderFailed;
    std::vector<float> levels;
    float maximum = 0.0f;
  };
  auto reading = std::make_shared<Reading>();
  auto answer = [reading, onReadSamples = std::move(onReadSamples)] {
    if (!onReadSamples) return;
    // A caller waits for its answer (the sound editor holds its loading
    // dialog until then), so a sound that cannot be read answers too.
    if (reading->result != WaveformReadResult::Read) {
      onReadSamples(nullptr, 0, 0.0f, 0.0f);
      return;
    }
    onReadSamples(reading->levels.empty() ? nullptr : reading->levels.data(),
                  static_cast<unsigned>(reading->levels.size()), 0.0f, reading->maximum);
  };
  auto work = [reading, path, startTime, endTime, targetSamples] {
    AudioDecoder decoder;
    if (!decoder.open(path.c_str())) {
      reading->result = WaveformReadResult::NotLoaded;
      return;
    }
    reading->result =
        readWaveformLevels(decoder, startTime, endTime, targetSamples, reading->levels, reading->maximum);
  };
  // The callback travels with its own request, so a slow earlier read can
  // never answer a later caller.
  runVoiceTask(std::move(work), std::move(answer));
}

}  // namespace engine
