// Panels, the camera window and the hint player answer on their own time, and
// the screen that asked may have closed by then. Each asker here goes while its
// request is pending: the answer then reaches nobody (a tripwire where the
// asker lived counts any call), and the request still ends, so the next one
// is served as usual.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/CameraViewController.h"
#include "platform/Capture.h"
#include "platform/MediaController.h"
#include "platform/NativeMessageQueue.h"
#include "platform/PhotoScaling.h"
#include "platform/Platform.h"
#include "support/GoneDelegate.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

using halcytest::GoneDelegate;
using halcytest::runFrames;
using halcytest::runFramesUntil;
using halcytest::StandInCamera;

// The count lives outside the struct, behind the pointer, so a test can read it without touching
// the object the request was made for.
struct CameraTripwire : PECameraDelegate {
  explicit CameraTripwire(int* calls) : calls(calls) {}
  void onCameraImage(const std::string&, bool) override { ++*calls; }
  int* calls;
};

struct PickTripwire : PEPickFileDelegate {
  explicit PickTripwire(int* calls) : calls(calls) {}
  void onPickFile(const std::string&) override { ++*calls; }
  int* calls;
};

struct BarcodeTripwire : PEBarcodeDelegate {
  explicit BarcodeTripwire(int* calls) : calls(calls) {}
  void onBarcode(const std::string&) override { ++*calls; }
  int* calls;
};

// All three events add to the same count, so a late start or completion is noticed just as a late
// close is.
struct MovieTripwire : PEMovieDelegate {
  explicit MovieTripwire(int* calls) : calls(calls) {}
  void onMovieClosed() override { ++*calls; }
  void onMovieStarted(const std::string&) override { ++*calls; }
  void onMovieCompleted(const std::string&) override { ++*calls; }
  int* calls;
};

// Keeps each answer in order, so comparing with a one-element vector also fails when a request is
// answered twice.
struct PickAnswers : PEPickFileDelegate {
  std::vector<std::string> paths;
  void onPickFile(const std::string& path) override { paths.push_back(path); }
};

struct ScanAnswers : PEBarcodeDelegate {
  std::vector<std::string> codes;
  void onBarcode(const std::string& code) override { codes.push_back(code); }
};

// The stand-in panel chooses a picture and a sound that exist; the camera
// serves a plain picture.
class GoneDelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = halcytest::makeTemporaryFolder("gone");
    ::setenv("HALCY_OPEN_PANEL", halcytest::writeStandInPanel(folder, "PANEL_ANSWER", "PANEL_STATUS").c_str(),
             1);
    // One byte is enough: the tests compare the path that comes back, not the contents.
    for (const char* name : {"photo.png", "voice.wav"}) std::ofstream(folder + name) << "x";
    picture = std::make_shared<RgbaImage>(StandInCamera::plain(640, 480, 200));
    camera().setCameraFactory(StandInCamera::factory(picture));
  }
  void TearDown() override {
    ::unsetenv("HALCY_OPEN_PANEL");
    ::unsetenv("PANEL_ANSWER");
    // This file lies under the caches and not in the test's own folder, so it is removed by name.
    removeFile(getCachesPath("cameraImage.jpg"));
  }

  static CameraViewController& camera() { return CameraViewController::sharedInstance(); }

  std::string folder;
  std::shared_ptr<RgbaImage> picture;
};

TEST_F(GoneDelegateTest, AnImageFileChosenAfterItsAskerWentReachesNobody) {
  ::setenv("PANEL_ANSWER", (folder + "photo.png").c_str(), 1);
  GoneDelegate<CameraTripwire> asker;
  // The request is made while the asker still lives; go() has to come after it and before the
  // panel's answer is delivered in the frames below.
  startCapture(asker.asker(), PECaptureTypeImageFile, 320, 300);
  asker.go();
  // Nobody is left to be told the result, so the wait watches the pending request itself. That it
  // ends is half of what the test is about.
  ASSERT_TRUE(runFramesUntil([] { return !hasPendingCameraRequest(); })) << "the panel never ended";
  // A few frames more give a late answer the chance to arrive before the count is read.
  runFrames(5);
  EXPECT_EQ(asker.callsAfterGoing, 0) << "the panel's answer reached where the asker had been";

  // A living asker with the same request gets the path, which shows that the first request left
  // nothing behind that would refuse or misdirect this one.
  halcytest::CameraAnswers next;
  startCapture(&next, PECaptureTypeImageFile, 320, 300);
  ASSERT_TRUE(runFramesUntil([&] { return !next.paths.empty(); }));
  EXPECT_EQ(next.paths, std::vector<std::string>{folder + "photo.png"});
}

