/*
 * Plays sounds through the shared VoicePlayer and checks what it calls back: how often a playback
 * is completed and which positions are reported on the way. Each test hands play() its own
 * Playback, which both callbacks fill through a pointer. Sound advances in real time while the
 * reports and completions depend on frames, so the tests run frames until a condition holds and
 * then compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioEngineFixture.h"
#include "VoiceTestSupport.h"
#include "engine/audio/VoicePlayer.h"

namespace engine {
namespace {

struct Playback {
  int completions = 0;
  std::vector<float> positions;
};

class VoicePlayerTest : public audiotest::AudioEngineFixture {
 protected:
  void TearDown() override {
    // The player is shared by the whole process, so a playback left running would carry over into
    // the next test.
    VoicePlayer::sharedInstance()->stopPlayback();
    AudioEngineFixture::TearDown();
  }

  static VoicePlayer* player() { return VoicePlayer::sharedInstance(); }

  static void play(const std::string& path, Playback* playback, double start, double end,
                   double interval = 0.05) {
    player()->startPlayback(
        path, start, end, [playback] { ++playback->completions; }, interval,
        [playback](float position) { playback->positions.push_back(position); });
  }

  // A quiet tone of the length at 22,050 Hz.
  static std::string sound(const std::string& name, double seconds) {
    // The length is cut to whole frames: 0.25 s gives 5,512 of 5,512.5 frames.
    return audiotest::writeWavSamples(audiotest::folder() + name,
                                      audiotest::tone(static_cast<uint32_t>(seconds * 22050), 500.0, 22050),
                                      1, 22050);
  }
};

TEST_F(VoicePlayerTest, PlaysFromTheStartTimeToTheEndOfTheFileWhateverTheEndTime) {
  Playback playback;
  // From 1.5 to the file's end at 2.5 s is one second of sound. Had the end time counted, the
  // positions would stop near 2.0.
  play(sound("two-and-a-half.wav", 2.5), &playback, 1.5, 2.0);
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return playback.completions > 0; }));
  EXPECT_EQ(playback.completions, 1);
  ASSERT_FALSE(playback.positions.empty());
  EXPECT_GE(playback.positions.front(), 1.5f) << "never reported before the start time";
  EXPECT_LT(playback.positions.front(), 1.75f);
  float last = 0.0f;
  for (float position : playback.positions) {
    EXPECT_GE(position, last) << "the position only moves forward";
    last = position;
  }
  EXPECT_GT(last, 2.1f) << "the end time of 2.0 is not applied";
  const size_t reports = playback.positions.size();
  // Ten frames of 0.05 s are worth ten report intervals, so a timer still running would add
  // positions.
  for (int frame = 0; frame < 10; ++frame) Director::getInstance()->getScheduler()->update(0.05f);
  EXPECT_EQ(playback.positions.size(), reports) << "no reports after the end";
  EXPECT_EQ(player()->getVoicePlaybackPosition(), 0.0f);
}

TEST_F(VoicePlayerTest, AStopOrANewStartAnswersTheRunningPlaybackOnce) {
  const std::string path = sound("long.wav", 5.0);
  Playback first;
  play(path, &first, 0.0, 5.0);
  // Waits until sound is really playing, so the second start meets a running playback and not one
  // still being loaded.
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return player()->getVoicePlaybackPosition() > 0.0f; }));
  Playback second;
  play(path, &second, 1.0, 5.0);
  // No frame has run since play(), so the first completion came from inside that call.
  EXPECT_EQ(first.completions, 1) << "answered before the next starts";
  EXPECT_EQ(second.completions, 0);
  player()->stopPlayback();
  // The second stop finds nothing playing and must not answer again.
  player()->stopPlayback();
  EXPECT_EQ(first.completions, 1);
  EXPECT_EQ(second.completions, 1);
  EXPECT_EQ(player()->getVoicePlaybackPosition(), 0.0f);
}

TEST_F(VoicePlayerTest, AFileThatCannotBePlayedReadsPositionZeroAndIsAnsweredOnlyByTheNextStop) {
  Playback playback;
  play(audiotest::writeBytes(audiotest::folder() + "broken.m4a", "not a sound"), &playback, 0.5, 1.0);
  EXPECT_EQ(player()->getVoicePlaybackPosition(), 0.0f);
  // These frames add up to 1.5 s of scheduler time, past the requested end of 1.0, and still bring
  // no completion.
  for (int frame = 0; frame < 30; ++frame) {
    Director::getInstance()->getScheduler()->update(0.05f);
    EXPECT_EQ(player()->getVoicePlaybackPosition(), 0.0f) << frame;
  }
  EXPECT_EQ(playback.completions, 0);
  player()->stopPlayback();
  EXPECT_EQ(playback.completions, 1);
}

TEST_F(VoicePlayerTest, TheDurationIsTheFilesLengthOrZero) {
  // The 5,512 whole frames last 0.24998 s, within the tolerance of 0.0001.
  EXPECT_NEAR(player()->getDuration(sound("quarter.wav", 0.25)), 0.25f, 1e-4f);
  EXPECT_EQ(player()->getDuration(audiotest::folder() + "absent.wav"), 0.0f);
  EXPECT_EQ(player()->getDuration(audiotest::writeBytes(audiotest::folder() + "junk.wav", "junk")), 0.0f);
}

}  // namespace
}  // namespace engine
