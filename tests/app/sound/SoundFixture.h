// Sound tests run against the real audio engine playing into OpenAL Soft's
// null output, with an engine director for the scheduler that delivers posted
// functions and timers; sound files are made by the tests themselves.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "sound/PEAudio.h"
#include "support/TestEnvironment.h"

namespace soundtest {

// A 16-bit mono WAV of a quiet tone, long enough to keep playing through a test.
inline std::string writeToneWav(const std::string& path, double seconds, uint32_t rate = 22050) {
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string bytes;
  auto u32 = [&](uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(value >> shift));
  };
  auto u16 = [&](uint32_t value) {
    bytes.push_back(static_cast<char>(value));
    bytes.push_back(static_cast<char>(value >> 8));
  };
  bytes += "RIFF";
  u32(36 + frames * 2);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  bytes += "data";
  u32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>((i * 97u) % 2000u) - 1000));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  if (file != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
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
