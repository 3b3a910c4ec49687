#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/CameraViewController.h"
#include "platform/Capture.h"
#include "platform/MovieReader.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

using halcytest::runFrames;
using halcytest::runFramesUntil;
using halcytest::StandInCamera;

// Reads bytes unchanged, so two movies can be compared whole. A file that cannot be opened gives
// an empty string.
std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The window is played by a stand-in picture; the save panel by a script that
// prints $SAVE_ANSWER and ends with $SAVE_STATUS.
class ScreenRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = halcytest::makeTemporaryFolder("recording");
    const std::string script = halcytest::writeStandInPanel(folder, "SAVE_ANSWER", "SAVE_STATUS");
    ::setenv("HALCY_SAVE_PANEL", script.c_str(), 1);
    // Shared with both factories below, so that recordFrames can change what is filmed by writing
    // into this same object.
    screen = std::make_shared<RgbaImage>(StandInCamera::plain(320, 200, 30));
    controller().setScreenFactory(StandInCamera::factory(screen));
    // Photo requests use the camera and not the screen, and some tests take a photo after or
    // during a recording.
    controller().setCameraFactory(StandInCamera::factory(screen));
    controller().setClock([this] { return now; });
  }
  // The shared capture window closes after its answer, and a recording runs
  // until it is stopped: either left behind would have the next test's
  // request refused.
  void TearDown() override {
    if (controller().isRecording()) {
      // Status 1 cancels the panel, so cleaning up saves no file anywhere.
      saveAnswer("", 1);
      bool stopped = false;
      stopScreenRecording([&stopped](bool) { stopped = true; });
      EXPECT_TRUE(runFramesUntil([&stopped] { return stopped; }));
    }
    // The window and the session can end at different frames, so both are waited for.
    EXPECT_TRUE(runFramesUntil([] { return !controller().isWindowShown() && !controller().hasSession(); }));
  }

  static CameraViewController& controller() { return CameraViewController::sharedInstance(); }

  void saveAnswer(const std::string& path, int status) {
    ::setenv("SAVE_ANSWER", path.c_str(), 1);
    ::setenv("SAVE_STATUS", std::to_string(status).c_str(), 1);
  }

  void recordFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      *screen = StandInCamera::plain(320, 200, static_cast<uint8_t>(frame * 8));
      // One frame's worth of time passes per step, so the number of steps is close to the number
      // of frames written. With 20 steps the shade climbs from 0 to 152.
      now += 1.0 / CameraViewController::kFramesPerSecond;
      processNativeMessages();
    }
  }

  // Starts a recording, lets it run for the frames, stops it with the save panel
  // answering `saveTo` and `status` (1 cancels), and returns the start's and the
  // stop's answers.
  std::pair<std::vector<bool>, std::vector<bool>> recordAndStop(int frames, const std::string& saveTo,
                                                                int status) {
    std::vector<bool> started;
    startScreenRecording([&](bool ok) { started.push_back(ok); });
    recordFrames(frames);
    // The panel's script takes its answer from the environment, so this is set before the stop
    // that starts the panel.
    saveAnswer(saveTo, status);
    std::vector<bool> stopped;
    stopScreenRecording([&](bool saved) { stopped.push_back(saved); });
    EXPECT_TRUE(runFramesUntil([&] { return !stopped.empty(); }));
    return {started, stopped};
  }

  std::string folder;
  std::shared_ptr<RgbaImage> screen;
  double now = 50.0;
};

TEST_F(ScreenRecordingTest, AShortRecordingWritesAVideoOnlyMovieAndSavesItOverAnExistingFile) {
  std::vector<bool> started;
  startScreenRecording([&](bool ok) { started.push_back(ok); });
  EXPECT_EQ(started, std::vector<bool>{true}) << "answered before the call returns";
  EXPECT_FALSE(controller().isWindowShown())
      << "the capture window is not shown while the screen is recorded";
  // A second start is refused with false, and the first recording goes on undisturbed.
  startScreenRecording([&](bool ok) { started.push_back(ok); });
  EXPECT_EQ(started, (std::vector<bool>{true, false}));
  recordFrames(20);

  const std::string target = folder + "my-movie.mov";
  std::ofstream(target) << "an older file";
  saveAnswer(target, 0);
  std::vector<bool> stopped;
  stopScreenRecording([&](bool saved) { stopped.push_back(saved); });
  ASSERT_TRUE(runFramesUntil([&] { return !stopped.empty(); }));
  // Extra frames would bring out a second answer, which the one-element comparison then rejects.
  runFrames(5);
  EXPECT_EQ(stopped, std::vector<bool>{true});
  // The movie is copied and not moved: the one in the caches is still there with the same bytes.
  EXPECT_EQ(contentsOf(target), contentsOf(CameraViewController::moviePath()))
      << "the older file is replaced";

  MovieReader movie;
  ASSERT_TRUE(movie.open(target));
  EXPECT_EQ(movie.videoStreamCount(), 1);
  EXPECT_EQ(movie.audioStreamCount(), 0);
  int frames = 0;
  RgbaImage frame;
  double at = 0;
  while (movie.readFrame(frame, at)) ++frames;
  // Twenty steps were run; one frame of difference at the edges of the recording is allowed.
  EXPECT_GE(frames, 19);
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 200);
  EXPECT_FALSE(controller().hasSession());
}

