// The bridge's platform windows and sensors: one pending request per kind,
// windows opened from an action with the pause for quick repeats, the camera
// stand-in answering photos and movies, sounds paused around a movie, the
// sizes asked for, Stop's interruption and the brightness it gives back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program_helper/ProgramHelperFixture.h"
#include "engine/2d/Action.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioTestFiles.h"
#include "engine/platform/GLView.h"
#include "platform/CameraViewController.h"
#include "support/StandInCamera.h"

namespace helpertest {
namespace {

using engine::AudioEngine;
using engine::AudioInstanceState;
using halcytest::StandInCamera;

// One controller is shared by the whole process, so a window or factory left behind would reach
// the next test. TearDown clears both.
platform::CameraViewController& camera() { return platform::CameraViewController::sharedInstance(); }

class PEProgramHelperDeviceTest : public ProgramHelperTest {
 protected:
  void SetUp() override {
    ProgramHelperTest::SetUp();
    picture = std::make_shared<platform::RgbaImage>(StandInCamera::plain(640, 480, 180));
    camera().setCameraFactory(StandInCamera::factory(picture));
  }
  void TearDown() override {
    if (camera().isWindowShown()) camera().windowWillClose();
    halcytest::runFrames(20);
    camera().setCameraFactory(nullptr);
    // Balances the retain in holdWindows. Tests that never called it have a null scene.
    if (scene) scene->release();
    AudioEngine::stopAll();
    AudioEngine::end();
    ProgramHelperTest::TearDown();
  }

  // A running scene: platform windows then wait for their action instead of
  // opening at once.
  void holdWindows() {
    scene = engine::Scene::create();
    scene->retain();
    director->runWithScene(scene);
    // One frame makes the scene the running one, which the check below confirms. Requests made
    // after it are scheduled on this scene.
    frame();
    ASSERT_EQ(director->getRunningScene(), scene);
  }
  // The delay of the window scheduled last, or -1 when none waits.
  float scheduledDelay() {
    // The waiting window is an action on the scene under a fixed tag, and its duration is the
    // delay. Without an action the cast gives null and the result is -1, which differs from 0, a
    // window due on the next frame. It needs holdWindows first, as the scene is null until then.
    auto* action = dynamic_cast<engine::FiniteTimeAction*>(scene->getActionByTag(Helper::kModalActionTag));
    return action ? action->getDuration() : -1;
  }
  // The type the bridge asked the platform's camera for last.
  int lastCameraType() const {
    // The list also holds the programs' own requests. Entries marked KIND_COUNT are those passed
    // to the platform's camera, with the type in number. The search runs from the newest back and
    // gives 0 when there is none.
    for (auto at = helper->getRequests().rbegin(); at != helper->getRequests().rend(); ++at) {
      if (at->kind == Helper::KIND_COUNT) return static_cast<int>(at->number);
    }
    return 0;
  }
  void platformFrames(int count) {
    for (int n = 0; n < count; ++n) {
      // Two loops must turn: frame() runs the scene's actions, which open the windows, and
      // runFrames lets the platform's window work. Advancing just one leaves a request halfway.
      frame();
      halcytest::runFrames(1);
    }
  }
  bool platformFramesUntil(const std::function<bool()>& done) {
    return runFramesUntil([&] {
      // Runs the platform before asking, so the condition sees what this round brought.
      halcytest::runFrames(1);
      return done();
    });
  }

