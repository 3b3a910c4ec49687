// Background music on two channels over the real engine: crossfade volumes on
// an injected wall clock, the faded track stopped half a fade time later,
// fading out by an empty path, and a cut-over cancelling a crossfade.
#include "app/sound/SoundFixture.h"
#include "shell/AppDelegate.h"
#include "sound/PEBgmManager.h"

namespace soundtest {
namespace {

// The tests decide the wall-clock time themselves: the manager reads now through the injected
// clock, and frameAt() sets it and steps the scheduler. The volumes and states are then read back
// from the real engine through the channels' ids.
class PEBgmManagerTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The clock is shared by the whole class and its lambda holds this fixture. TearDown() has to
    // take it away again, or a later manager would read a destroyed object.
    PEBgmManager::setClock([this] { return now; });
    first = writeToneWav(folder() + "/first.wav", 8.0);
    second = writeToneWav(folder() + "/second.wav", 8.0);
    manager = PEBgmManager::create();
  }

  void TearDown() override {
    manager->release();
    // The manager has been released by now, so the pointer serves only as the key under which the
    // timer would be found.
    EXPECT_FALSE(scheduler()->isScheduled("BgmManager", manager)) << "the destructor cancels the crossfade";
    PEBgmManager::setClock(nullptr);
    SoundTest::TearDown();
  }

  static engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

  // Frames at that wall-clock time: a new timer only starts counting on its
  // first frame, and a second step at one time changes nothing.
  void frameAt(int64_t ms) {
    now = ms;
    scheduler()->update(1.0f / 60.0f);
    scheduler()->update(1.0f / 60.0f);
  }

  // A channel without a track has the id -1, whose volume reads as 0. A 0 therefore does not tell
  // a silent track from a missing one, which is why some tests check the id as well.
  float volumeOf(int channel) const { return PEAudio::getMusicVolume(manager->getChannelId(channel)); }

  int64_t now = 0;
  std::string first;
  std::string second;
  PEBgmManager* manager = nullptr;
};

TEST_F(PEBgmManagerTest, ACrossfadeMovesBothVolumesLinearlyAndStopsTheOldTrackAfterHalfAFadeMore) {
  now = 0;
  manager->play(first, true, 0.5f);
  EXPECT_EQ(manager->getCurrentChannel(), 0);
  ASSERT_NE(manager->getChannelId(0), -1);
  EXPECT_EQ(volumeOf(0), 0.0f) << "a new track starts silent";
  // Half of the 500 ms have passed, so the volume is half of the user's 0.8. At 600 ms the fade is
  // over and the volume stays at 0.8 instead of rising further.
  frameAt(250);
  EXPECT_NEAR(volumeOf(0), 0.4f, 1e-5f);
  frameAt(600);
  EXPECT_NEAR(volumeOf(0), 0.8f, 1e-5f);
  // The timer lives for one and a half fade times, 750 ms here, and is gone at the first frame
  // after that.
  frameAt(751);
  EXPECT_FALSE(scheduler()->isScheduled("BgmManager", manager));

  now = 1000;
  // Kept because the channel's id becomes -1 when the track is stopped, and the engine's state can
  // then be asked for only by the old id.
  const int old = manager->getChannelId(0);
  manager->play(second, true, 0.5f);
  EXPECT_EQ(manager->getCurrentChannel(), 1);
  const struct {
    int64_t at;
    float fading;
    float rising;
  } steps[] = {{1000, 0.8f, 0.0f}, {1250, 0.4f, 0.4f}, {1500, 0.0f, 0.8f}, {1750, 0.0f, 0.8f}};
  // The times count from 1000. At 1250 both tracks are at 0.4, and at 1500 the old one is silent.
  // 1750 is exactly one and a half fade times, and the old track is still kept; only 1751 stops
  // it.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.at);
    frameAt(step.at);
    EXPECT_EQ(manager->getChannelId(0), old) << "kept, silent, until the fade time and a half";
    EXPECT_NEAR(volumeOf(0), step.fading, 1e-5f);
    EXPECT_NEAR(volumeOf(1), step.rising, 1e-5f);
  }
  frameAt(1751);
  EXPECT_EQ(manager->getChannelId(0), -1);
  EXPECT_EQ(engine::AudioEngine::getState(old), engine::AudioInstanceState::Error) << "stopped";
  EXPECT_NEAR(volumeOf(1), 0.8f, 1e-5f);
  EXPECT_FALSE(scheduler()->isScheduled("BgmManager", manager));

  // The channels alternate 0, 1, 0.
  manager->play(first, true, 0.0f);
  EXPECT_EQ(manager->getCurrentChannel(), 0);
  EXPECT_TRUE(manager->isPlaying());
}

