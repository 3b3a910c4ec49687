// The audio facade over the real engine: the volume a negative volume stands
// for in each family, the interface effects of the bundle, pausing and
// resuming everything that plays.
#include <atomic>
#include <thread>

#include "app/sound/SoundFixture.h"

namespace soundtest {
namespace {

using engine::AudioEngine;
using engine::AudioInstanceState;

using PEAudioTest = SoundTest;

TEST_F(PEAudioTest, ANegativeVolumeIsTheUsersVolumeOfTheFamilyReadAtTheCall) {
  const std::string tone = writeToneWav(folder() + "/volume.wav", 5.0);
  const struct {
    bool music;
    float given;
    float played;
  } cases[] = {{false, -1.0f, 0.6f}, {true, -1.0f, 0.8f}, {false, 0.0f, 0.0f},
               {true, 0.0f, 0.0f},   {false, 0.3f, 0.3f}, {true, 1.5f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.music ? "music " : "effect ") << c.given);
    const int id = c.music ? PEAudio::playMusic(tone, true, c.given) : PEAudio::playEffect(tone, true, c.given);
    ASSERT_NE(id, -1);
    EXPECT_FLOAT_EQ(c.music ? PEAudio::getMusicVolume(id) : PEAudio::getEffectVolume(id), c.played);
    PEAudio::stopEffect(id);
  }
  // A change of the user's volume in the settings reaches the next play, not
  // the ones playing.
  const int before = PEAudio::playEffect(tone, true, -1.0f);
  const int musicBefore = PEAudio::playMusic(tone, true, -1.0f);
  Settings::getInstance()->setVolumes(0.4f, 0.25f);
  const int after = PEAudio::playEffect(tone, true, -1.0f);
  const int musicAfter = PEAudio::playMusic(tone, true, -1.0f);
  EXPECT_FLOAT_EQ(PEAudio::getEffectVolume(before), 0.6f);
  EXPECT_FLOAT_EQ(PEAudio::getEffectVolume(after), 0.25f);
  EXPECT_FLOAT_EQ(PEAudio::getMusicVolume(musicBefore), 0.8f);
  EXPECT_FLOAT_EQ(PEAudio::getMusicVolume(musicAfter), 0.4f);
  // The plain fields are read as they stand, however they were changed.
  Settings::getInstance()->volumeSE = 0.7f;
  EXPECT_FLOAT_EQ(PEAudio::defaultEffectVolume(), 0.7f);
  const int direct = PEAudio::playEffect(tone, false, -1.0f);
  EXPECT_FLOAT_EQ(PEAudio::getEffectVolume(direct), 0.7f);
  // Setting -1 sets the family's volume; the ids are shared by both families.
  PEAudio::setMusicVolume(after, -1.0f);
  EXPECT_FLOAT_EQ(PEAudio::getEffectVolume(after), 0.4f);
  PEAudio::setEffectVolume(after, 0.1f);
  EXPECT_FLOAT_EQ(PEAudio::getMusicVolume(after), 0.1f);
  // The record keeps the volumes as the callers gave them.
  const std::vector<PEAudio::Event> events = PEAudio::takeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().kind, PEAudio::Event::PLAY);
  EXPECT_EQ(events.front().volume, -1.0f);
}

// The device opened on a thread of its own: a call made meanwhile waits for
// the opening, whose callback has run on that thread by the time the call
// goes on, and a second opening asked for meanwhile does nothing.
TEST_F(PEAudioTest, ACallMadeWhileTheDeviceOpensWaitsForTheOpening) {
  const std::string tone = writeToneWav(folder() + "/opening.wav", 1.0);
  PEAudio::end();
  std::atomic<int> callbacks{0};
  std::atomic<bool> ready{false};
  std::thread::id openedOn;
  PEAudio::openInBackground([&](bool started) {
    openedOn = std::this_thread::get_id();
    ready = started;
    ++callbacks;
  });
  PEAudio::openInBackground([&](bool) { ++callbacks; });
  const int id = PEAudio::playEffect(tone);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(ready);
  EXPECT_NE(openedOn, std::this_thread::get_id());
  EXPECT_NE(id, -1);
}

TEST_F(PEAudioTest, AMissingFileGivesNoIdAndOperationsOnItDoNothing) {
  EXPECT_EQ(PEAudio::playEffect(folder() + "/absent.wav"), -1);
  EXPECT_EQ(PEAudio::playMusic("se/absent.m4a", false), -1);
  PEAudio::stopMusic(-1);
  PEAudio::setEffectVolume(-1, 0.5f);
  PEAudio::pauseEffect(-1);
  PEAudio::resumeMusic(-1);
  EXPECT_EQ(PEAudio::getMusicVolume(-1), 0.0f);
}

TEST_F(PEAudioTest, TheSevenInterfaceEffectsDecode) {
  int answered = 0;
  int decoded = 0;
  for (const char* name : {"put", "broken", "cancel", "clone", "connected", "execute", "star"}) {
    PEAudio::preloadEffect(std::string("se/") + name + ".m4a", [&](bool ok) {
      ++answered;
      if (ok) ++decoded;
    });
  }
  ASSERT_TRUE(runFramesUntil([&] { return answered == 7; }));
  EXPECT_EQ(decoded, 7);
}

TEST_F(PEAudioTest, PauseAllAndResumeAllReachMusicAndEffectsAlike) {
  const std::string tone = writeToneWav(folder() + "/pause.wav", 5.0);
  const int music = PEAudio::playMusic(tone, true);
  const int effect = PEAudio::playEffect(tone, true);
  const int pausedBefore = PEAudio::playEffect(tone, true);
  ASSERT_TRUE(runFramesUntil([&] {
    return AudioEngine::getState(music) == AudioInstanceState::Playing &&
           AudioEngine::getState(effect) == AudioInstanceState::Playing &&
           AudioEngine::getState(pausedBefore) == AudioInstanceState::Playing;
  }));
  PEAudio::pauseEffect(pausedBefore);
  PEAudio::pauseAll();
  for (int id : {music, effect, pausedBefore}) EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Paused);
  PEAudio::resumeAll();
  // What a caller had paused before comes back too.
  for (int id : {music, effect, pausedBefore}) EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Playing);
  PEAudio::stopAll();
  EXPECT_EQ(AudioEngine::getState(music), AudioInstanceState::Error);
}

TEST_F(PEAudioTest, AFinishCallbackRunsWhenAPlayEndsByItself) {
  const std::string tone = writeToneWav(folder() + "/short.wav", 0.05);
  const int id = PEAudio::playEffect(tone);
  int finished = -2;
  std::string finishedPath;
  PEAudio::setFinishCallback(id, [&](int which, const std::string& path) {
    finished = which;
    finishedPath = path;
  });
  ASSERT_TRUE(runFramesUntil([&] { return finished != -2; }));
  EXPECT_EQ(finished, id);
  EXPECT_EQ(finishedPath, tone);
}

}  // namespace
}  // namespace soundtest