  std::shared_ptr<platform::RgbaImage> picture;
  engine::Scene* scene = nullptr;
};

TEST_F(PEProgramHelperDeviceTest, ASecondRequestOfAKindIsRefusedAsBusyAndPicksShareOneSlot) {
  holdWindows();
  // The busy name is that of the second, refused request. The last two cases mix the pick
  // functions: a waiting pickImage refuses pickMovie and the other way round, since both use one
  // slot.
  const struct {
    const char* busyName;
    std::function<bool(Helper&, Helper::TextCallback)> first;
    std::function<bool(Helper&, Helper::TextCallback)> second;
  } cases[] = {
      {"scanBarcode", [](Helper& h, auto cb) { return h.scanBarcode(cb); },
       [](Helper& h, auto cb) { return h.scanBarcode(cb); }},
      {"capturePhoto", [](Helper& h, auto cb) { return h.capturePhoto(cb, 10, 10); },
       [](Helper& h, auto cb) { return h.capturePhoto(cb, 10, 10); }},
      {"captureMovie", [](Helper& h, auto cb) { return h.captureMovie(cb, 320, 320); },
       [](Helper& h, auto cb) { return h.captureMovie(cb, 320, 320); }},
      {"pickMovie", [](Helper& h, auto cb) { return h.pickImage(cb, 10, 10); },
       [](Helper& h, auto cb) { return h.pickMovie(cb); }},
      {"pickImage", [](Helper& h, auto cb) { return h.pickMovie(cb); },
       [](Helper& h, auto cb) { return h.pickImage(cb, 10, 10); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.busyName);
    ASSERT_TRUE(c.first(*helper, text("first")));
    EXPECT_FALSE(c.second(*helper, text("second")));
    // The five names differ, so a line that an earlier case left in the log cannot satisfy a later
    // one.
    EXPECT_NE(log.text().find(std::string(c.busyName) + " is busy"), std::string::npos);
    // Both calls are needed before the next case: the first takes the scheduled window away, the
    // second answers the waiting callback and frees its slot.
    helper->cancelModalPlatformFunction();
    helper->interruptAll(Helper::INTERRUPTED);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, "first") << "the refused callback is never called";
    heard.clear();
  }
}

TEST_F(PEProgramHelperDeviceTest, OneCameraAnswerCompletesPhotoMovieAndPickWithTheSamePath) {
  holdWindows();
  ASSERT_TRUE(helper->capturePhoto(text("photo"), 100, 100));
  ASSERT_TRUE(helper->captureMovie(text("movie"), 320, 320));
  ASSERT_TRUE(helper->pickImage(text("pick"), 100, 100));
  // Removes the scheduled window but leaves the three callbacks waiting, so that the answer can be
  // given by hand below.
  helper->cancelModalPlatformFunction();
  helper->onCameraImage("/tmp/shot.jpg", true);
  ASSERT_EQ(heard.size(), 3u);
  // The order in which a camera answer reaches the slots. Stop uses another one, with the movie
  // before the photo.
  const char* order[] = {"photo", "movie", "pick"};
  for (size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(heard[n].kind, order[n]);
    EXPECT_EQ(heard[n].result, Helper::OK);
    EXPECT_EQ(heard[n].text, "/tmp/shot.jpg");
  }
  // A program may hand the answered file on.
  EXPECT_TRUE(helper->isProgramFileAllowed("/tmp/shot.jpg", false));
  // The empty answer of a closed window cancels, and an answer to nobody is dropped.
  ASSERT_TRUE(helper->capturePhoto(text("photo"), 100, 100));
  helper->onCameraImage("", false);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[3].result, Helper::CANCELED);
  EXPECT_EQ(heard[3].text, "");
  // No callback is waiting now, so both late answers must pass without effect and the count stays
  // at four.
  helper->onCameraImage("/tmp/late.jpg", false);
  helper->onBarcode("4901234567894");
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(PEProgramHelperDeviceTest, EveryFifthQuickRequestWaitsFiveSecondsAndASlowOneStartsAfresh) {
  holdWindows();
  // Opens the next frame at the earliest, even the first time.
  ASSERT_TRUE(helper->scanBarcode(text("scan")));
  EXPECT_EQ(scheduledDelay(), 0.0f);
  // Cancelling takes away the window but not the request. The answer on the next call frees the
  // slot and sets the time from which the following request is judged quick or slow.
  helper->cancelModalPlatformFunction();
  EXPECT_EQ(scheduledDelay(), -1.0f);
  helper->onBarcode("1");
  // The request above had no answer before it and does not count as quick. These six are quick
  // ones: the fifth, at index 4, waits five seconds, and the sixth starts a new count with no
  // delay.
  const float expected[] = {0, 0, 0, 0, 5, 0};
  for (size_t n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    // The clock is moved by hand, so the test takes no real time. A scan comes 900 ms after the
    // last answer, which is within the limit.
    millis += 900;  // within a second of the last answer
    ASSERT_TRUE(helper->scanBarcode(text("scan")));
    EXPECT_EQ(scheduledDelay(), expected[n]);
    helper->cancelModalPlatformFunction();
    helper->onBarcode("1");
  }
  // A request more than a second after the last answer forgets the quick ones.
  for (int n = 0; n < 3; ++n) {
    millis += 900;
    ASSERT_TRUE(helper->scanBarcode(text("scan")));
    helper->cancelModalPlatformFunction();
    helper->onBarcode("1");
  }
  // One millisecond past the second. The loops have left four quick requests since the wait: index
  // 5 and the three just made. A slow request that merely went uncounted would let the next quick
  // one be the fifth and wait; as it clears the count, the four that follow are numbers one to
  // four and none waits.
  millis += 1001;
  ASSERT_TRUE(helper->scanBarcode(text("scan")));
  EXPECT_EQ(scheduledDelay(), 0.0f);
  helper->cancelModalPlatformFunction();
  helper->onBarcode("1");
  for (int n = 0; n < 4; ++n) {
    millis += 100;
    ASSERT_TRUE(helper->scanBarcode(text("scan")));
    EXPECT_EQ(scheduledDelay(), 0.0f) << n;
    helper->cancelModalPlatformFunction();
    helper->onBarcode("1");
  }
}

TEST_F(PEProgramHelperDeviceTest, StopCancelsWindowsThatHaveNotOpenedYet) {
  holdWindows();
  ASSERT_TRUE(helper->capturePhoto(text("photo"), 320, 240));
  // Answers the callback but does not touch the scheduled window; the next call removes that. The
  // ten frames would open the camera if the action were still there.
  helper->interruptAll(Helper::INTERRUPTED);
  helper->cancelModalPlatformFunction();
  platformFrames(10);
  EXPECT_FALSE(camera().isWindowShown());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].result, Helper::INTERRUPTED);
}