TEST_F(PEBgmManagerTest, AnEmptyPathFadesTheMusicOutAndStopsIt) {
  manager->play(first, true, 0.0f);
  ASSERT_TRUE(manager->isPlaying());
  EXPECT_FLOAT_EQ(volumeOf(0), 0.8f) << "a cut-over plays at the user's volume at once";
  now = 5000;
  manager->play("", false, 1.0f);
  EXPECT_EQ(manager->getChannelId(1), -1);
  // 500 of the 1000 ms have passed, which leaves half of 0.8. The track is silent from 6000 on but
  // counts as playing up to and including 6500.
  frameAt(5500);
  EXPECT_NEAR(volumeOf(0), 0.4f, 1e-5f);
  frameAt(6500);
  EXPECT_TRUE(manager->isPlaying());
  frameAt(6501);
  EXPECT_FALSE(manager->isPlaying());
}

TEST_F(PEBgmManagerTest, ACutOverCancelsACrossfadeAndPlaysAtOnce) {
  manager->play(first, true, 0.0f);
  now = 100;
  manager->play(second, true, 2.0f);
  // 500 of the 2000 ms have passed, so both tracks are alive when the cut-over comes and both have
  // to be stopped.
  frameAt(600);
  ASSERT_TRUE(scheduler()->isScheduled("BgmManager", manager));
  const int fading = manager->getChannelId(0);
  const int rising = manager->getChannelId(1);
  manager->play(first, true, 0.0f);
  EXPECT_FALSE(scheduler()->isScheduled("BgmManager", manager));
  EXPECT_EQ(engine::AudioEngine::getState(fading), engine::AudioInstanceState::Error);
  EXPECT_EQ(engine::AudioEngine::getState(rising), engine::AudioInstanceState::Error);
  EXPECT_EQ(manager->getCurrentChannel(), 0);
  EXPECT_FLOAT_EQ(volumeOf(0), 0.8f);
  EXPECT_EQ(manager->getChannelId(1), -1);
}

TEST_F(PEBgmManagerTest, AMutedUserVolumeStartsNothingInACrossfadeButACutOverStillPlays) {
  Settings::getInstance()->setVolumes(0.0f, kEffectVolume);
  manager->play(first, true, 0.5f);
  EXPECT_FALSE(manager->isPlaying());
  manager->play(first, true, 0.0f);
  EXPECT_TRUE(manager->isPlaying());
  EXPECT_EQ(volumeOf(1), 0.0f);
}

TEST_F(PEBgmManagerTest, AOneShotTrackClearsItsChannelWhenItEnds) {
  const std::string blip = writeToneWav(folder() + "/blip.wav", 0.05);
  manager->play(blip, false, 0.0f);
  ASSERT_TRUE(manager->isPlaying());
  ASSERT_TRUE(runFramesUntil([&] { return !manager->isPlaying(); }));
  // Nothing is checked after this call: it only has to get by with no track left on any channel.
  manager->setVolume(0.3f);
}

TEST_F(PEBgmManagerTest, SetVolumeReachesEveryChannelThatPlays) {
  manager->play(first, true, 0.0f);
  manager->setVolume(0.3f);
  EXPECT_FLOAT_EQ(volumeOf(0), 0.3f);
  // A negative volume stands for the user's music volume, 0.8 in this fixture.
  manager->setVolume(-1.0f);
  EXPECT_FLOAT_EQ(volumeOf(0), 0.8f);
}

TEST_F(PEBgmManagerTest, TheApplicationKeepsOneManager) {
  PEBgmManager* shared = AppDelegate::getInstance()->getBgmManager();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(AppDelegate::getInstance()->getBgmManager(), shared);
  EXPECT_FALSE(shared->isPlaying());
  // Until something is played no channel is current; the first play then takes channel 0.
  EXPECT_EQ(shared->getCurrentChannel(), -1);
}

}  // namespace
}  // namespace soundtest
