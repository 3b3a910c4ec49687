// Sound tests run against the real audio engine playing into OpenAL Soft's
// null output, with an engine director for the scheduler that delivers posted
// functions and timers; sound files are made by the tests themselves.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "sound/PEAudio.h"
#include "support/TestEnvironment.h"
#include "support/WavFile.h"

namespace soundtest {

// A tone of that length at the path, which the test then uses.
inline std::string writeToneWav(const std::string& path, double seconds, uint32_t rate = 22050) {
  EXPECT_TRUE(halcytest::writeToneWav(path, seconds, rate)) << path;
  return path;
}

inline std::string folder() {
  static const std::string made = halcytest::makeTemporaryFolder("sound");
  return made;
}

// Runs the scheduler as the frames of the run loop would, until the condition
// holds or the time is up: decoding and the null output take real time.
inline bool runFramesUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    scheduler->update(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starting the animation makes this thread the engine's main thread.
    engine::Director::getInstance()->startAnimation();
    ASSERT_TRUE(PEAudio::lazyInit());
    PEAudio::setVolumeSources([this] { return musicVolume; }, [this] { return effectVolume; });
    PEAudio::takeEvents();
  }

  void TearDown() override {
    PEAudio::stopAll();
    PEAudio::setVolumeSources(nullptr, nullptr);
    PEAudio::end();
    engine::Director::getInstance()->getScheduler()->update(0.0f);
  }

  float musicVolume = 0.8f;
  float effectVolume = 0.6f;
};

}  // namespace soundtest