TEST_F(PEProgramHelperDeviceTest, TheCameraStandInAnswersAPhotoThroughTheWindowOnTheNextFrame) {
  holdWindows();
  ASSERT_TRUE(helper->capturePhoto(text("photo"), 320, 240));
  EXPECT_FALSE(camera().isWindowShown()) << "never from inside the request";
  ASSERT_TRUE(platformFramesUntil([] { return camera().isWindowShown(); }));
  EXPECT_EQ(lastCameraType(), PECaptureTypePhoto);
  platformFrames(3);
  camera().onStill();
  ASSERT_TRUE(platformFramesUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard[0].result, Helper::OK);
  // The answer is the path of the camera controller's own photo file.
  EXPECT_EQ(heard[0].text, platform::CameraViewController::photoPath());
}

TEST_F(PEProgramHelperDeviceTest, PhotoPickAndMovieSizesAreClampedToTheWindow) {
  holdWindows();
  // Without a window the limits are 800 by 431. Photos and picks may go down to 1, while a movie
  // is at least 160 wide: 10 by 100000 becomes 160 by 431, and -1 by 99999 for a pick becomes 1 by
  // 431. Sizes within the limits pass unchanged.
  const struct {
    const char* name;
    int width;
    int height;
    int expectedWidth;
    int expectedHeight;
  } cases[] = {{"photo", 100000, -5, 800, 1}, {"photo", 0, 0, 1, 1},           {"pick", 320, 240, 320, 240},
               {"pick", -1, 99999, 1, 431},   {"movie", 10, 100000, 160, 431}, {"movie", 320, 320, 320, 320}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::string kind = c.name;
    bool taken = false;
    if (kind == "photo") taken = helper->capturePhoto(text(kind), c.width, c.height);
    if (kind == "pick") taken = helper->pickImage(text(kind), c.width, c.height);
    if (kind == "movie") taken = helper->captureMovie(text(kind), c.width, c.height);
    ASSERT_TRUE(taken);
    // The window has not opened yet, so the sizes are already clamped when the request is taken.
    EXPECT_EQ(helper->getRequests().back().width, c.expectedWidth);
    EXPECT_EQ(helper->getRequests().back().height, c.expectedHeight);
    helper->cancelModalPlatformFunction();
    helper->interruptAll(Helper::INTERRUPTED);
  }
  // With a window its frame is the limit.
  director->getOpenGLView()->setFrameSize(640, 480);
  ASSERT_TRUE(helper->capturePhoto(text("photo"), 100000, 100000));
  EXPECT_EQ(helper->getRequests().back().width, 640);
  EXPECT_EQ(helper->getRequests().back().height, 480);
}

