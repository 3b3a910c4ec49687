/*
 * Records from a scripted capture feed and checks the files, levels and answers that come out. A
 * recording passes through a short wait, the capture into an uncompressed file, and after the stop
 * a conversion to M4A on a worker, whose answer arrives on a later frame. The tests keep to that
 * order: start() runs the frames of the wait, waitUntilDrained lets the whole input be taken, and
 * only then comes the stop. The recorder is one shared instance, so each test finishes its
 * recording before it ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "AudioEngineFixture.h"
#include "VoiceTestSupport.h"
#include "engine/audio/VoiceRecorder.h"
#include "engine/base/AsyncTaskPool.h"
#include "platform/Platform.h"

namespace engine {
namespace {

using audiotest::CaptureFeed;
using audiotest::ScopedCaptureFeed;

// The path is empty from the beginning and a failure also answers an empty path, so a test has to
// look at the count first.
struct Completions {
  int calls = 0;
  std::string path;
};

// Both lists grow together, so the same index in each belongs to the same report.
struct Levels {
  std::vector<float> db;
  std::vector<float> linear;
};

class VoiceRecorderTest : public audiotest::AudioEngineFixture {
 protected:
  VoiceRecorder* recorder() { return VoiceRecorder::sharedInstance(); }

  // One frame of the run loop, dt seconds after the last.
  static void frame(float dt) { Director::getInstance()->getScheduler()->update(dt); }

  // Starts a recording and runs the frames of its 0.1 s wait.
  void start(const std::string& path, Completions* done, double interval = 0.0, Levels* levels = nullptr) {
    recorder()->startRecording(
        path,
        [done](const std::string& finished) {
          ++done->calls;
          done->path = finished;
        },
        interval,
        [levels](float db, float linear) {
          if (levels == nullptr) return;
          levels->db.push_back(db);
          levels->linear.push_back(linear);
        });
    // Without this frame, the 0.1 s of the next one would only arm the timer and the recording
    // would not have started.
    frame(0.0f);  // arms the start
    frame(0.1f);
  }

  static std::string output(const std::string& name) { return audiotest::folder() + name; }

  static bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
  }
};

TEST_F(VoiceRecorderTest, AOneSecondRecordingBecomesAnM4aThatStartsWithTwoTenthsOfSilence) {
  const std::vector<int16_t> voice = audiotest::tone(44100, 8000.0);
  auto feed = CaptureFeed::fromWav(audiotest::writeWavSamples(output("voice.wav"), voice, 1, 44100));
  ScopedCaptureFeed installed(feed);
  const std::string path = output("recording.m4a");
  Completions done;
  start(path, &done);
  ASSERT_TRUE(recorder()->isRecording());
  // Stopping before the feed is drained would cut the recording short, and the comparison of sizes
  // below needs every frame.
  ASSERT_TRUE(feed->waitUntilDrained());
  recorder()->stopRecording();
  EXPECT_FALSE(recorder()->isRecording());
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return done.calls > 0; }));
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.path, path);

  // The uncompressed file stays in the data root: exactly the input, with
  // its first 8,820 frames silenced.
  EXPECT_EQ(VoiceRecorder::tmppath(), platform::getApplicationSupportPath("tmp.aiff"));
  uint32_t channels = 0;
  uint32_t rate = 0;
  const std::vector<int16_t> kept = audiotest::decodeAll(VoiceRecorder::tmppath(), &channels, &rate);
  EXPECT_EQ(channels, 1u);
  EXPECT_EQ(rate, 44100u);
  ASSERT_EQ(kept.size(), voice.size());
  for (size_t index = 0; index < kept.size(); ++index) {
    ASSERT_EQ(kept[index], index < 8820 ? 0 : voice[index]) << "frame " << index;
  }

  const auto fields = audiotest::probe(path);
  EXPECT_EQ(fields.count("codec_name") ? fields.at("codec_name") : "", "aac");
  EXPECT_EQ(fields.count("sample_rate") ? fields.at("sample_rate") : "", "44100");
  EXPECT_EQ(fields.count("channels") ? fields.at("channels") : "", "1");
  // Searched and not compared, because ffmpeg reports one joined name for the whole MP4 family,
  // with m4a as a part of it.
  EXPECT_NE((fields.count("format_name") ? fields.at("format_name") : "").find("m4a"), std::string::npos);
  ASSERT_TRUE(fields.count("duration"));
  EXPECT_NEAR(std::atof(fields.at("duration").c_str()), 1.0, 0.03);

  // Decoded again, the first 0.2 s are silent (up to the encoder's spread
  // of the tone's onset into its last frame) and the tone follows.
  const std::vector<int16_t> encoded = audiotest::decodeAll(path);
  // Keeps the index ranges below, which reach up to 39,690, inside the decoded samples.
  ASSERT_GE(encoded.size(), 40000u);
  int quietPeak = 0;
  // The tone starts at frame 8,820. Stopping 1,020 frames earlier leaves out about one AAC frame
  // of 1,024 samples, into which the onset can spread.
  for (size_t index = 0; index < 7800; ++index) quietPeak = std::max(quietPeak, std::abs(encoded[index]));
  EXPECT_LT(quietPeak, 60);
  double squares = 0.0;
  // Measures from 0.3 s to 0.9 s, away from the onset and from the end of the file.
  for (size_t index = 13230; index < 39690; ++index) squares += double(encoded[index]) * encoded[index];
  // A sine with a peak of 8,000 has a root mean square of about 5,657, so the encoder may change
  // the level by some 7 percent.
  EXPECT_NEAR(std::sqrt(squares / (39690 - 13230)), 8000.0 / std::sqrt(2.0), 400.0);
}

TEST_F(VoiceRecorderTest, LevelsReportTheLargestAverageOfEachIntervalAndRepeatWhenNothingCame) {
  // Quiet, then a loud stretch of whole buffers, then quiet again.
  std::vector<int16_t> voice = audiotest::tone(13230, 1000.0);
  const std::vector<int16_t> loud = audiotest::tone(8820, 16000.0);
  voice.insert(voice.end(), loud.begin(), loud.end());
  const std::vector<int16_t> after = audiotest::tone(13230, 1000.0);
  voice.insert(voice.end(), after.begin(), after.end());
  // The input is 0.3 s quiet, 0.2 s loud and 0.3 s quiet, 35,280 frames in all.
  auto feed = std::make_shared<CaptureFeed>(voice);
  ScopedCaptureFeed installed(feed);
  Completions done;
  Levels levels;
  start(output("levels.m4a"), &done, 0.1, &levels);
  ASSERT_TRUE(feed->waitUntilDrained());

  // Every buffer was measured before the first report: it carries the loud
  // stretch's level, which includes the silenced start's real input too.
  const double loudLevel = 16000.0 / std::sqrt(2.0) / 32768.0;
  frame(0.0f);  // arms the level timer
  // Sixty frames make up one second, so an interval of 0.1 s gives about ten reports. The bounds
  // of 9 and 11 allow for rounding in the summed frame times.
  for (int tick = 0; tick < 60; ++tick) frame(1.0f / 60.0f);
  ASSERT_GE(levels.linear.size(), 9u) << "about ten reports a second";
  EXPECT_LE(levels.linear.size(), 11u);
  // The loud level is about 0.345, or -9.24 dB. An average over the whole input would be only half
  // of that, since the loud part is a quarter of it, so this shows that the largest buffer counts.
  EXPECT_NEAR(levels.linear[0], loudLevel, 0.002);
  EXPECT_NEAR(levels.db[0], 20.0 * std::log10(loudLevel), 0.05);
  for (size_t report = 1; report < levels.linear.size(); ++report) {
    EXPECT_EQ(levels.linear[report], levels.linear[0]) << "nothing new: the previous report again";
    EXPECT_EQ(levels.db[report], levels.db[0]);
  }

  recorder()->stopRecording();
  const size_t reports = levels.linear.size();
  // Half a second of frames would bring about five more reports if the level timer were still
  // running.
  for (int tick = 0; tick < 30; ++tick) frame(1.0f / 60.0f);
  EXPECT_EQ(levels.linear.size(), reports) << "no reports after the stop";
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return done.calls > 0; }));
}

TEST_F(VoiceRecorderTest, ALevelTakenWithNothingAboveTheFloorRepeatsThePreviousOne) {
  VoiceRecorder* voice = recorder();
  Completions done;
  // A tenth of a second of pure zeros, so no buffer rises above the floor.
  auto feed = std::make_shared<CaptureFeed>(std::vector<int16_t>(4410, 0));
  ScopedCaptureFeed installed(feed);
  start(output("silent.m4a"), &done);
  ASSERT_TRUE(feed->waitUntilDrained());
  // No interval was given, so no report has taken a level before this. A level left over from an
  // earlier recording would show here.
  EXPECT_EQ(voice->peakPower(), 0.0) << "a new recording starts from the floor";
  EXPECT_EQ(voice->peakPowerDB(), VoiceRecorder::kFloorDB);
  recorder()->stopRecording();
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return done.calls > 0; }));
}

TEST_F(VoiceRecorderTest, StartsWhileOneIsStartingOrRecordingChangeNothingAndAreNeverAnswered) {
  auto feed = std::make_shared<CaptureFeed>(audiotest::tone(8820, 4000.0));
  ScopedCaptureFeed installed(feed);
  Completions first;
  Completions during;
  Completions later;
  // Called directly and not through start(), so that the second request arrives before any frame,
  // while the first is still in its wait. The third one below arrives during the recording.
  recorder()->startRecording(
      output("first.m4a"), [&](const std::string& path) { ++first.calls, first.path = path; }, 0.0, nullptr);
  recorder()->startRecording(
      output("during.m4a"), [&](const std::string& path) { ++during.calls, during.path = path; }, 0.0,
      nullptr);
  frame(0.0f);
  frame(0.1f);
  ASSERT_TRUE(recorder()->isRecording());
  recorder()->startRecording(
      output("later.m4a"), [&](const std::string& path) { ++later.calls, later.path = path; }, 0.0, nullptr);
  // Longer than the 0.1 s wait, so that a start wrongly accepted above could go ahead and be
  // noticed.
  frame(0.2f);
  ASSERT_TRUE(feed->waitUntilDrained());
  recorder()->stopRecording();
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return first.calls > 0; }));
  // Further frames give a late or second answer the chance to arrive before the counts are
  // compared.
  for (int extra = 0; extra < 5; ++extra) frame(0.1f);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.path, output("first.m4a"));
  EXPECT_EQ(during.calls, 0);
  EXPECT_EQ(later.calls, 0);
  EXPECT_EQ(feed->sourcesMade, 1) << "one capture only";
  EXPECT_FALSE(exists(output("during.m4a")));
  EXPECT_FALSE(exists(output("later.m4a")));
}

TEST_F(VoiceRecorderTest, AnInputThatCannotBeOpenedAnswersTheEmptyPathOnce) {
  // The false makes the feed refuse to open.
  auto feed = std::make_shared<CaptureFeed>(std::vector<int16_t>(), false);
  ScopedCaptureFeed installed(feed);
  Completions done;
  start(output("refused.m4a"), &done);
  EXPECT_FALSE(recorder()->isRecording());
  frame(0.1f);  // the failure is answered through the main thread's queue
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.path, "");
  recorder()->stopRecording();
  for (int extra = 0; extra < 3; ++extra) frame(0.1f);
  EXPECT_EQ(done.calls, 1) << "a stop without a recording answers nothing";
  EXPECT_FALSE(exists(output("refused.m4a")));

  // The refusal leaves the recorder ready for the next request.
  auto working = std::make_shared<CaptureFeed>(audiotest::tone(4410, 4000.0));
  // The new feed takes over while the first is still in scope. Locals are destroyed in reverse
  // order, so this one is taken out first.
  ScopedCaptureFeed replaced(working);
  Completions next;
  start(output("next.m4a"), &next);
  EXPECT_TRUE(recorder()->isRecording());
  ASSERT_TRUE(working->waitUntilDrained());
  recorder()->stopRecording();
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return next.calls > 0; }));
  EXPECT_EQ(next.path, output("next.m4a"));
}

TEST_F(VoiceRecorderTest, WithoutAMicrophoneTheDefaultInputRefusesAndTheRequestIsAnsweredEmpty) {
  // The tests' OpenAL Soft runs on its null driver, which has no capture
  // device: the same as a desktop without a microphone.
  ASSERT_STREQ(std::getenv("ALSOFT_DRIVERS"), "null");
  // No feed is installed in this test, so the request goes to the recorder's default input.
  Completions done;
  start(output("no-microphone.m4a"), &done);
  EXPECT_FALSE(recorder()->isRecording());
  frame(0.1f);
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.path, "");
}

TEST_F(VoiceRecorderTest, AConversionThatCannotWriteItsFileAnswersTheEmptyPath) {
  auto feed = std::make_shared<CaptureFeed>(audiotest::tone(4410, 4000.0));
  ScopedCaptureFeed installed(feed);
  Completions done;
  // Nobody creates this folder. The capture goes to the file at tmppath and is not affected, so
  // the failure appears only in the conversion after the stop.
  const std::string path = output("missing-folder/recording.m4a");
  start(path, &done);
  ASSERT_TRUE(feed->waitUntilDrained());
  recorder()->stopRecording();
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return done.calls > 0; }));
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(done.path, "") << "a failed conversion is never reported as a file";
  EXPECT_FALSE(exists(path));
}

TEST_F(VoiceRecorderTest, TheConversionRunsOnTheWorkerAndIsAnsweredOnALaterFrame) {
  auto feed = std::make_shared<CaptureFeed>(audiotest::tone(22050, 4000.0));
  ScopedCaptureFeed installed(feed);
  Completions done;
  start(output("later.m4a"), &done);
  ASSERT_TRUE(feed->waitUntilDrained());

  // The worker is kept busy, so a conversion made inside the stop would show
  // as a finished file right after it.
  std::promise<void> release;
  // A shared_future can be copied into the task, which a plain future cannot.
  std::shared_future<void> released = release.get_future().share();
  // Has to be queued before the stop, so that the conversion lines up behind it.
  AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_OTHER, nullptr, nullptr,
                                        [released] { released.wait(); });
  recorder()->stopRecording();
  // Gives an answer already posted the chance to arrive, so the zero below shows that none was
  // made yet.
  frame(0.1f);
  EXPECT_EQ(done.calls, 0);
  EXPECT_FALSE(exists(output("later.m4a")));
  // Must come before the wait below, which would otherwise run to its time limit behind the
  // blocked worker.
  release.set_value();
  ASSERT_TRUE(audiotest::runFramesUntil([&] { return done.calls > 0; }));
  EXPECT_EQ(done.path, output("later.m4a"));
  EXPECT_TRUE(exists(output("later.m4a")));
}

}  // namespace
}  // namespace engine