TEST_F(GoneDelegateTest, APhotoOrAClosedWindowAfterTheAskerWentReachesNobody) {
  // The request can end with a still or with the window closing without one. Both have to clear
  // the pending request and the window, and the second round also relies on the first having freed
  // the camera.
  for (const bool takesPhoto : {true, false}) {
    SCOPED_TRACE(takesPhoto ? "a photo" : "the window closed");
    GoneDelegate<CameraTripwire> asker;
    startCapture(asker.asker(), PECaptureTypePhoto, 320, 300);
    runFrames(3);
    // Without a shown window the calls below would end nothing, and a count of zero would prove
    // nothing.
    ASSERT_TRUE(camera().isWindowShown());
    asker.go();
    if (takesPhoto) {
      camera().onStill();
    } else {
      camera().windowWillClose();
    }
    ASSERT_TRUE(runFramesUntil([] { return !hasPendingCameraRequest(); }));
    runFrames(5);
    EXPECT_EQ(asker.callsAfterGoing, 0);
    EXPECT_FALSE(camera().isWindowShown());
  }
}

TEST_F(GoneDelegateTest, APickAfterItsAskerWentReachesNobodyAndFreesThePanel) {
  ::setenv("PANEL_ANSWER", (folder + "voice.wav").c_str(), 1);
  GoneDelegate<PickTripwire> asker;
  pickFile(asker.asker(), PEPickFileKindSound);
  asker.go();
  // A pick is refused at once while the one of the asker that went is pending.
  PickAnswers next;
  // Each try empties the list and picks again. A refusal is answered within the call, so the list
  // is not empty and the loop goes on to the next frame; a list still empty after the call means
  // the pick was accepted. The accepted pick's own answer comes later, which is what the second
  // wait is for.
  ASSERT_TRUE(runFramesUntil([&] {
    next.paths.clear();
    pickFile(&next, PEPickFileKindSound);
    return next.paths.empty();
  })) << "the pending pick never ended";
  ASSERT_TRUE(runFramesUntil([&] { return !next.paths.empty(); }));
  EXPECT_EQ(next.paths, std::vector<std::string>{folder + "voice.wav"});
  EXPECT_EQ(asker.callsAfterGoing, 0);
}

TEST_F(GoneDelegateTest, AScanClosedAfterItsAskerWentReachesNobody) {
  GoneDelegate<BarcodeTripwire> asker;
  scanBarcode(asker.asker());
  runFrames(3);
  ASSERT_TRUE(camera().isWindowShown());
  asker.go();
  camera().windowWillClose();
  // The scan is given a fixed number of frames to end, since no living asker can report it.
  runFrames(10);
  EXPECT_EQ(asker.callsAfterGoing, 0);
  ScanAnswers next;
  scanBarcode(&next);
  runFrames(3);
  camera().windowWillClose();
  ASSERT_TRUE(runFramesUntil([&] { return !next.codes.empty(); }));
  // Closing the window without a code answers a living asker exactly once, with an empty string.
  // The same close above therefore had an answer to give, and it was held back.
  EXPECT_EQ(next.codes, std::vector<std::string>{""});
}

TEST_F(GoneDelegateTest, TheHintPlayerClosedAfterItsOpenerWentReachesNobody) {
  // The hint is a properly encoded picture, so the player has a real entry to open.
  const std::vector<uint8_t> jpeg = encodeJpeg(StandInCamera::plain(64, 48, 100), 0.8f);
  ASSERT_TRUE(
      writeFileAtomically(folder + "hint.jpg", reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
  GoneDelegate<MovieTripwire> opener;
  playMovies({folder + "hint.jpg"}, opener.asker());
  ASSERT_TRUE(MediaController::sharedInstance().isOpen());
  // The opener goes while the window is open, so the closing that follows is the event that would
  // reach it.
  opener.go();
  closeMovies();
  runFrames(3);
  EXPECT_FALSE(MediaController::sharedInstance().isOpen());
  EXPECT_EQ(opener.callsAfterGoing, 0);
}

}  // namespace
}  // namespace platform