TEST_F(PEProgramHelperDeviceTest, TheCustomisedCameraTakesTypesSevenAndEight) {
  // The plain photo is missing here because the window test above already checks its type.
  const struct {
    bool customised;
    bool movie;
    int expectedType;
  } cases[] = {{true, false, PECaptureTypeCustomPhoto},
               {true, true, PECaptureTypeCustomMovie},
               {false, true, PECaptureTypeMovie}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expectedType);
    // Set before the request, which picks the camera type from it.
    user->setUseCustomizedCamera(c.customised);
    // No scene runs actions here: the window is asked for at once.
    if (c.movie) {
      ASSERT_TRUE(helper->captureMovie(text("movie"), 320, 320));
    } else {
      ASSERT_TRUE(helper->capturePhoto(text("photo"), 320, 320));
    }
    EXPECT_EQ(lastCameraType(), c.expectedType);
    // The two kinds answer at different times. The customised one has answered before the call
    // returns, so no frames are run; the ordinary window is closed by hand and its answer needs
    // frames to arrive.
    if (c.customised) {
      // This platform has no customised camera: it answers the empty path at once.
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0].result, Helper::CANCELED);
    } else {
      EXPECT_TRUE(camera().isWindowShown());
      camera().windowWillClose();
      ASSERT_TRUE(platformFramesUntil([&] { return !heard.empty(); }));
    }
    heard.clear();
  }
  user->setUseCustomizedCamera(false);
}

TEST_F(PEProgramHelperDeviceTest, SoundsPauseWhileAMovieIsCapturedAndResumeAfterItsAnswerOrRefusal) {
  const std::string wav = audiotest::writeWav(audiotest::folder() + "loop.wav", 22050);
  // Looped, so that the sound cannot end by itself during the test and spoil the state checks.
  const int id = AudioEngine::play2d(wav, true);
  ASSERT_GE(id, 0);
  // Playback does not start within the call. Pausing before the sound runs would prove nothing.
  ASSERT_TRUE(runFramesUntil([&] { return AudioEngine::getState(id) == AudioInstanceState::Playing; }));

  ASSERT_TRUE(helper->captureMovie(text("movie"), 320, 320));
  // Checked without running a frame: the pause happens inside the request.
  EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Paused);
  camera().windowWillClose();
  ASSERT_TRUE(platformFramesUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard[0].result, Helper::CANCELED);
  EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Playing);

  // Refused by the platform at once: the sounds come back all the same.
  user->setUseCustomizedCamera(true);
  // The result is true although the platform refuses: it says that the request was taken and its
  // callback is called, and the failure comes through the callback, here before the call returns.
  ASSERT_TRUE(helper->captureMovie(text("movie"), 320, 320));
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Playing);
  user->setUseCustomizedCamera(false);

  // Stop answers the movie the same way.
  holdWindows();
  ASSERT_TRUE(helper->captureMovie(text("movie"), 320, 320));
  // Paused by hand, so that the Playing state checked below can come only from interruptAll.
  AudioEngine::pauseAll();
  helper->interruptAll(Helper::INTERRUPTED);
  EXPECT_EQ(AudioEngine::getState(id), AudioInstanceState::Playing);
}