TEST_F(ScreenRecordingTest, StoppingWithoutARecordingOrTwiceAnswersFalseAtOnce) {
  std::vector<bool> answers;
  stopScreenRecording([&](bool saved) { answers.push_back(saved); });
  // Nothing has to be finished, so the answer is there as soon as the call returns.
  EXPECT_EQ(answers, std::vector<bool>{false});

  startScreenRecording([](bool) {});
  recordFrames(3);
  saveAnswer(folder + "kept.mov", 0);
  std::vector<bool> first;
  std::vector<bool> second;
  stopScreenRecording([&](bool saved) { first.push_back(saved); });
  // The first stop is still waiting for the panel. The second is turned down without taking over
  // its answer, which arrives later as true.
  stopScreenRecording([&](bool saved) { second.push_back(saved); });
  EXPECT_EQ(second, std::vector<bool>{false}) << "an earlier stop is still finishing";
  ASSERT_TRUE(runFramesUntil([&] { return !first.empty(); }));
  EXPECT_EQ(first, std::vector<bool>{true});
}

TEST_F(ScreenRecordingTest, ACancelledSaveAnswersFalseKeepsTheRecordingAndFreesTheWindow) {
  // The empty path goes with status 1, the panel's way of saying cancelled.
  auto [started, stopped] = recordAndStop(5, "", 1);
  EXPECT_EQ(started, std::vector<bool>{true});
  EXPECT_EQ(stopped, std::vector<bool>{false});
  struct stat info {};
  EXPECT_EQ(::stat(CameraViewController::moviePath().c_str(), &info), 0)
      << "the recording stays in the caches";

  halcytest::CameraAnswers photo;
  // A new request is the proof that the cancelled save released the controller: had it kept its
  // session, no window would be shown.
  startCapture(&photo, PECaptureTypePhoto, 320, 300);
  runFrames(3);
  EXPECT_TRUE(controller().isWindowShown());
  controller().onStill();
  ASSERT_TRUE(runFramesUntil([&] { return !photo.paths.empty(); }));
  EXPECT_EQ(photo.paths, std::vector<std::string>{CameraViewController::photoPath()});
}

TEST_F(ScreenRecordingTest, WithoutAWindowToReadNothingIsWrittenAndNoPanelIsShown) {
  // Set before the recording starts, this replaces the source from SetUp with one that has no
  // window.
  controller().setScreenFactory(StandInCamera::factory(screen, CameraStart::Absent));
  // A panel would be confirmed here, so a true answer would mean it was shown.
  auto [started, stopped] = recordAndStop(5, folder + "never.mov", 0);
  // The start is still answered with true; that there was nothing to film shows only in the answer
  // to the stop.
  EXPECT_EQ(started, std::vector<bool>{true});
  EXPECT_EQ(stopped, std::vector<bool>{false});
  struct stat info {};
  EXPECT_NE(::stat((folder + "never.mov").c_str(), &info), 0);
}

TEST_F(ScreenRecordingTest, APhotoRequestDuringARecordingIsAnsweredEmptyAndTheRecordingGoesOn) {
  startScreenRecording([](bool) {});
  halcytest::CameraAnswers photo;
  startCapture(&photo, PECaptureTypePhoto, 320, 300);
  ASSERT_TRUE(runFramesUntil([&] { return !photo.paths.empty(); }));
  // The refused photo gets a single empty path, so its asker is not left waiting.
  EXPECT_EQ(photo.paths, std::vector<std::string>{""});
  // The recording is left running here on purpose, and TearDown stops it.
  EXPECT_TRUE(controller().isRecording());
}

}  // namespace
}  // namespace platform
