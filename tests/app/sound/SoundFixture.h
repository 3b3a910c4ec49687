// Sound tests run against the real audio engine playing into OpenAL Soft's
// null output, with an engine director for the scheduler that delivers posted
// functions and timers; sound files are made by the tests themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioTestFiles.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "settings/Settings.h"
#include "sound/PEAudio.h"
#include "support/TestEnvironment.h"

namespace soundtest {

// A WAV of that length at the path, which the test then uses.
inline std::string writeToneWav(const std::string& path, double seconds) {
  return audiotest::writeWav(path, static_cast<uint32_t>(seconds * 22050));
}

inline std::string folder() {
  static const std::string made = halcytest::makeTemporaryFolder("sound");
  return made;
}

using audiotest::runFramesUntil;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starting the animation makes this thread the engine's main thread.
    engine::Director::getInstance()->startAnimation();
    ASSERT_TRUE(PEAudio::lazyInit());
    // The user's volumes as the volume menu leaves them; tests change them
    // through the settings, as the menu does.
    Settings::getInstance()->setVolumes(kMusicVolume, kEffectVolume);
    PEAudio::takeEvents();
  }

  void TearDown() override {
    PEAudio::stopAll();
    PEAudio::end();
    engine::Director::getInstance()->getScheduler()->update(0.0f);
  }

  static constexpr float kMusicVolume = 0.8f;
  static constexpr float kEffectVolume = 0.6f;
};

}  // namespace soundtest