TEST_F(PEProgramHelperDeviceTest, StopAnswersEverySlotInItsOrderAndLaterAnswersAreDropped) {
  // Keeps the requests waiting, so that all eleven slots are filled when Stop comes.
  helper->answeredByHand = true;
  const std::string file = projectFolder + "/note.txt";
  writeText(file, "note");
  ASSERT_TRUE(helper->playMovies({"a.mp4"}, plain("playMovies")));
  ASSERT_TRUE(helper->buildMiniBoard(file, json("buildMiniBoard")));
  ASSERT_TRUE(helper->downloadUrl("https://example.org/a.png", text("downloadUrl")));
  ASSERT_TRUE(helper->download("amy", "a", text("download")));
  ASSERT_TRUE(helper->upload(file, "a", text("upload")));
  ASSERT_TRUE(helper->pickMovie(text("pick")));
  ASSERT_TRUE(helper->capturePhoto(text("capturePhoto"), 10, 10));
  ASSERT_TRUE(helper->captureMovie(text("captureMovie"), 320, 320));
  ASSERT_TRUE(helper->findProductByBarcode("1", text("findProduct")));
  ASSERT_TRUE(helper->registerProductByBarcode("1", "tea", 1, "[]", plain("registerProduct")));
  ASSERT_TRUE(helper->scanBarcode(text("scanBarcode")));
  helper->interruptAll(Helper::INTERRUPTED);
  // The requests were made almost in the reverse of this order, but the last two break the
  // pattern: playMovies was asked for first and is answered before buildMiniBoard. The order thus
  // belongs to the slots and not to the time of asking.
  const std::vector<std::string> order = {
      "scanBarcode", "registerProduct", "findProduct", "captureMovie", "capturePhoto",  "pick",
      "upload",      "download",        "downloadUrl", "playMovies",   "buildMiniBoard"};
  ASSERT_EQ(heard.size(), order.size());
  for (size_t n = 0; n < order.size(); ++n) {
    EXPECT_EQ(heard[n].kind, order[n]);
    EXPECT_EQ(heard[n].result, Helper::INTERRUPTED);
    EXPECT_EQ(heard[n].text, "");
  }
  // The build is the last answered. Its callback takes JSON and gets null where the others get
  // empty text.
  EXPECT_TRUE(heard.back().json.is<picojson::null>());
  helper->onBarcode("1");
  helper->onCameraImage("/tmp/a.jpg", false);
  helper->onPickFile("/tmp/b.png");
  helper->onMovieClosed();
  EXPECT_EQ(heard.size(), order.size());
}

TEST_F(PEProgramHelperDeviceTest, BrightnessIsClampedDimmedInTheEditorAndGivenBackAtStop) {
  // The checks below depend on the simulated brightness, which is used when the platform cannot
  // set a real one.
  ASSERT_FALSE(platform::canSetBrightness()) << "the test machine has no writable backlight";
  float read = -1;
  helper->getDisplayBrightness([&](float value) { read = value; });
  // The callback runs within the call, so read can be checked at once. With nothing set yet, a
  // program reads full brightness.
  EXPECT_EQ(read, 1.0f);
  const struct {
    float asked;
    float stored;
  } cases[] = {{1.7f, 1.0f}, {-3.0f, 0.0f}, {0.25f, 0.25f}};
  for (const auto& c : cases) {
    helper->setDisplayBrightness(c.asked);
    EXPECT_EQ(helper->getSimulatedBrightness(), c.stored);
    EXPECT_EQ(helper->simulated.back(), c.stored);
    helper->getDisplayBrightness([&](float value) { read = value; });
    EXPECT_EQ(read, c.stored);
  }
  helper->stopSensors();
  // Stop hands over -1, which means no brightness of the program's own. It is neither full
  // brightness nor the last value, 0.25.
  EXPECT_EQ(helper->simulated.back(), -1.0f);
  EXPECT_EQ(helper->getSimulatedBrightness(), -1.0f);
  const size_t calls = helper->simulated.size();
  helper->stopSensors();
  EXPECT_EQ(helper->simulated.size(), calls) << "unchanged brightness is left alone";
}

TEST_F(PEProgramHelperDeviceTest, NoAccelerationArrivesHereSoTheReadsStayZero) {
  helper->startAccelerometer(0.1f);
  EXPECT_TRUE(helper->isAccelerometerRunning());
  platformFrames(5);
  EXPECT_EQ(helper->getAcceleration().x, 0);
  EXPECT_EQ(helper->getAcceleration().y, 0);
  EXPECT_EQ(helper->getAcceleration().z, 0);
  // Angle and magnitude are plain zeros for a zero acceleration, not an undefined number.
  EXPECT_EQ(helper->getTiltAngle(), 0);
  EXPECT_EQ(helper->getTiltMagnitude(), 0);
  helper->stopSensors();
  EXPECT_FALSE(helper->isAccelerometerRunning());
}

TEST_F(PEProgramHelperDeviceTest, AWindowAnsweringAfterTheBridgeClosedReachesNothing) {
  // No scene is running, so the window opens within the call and is there before the bridge goes.
  ASSERT_TRUE(helper->capturePhoto(text("photo"), 320, 240));
  ASSERT_TRUE(camera().isWindowShown());
  // Destroys the bridge while its camera window is open and still owes an answer. The list of
  // answers belongs to the fixture and outlives it, so a stray callback would show up there.
  helper.reset();
  platformFrames(3);
  camera().onStill();
  platformFrames(20);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace helpertest
