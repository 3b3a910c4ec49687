// Plays and stops sounds in quick succession while the workers decode and the
// stream threads refill, so ThreadSanitizer can watch every shared field.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AudioEngineFixture.h"
#include "engine/audio/AudioEngine.h"

namespace engine {
namespace {

class AudioStressTest : public audiotest::AudioEngineFixture {};

TEST_F(AudioStressTest, PlayAndStopFromEveryStateLeavesNothingBehind) {
  const std::vector<std::string> paths = {
      audiotest::writeWav(audiotest::folder() + "stress-whole.wav", 4410, 1, 44100),
      audiotest::writeWav(audiotest::folder() + "stress-stream.wav", 262145, 2, 44100),
      audiotest::writeWav(audiotest::folder() + "stress-short-stream.wav", 524289, 1, 96000),
      audiotest::writeBytes(audiotest::folder() + "stress-corrupt.wav", "RIFF....WAVEjunk"),
  };
  Scheduler* scheduler = Director::getInstance()->getScheduler();
  // The fixed seed gives the same series of numbers on each run, though some draws are made only
  // while live holds an id.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    // Unsigned arithmetic wraps without error. The low bits of such a generator repeat after a few
    // steps (the lowest just alternates), so they are shifted out before the remainder is taken.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };

  // Ids in the order they were started. Nothing removes one when its sound ends by itself, so the
  // calls below also reach ids that have already finished.
  std::vector<int> live;
  for (int round = 0; round < 300; ++round) {
    const std::string& path = paths[next(static_cast<uint32_t>(paths.size()))];
    const int id = AudioEngine::play2d(path, next(2) == 0, 0.2f);
    if (id != AudioEngine::INVALID_AUDIO_ID) {
      AudioEngine::setFinishCallback(id, [](int, const std::string&) {});
      live.push_back(id);
    }
    switch (next(6)) {
      case 0:  // at once, maybe before the decode has ended
        if (!live.empty()) {
          AudioEngine::stop(live.back());
          live.pop_back();
        }
        break;
      case 1:  // the oldest, usually started by now
        if (!live.empty()) {
          AudioEngine::stop(live.front());
          live.erase(live.begin());
        }
        break;
      case 2:
        if (!live.empty()) {
          // The volume runs from 0.0 to 1.1, so past full volume too.
          AudioEngine::setVolume(live.back(), 0.1f * static_cast<float>(next(12)));
          AudioEngine::setLoop(live.back(), next(2) == 0);
          // Up to 0.49 s, which is beyond the end of the 0.1 s file (4,410 frames at 44,100 Hz).
          AudioEngine::setCurrentTime(live.back(), 0.01f * static_cast<float>(next(50)));
        }
        break;
      case 3:
        AudioEngine::pauseAll();
        AudioEngine::resumeAll();
        break;
      case 4:
        if (next(8) == 0) {
          AudioEngine::uncache(path);
          std::erase_if(live,
                        [](int gone) { return AudioEngine::getState(gone) == AudioInstanceState::Error; });
        }
        break;
      default:
        // Only about one round in six runs a frame, so main-thread work piles up between them.
        scheduler->update(0.05f);
        break;
    }
    // Clearing one short of the limit leaves room for the next play2d.
    if (AudioEngine::getInstanceCount() >= AudioEngine::MAX_AUDIO_INSTANCES - 1) {
      AudioEngine::stopAll();
      live.clear();
    }
  }
  AudioEngine::stopAll();
  EXPECT_EQ(AudioEngine::getInstanceCount(), 0);
  AudioEngine::uncacheAll();
  AudioEngine::end();
  scheduler->update(0.0f);
}

}  // namespace
}  // namespace engine
