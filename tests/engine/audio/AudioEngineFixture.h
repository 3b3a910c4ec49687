// Every audio engine test starts without a back end and ends the engine
// again, so no sound, worker or cache of one test reaches the next.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "AudioTestFiles.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace audiotest {

class AudioEngineFixture : public ::testing::Test {
 protected:
  void SetUp() override { engine::Director::getInstance(); }

  void TearDown() override {
    engine::AudioEngine::stopAll();
    engine::AudioEngine::end();
    engine::AudioEngine::setDeviceForTesting("");
    engine::AudioEngine::setDeviceClockForTesting([] { return std::chrono::steady_clock::now(); });
    engine::AudioEngine::setEnabled(true);
    engine::AudioEngine::setMaxInstances(engine::AudioEngine::MAX_AUDIO_INSTANCES);
    // Functions the workers posted run now, against an engine without sounds.
    engine::Director::getInstance()->getScheduler()->update(0.0f);
  }

  static engine::AudioInstanceState state(int id) { return engine::AudioEngine::getState(id); }
};

}  // namespace audiotest
