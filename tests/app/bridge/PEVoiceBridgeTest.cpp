/*
 * Runs the voice bridge's free functions for recording, trimming, waveform reads and playback on
 * the audio engine fixture, and checks which delegate hears each answer. A request returns before
 * its answer is in, so a test starts it, runs scheduler frames until the delegate has recorded
 * something, and then compares. Levels and positions come while the work runs, and the result or
 * the end comes after it. The last test takes the asking delegate away in mid-work and counts the
 * calls that still arrive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/PEVoiceBridge.h"
#include "engine/audio/AudioEngineFixture.h"
#include "engine/audio/VoiceTestSupport.h"
#include "support/GoneDelegate.h"

namespace {

using audiotest::runFramesUntil;

// One sound editor's worth of delegate: it remembers every call.
class Editor : public PERecordDelegate,
               public PEPlaybackDelegate,
               public PEReadSamplesDelegate,
               public PETrimDelegate {
 public:
  void onRecordInterval(float levelDB, float level) override { levels.push_back({levelDB, level}); }
  void onRecordComplete(const std::string& path) override { recorded.push_back(path); }
  void onPlaybackInterval(float position) override { positions.push_back(position); }
  void onPlaybackComplete() override { ++playbacksEnded; }
  void onReadSamples(const float* samples, unsigned count, float minimum, float maximum) override {
    // Copies the samples out, so the checks can read them after the callback has returned. A count
    // of 0 gives an empty vector, which the test of absent files looks for.
    waveforms.push_back(std::vector<float>(samples, samples + count));
    minimums.push_back(minimum);
    maximums.push_back(maximum);
  }
  void onTrimComplete(const std::string& path) override { trimmed.push_back(path); }

  std::vector<std::pair<float, float>> levels;
  std::vector<std::string> recorded;
  std::vector<float> positions;
  int playbacksEnded = 0;
  std::vector<std::vector<float>> waveforms;
  std::vector<float> minimums;
  std::vector<float> maximums;
  std::vector<std::string> trimmed;
};

// Stands where a sound editor that went had been, and counts every call.
class EditorTripwire : public PERecordDelegate,
                       public PEPlaybackDelegate,
                       public PEReadSamplesDelegate,
                       public PETrimDelegate {
 public:
  explicit EditorTripwire(int* calls) : calls(calls) {}
  void onRecordInterval(float, float) override { ++*calls; }
  void onRecordComplete(const std::string&) override { ++*calls; }
  void onPlaybackInterval(float) override { ++*calls; }
  void onPlaybackComplete() override { ++*calls; }
  void onReadSamples(const float*, unsigned, float, float) override { ++*calls; }
  void onTrimComplete(const std::string&) override { ++*calls; }
  // The counter lives outside the tripwire and isn't owned by it, so it has to outlive every call.
  int* calls;
};

class PEVoiceBridgeTest : public audiotest::AudioEngineFixture {
 protected:
  // Moves the engine's scheduler on by dt seconds without waiting, so in a test its timers advance
  // by the steps given and not by the clock.
  static void frame(float dt) { engine::Director::getInstance()->getScheduler()->update(dt); }

  static std::string halfSecond() {
    // Written on the first call and shared by later ones in the same process. 22050 samples at
    // 44100 a second last 0.5 s, which the duration check relies on.
    static const std::string path = audiotest::writeWavSamples(audiotest::folder() + "half.wav",
                                                               audiotest::tone(22050, 5000.0), 1, 44100);
    return path;
  }
};

TEST_F(PEVoiceBridgeTest, ARecordingReportsLevelsWhileItRunsThenItsFileToTheSameDelegate) {
  EXPECT_TRUE(canRecordVoice());
  auto feed = std::make_shared<audiotest::CaptureFeed>(audiotest::tone(8820, 5000.0));
  audiotest::ScopedCaptureFeed installed(feed);
  Editor editor;
  const std::string path = audiotest::folder() + "voice.m4a";
  startVoiceRecording(path, &editor, 0.1);
  frame(0.0f);
  frame(0.1f);
  // The whole tone has to be taken in before the ticks that are counted; a level measured earlier
  // could cover only part of it.
  ASSERT_TRUE(feed->waitUntilDrained());
  frame(0.0f);
  // Four steps of 0.1 s at a report interval of 0.1 s give the four levels expected below. The 0.1
  // step before the feed was drained adds none to that count.
  for (int tick = 0; tick < 4; ++tick) frame(0.1f);
  stopVoiceRecording();
  ASSERT_TRUE(runFramesUntil([&] { return !editor.recorded.empty(); }));
  EXPECT_EQ(editor.levels.size(), 4u);
  // The level is the root mean square on a scale where 32768 is 1: a sine with a peak of 5000
  // gives 5000 / 1.4142 = 3535.5, and 3535.5 / 32768 is about 0.108.
  EXPECT_NEAR(editor.levels.front().second, 5000.0 / std::sqrt(2.0) / 32768.0, 0.002);
  EXPECT_EQ(editor.recorded, std::vector<std::string>{path});
  EXPECT_EQ(audiotest::probe(path)["codec_name"], "aac");
}

TEST_F(PEVoiceBridgeTest, TrimsAndWaveformReadsAnswerEachDelegateForItsOwnRequest) {
  EXPECT_TRUE(canTrimSound(halfSecond()));
  Editor first;
  Editor second;
  // The requests are crossed: each editor gets one that works and one for an absent file, in
  // opposite services. An answer handed to the wrong editor would change what both of them hold.
  trimSound(halfSecond(), audiotest::folder() + "cut.m4a", &first, 0.1, 0.3);
  trimSound(audiotest::folder() + "absent.wav", audiotest::folder() + "none.m4a", &second, 0.1, 0.3);
  readSoundSamples(halfSecond(), &second, 50, 0.0, 1.0);
  readSoundSamples(audiotest::folder() + "absent.wav", &first, 50, 0.0, 1.0);
  ASSERT_TRUE(runFramesUntil([&] {
    return first.trimmed.size() + second.trimmed.size() + first.waveforms.size() + second.waveforms.size() ==
           4;
  }));
  EXPECT_EQ(first.trimmed, std::vector<std::string>{audiotest::folder() + "cut.m4a"});
  // A failed trim still answers, with an empty path in place of the target, so the editor that
  // asked isn't left waiting.
  EXPECT_EQ(second.trimmed, std::vector<std::string>{""});
  ASSERT_EQ(second.waveforms.size(), 1u);
  EXPECT_EQ(second.waveforms[0].size(), 50u);
  EXPECT_EQ(second.minimums[0], 0.0f);
  EXPECT_GT(second.maximums[0], 0.0f);
  ASSERT_EQ(first.waveforms.size(), 1u);
  // A waveform read of an absent file answers once too, with no samples at all.
  EXPECT_TRUE(first.waveforms[0].empty());
}

TEST_F(PEVoiceBridgeTest, PlaybackReportsItsPositionAndItsEndToTheDelegate) {
  EXPECT_NEAR(getSoundDuration(halfSecond()), 0.5f, 1e-4f);
  EXPECT_EQ(getSoundDuration(audiotest::folder() + "absent.wav"), 0.0f);
  Editor editor;
  // Plays from 0.25 s to 0.4 s of the half second and reports about every 0.05 s, so the first
  // position can't lie before 0.25.
  startVoicePlayback(halfSecond(), &editor, 0.05, 0.25, 0.4);
  ASSERT_TRUE(runFramesUntil([&] { return editor.playbacksEnded > 0; }));
  EXPECT_EQ(editor.playbacksEnded, 1);
  ASSERT_FALSE(editor.positions.empty());
  EXPECT_GE(editor.positions.front(), 0.25f);
  EXPECT_EQ(getVoicePlaybackPosition(), 0.0f);
  // Stopping a playback that has already ended must not report its end a second time.
  stopVoicePlayback();
  EXPECT_EQ(editor.playbacksEnded, 1) << "answered once";
}

// A trim, a waveform read, a playback and a recording whose editor went while
// they ran: their answers reach nobody, and the work itself still ends (the
// trimmed file is written, the services take the next request).
TEST_F(PEVoiceBridgeTest, AnswersAfterTheirEditorWentReachNobody) {
  auto feed = std::make_shared<audiotest::CaptureFeed>(audiotest::tone(8820, 5000.0));
  audiotest::ScopedCaptureFeed installed(feed);
  halcytest::GoneDelegate<EditorTripwire> editor;
  const std::string trimmed = audiotest::folder() + "gone.m4a";
  trimSound(halfSecond(), trimmed, editor.asker(), 0.1, 0.3);
  readSoundSamples(halfSecond(), editor.asker(), 50, 0.0, 1.0);
  startVoicePlayback(halfSecond(), editor.asker(), 0.05, 0.0, -1);
  startVoiceRecording(audiotest::folder() + "gone-voice.m4a", editor.asker(), 0.1);
  frame(0.0f);
  frame(0.1f);
  editor.go();
  for (int tick = 0; tick < 3; ++tick) frame(0.1f);
  stopVoicePlayback();
  stopVoiceRecording();
  // The services answer in the order they were asked: once a later request's
  // answer is in, those before it have been given too.
  Editor witness;
  trimSound(halfSecond(), audiotest::folder() + "witness.m4a", &witness, 0.1, 0.3);
  readSoundSamples(halfSecond(), &witness, 50, 0.0, 1.0);
  ASSERT_TRUE(runFramesUntil([&] { return witness.trimmed.size() == 1 && witness.waveforms.size() == 1; }));
  // The condition is never true, so this runs frames for the full 200 ms and gives a late answer
  // time to show itself before the count is read.
  runFramesUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(editor.callsAfterGoing, 0) << "an answer reached where the editor had been";
  EXPECT_TRUE(std::filesystem::exists(trimmed)) << "the trim itself was dropped";
}

}  // namespace
