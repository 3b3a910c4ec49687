/*
 * Drives photo, movie and screen capture through the process-wide CameraViewController, with a
 * camera that serves a picture from memory and a clock the tests move by hand. A request enters
 * through startCapture with an answers object as its delegate; the tests run frames, call a
 * button's handler and run frames again until a path arrives. The empty path stands for a refusal,
 * a closed window, a failed write and a finished screen recording alike. Photos and movies are
 * judged by reading the written files back.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/CameraViewController.h"
#include "platform/Capture.h"
#include "platform/MovieReader.h"
#include "platform/PhotoScaling.h"
#include "platform/Platform.h"
#include "support/StandInCamera.h"

namespace platform {
namespace {

using halcytest::CameraAnswers;
using halcytest::runFrames;
using halcytest::runFramesUntil;
using halcytest::StandInCamera;

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The luminance quantisation table follows from the encoder's quality setting, so comparing two
// tables compares qualities without looking at pixels.
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> luminanceTable;
};

DecodedJpeg inspectJpeg(const std::vector<uint8_t>& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), bytes.size());
  DecodedJpeg decoded;
  // Reading the header goes as far as the first scan, by which point the size and the tables are
  // known, so no pixel has to be decoded.
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
    decoded.width = static_cast<int>(info.image_width);
    decoded.height = static_cast<int>(info.image_height);
    if (info.quant_tbl_ptrs[0] != nullptr) {
      decoded.luminanceTable.assign(info.quant_tbl_ptrs[0]->quantval,
                                    info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
    }
  }
  // The table belongs to the decompressor and goes with it, which is why its values were copied
  // out above.
  jpeg_destroy_decompress(&info);
  return decoded;
}

// A camera serving a 1920 x 1080 picture (or another size) to the capture window.
class CameraCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory is given the shared pointer, so a test can change the picture in place for later
    // photos without setting a new factory.
    picture = std::make_shared<RgbaImage>(StandInCamera::plain(1920, 1080, 200));
    controller().setCameraFactory(StandInCamera::factory(picture));
    // The controller outlives the fixture and this clock refers to the fixture's own field, so
    // each test has to set its own clock before it captures.
    controller().setClock([this] { return now; });
  }
  // A photo, or the folder a test put in its place, would meet the next test
  // of the process.
  void TearDown() override { removeFile(getCachesPath("cameraImage.jpg")); }

  static CameraViewController& controller() { return CameraViewController::sharedInstance(); }

  // Takes one photo through the bridge and returns what the delegate heard.
  std::vector<std::string> takePhoto(int width, int height) {
    // The delegate lives on this stack frame, so the function waits for the answer and for the
    // session to end before it returns.
    CameraAnswers answers;
    startCapture(&answers, PECaptureTypePhoto, width, height);
    runFrames(3);
    EXPECT_TRUE(controller().isWindowShown());
    EXPECT_FALSE(controller().stillButton().hidden);
    controller().onStill();
    EXPECT_TRUE(runFramesUntil([&] { return !answers.paths.empty(); }));
    // The extra frames let the window close, and a second answer would show up in the returned
    // list.
    runFrames(3);
    EXPECT_FALSE(controller().isWindowShown());
    EXPECT_FALSE(controller().hasSession());
    return answers.paths;
  }

  std::shared_ptr<RgbaImage> picture;
  double now = 100.0;
};

TEST(PhotoScalingTest, FitsTheLongSideAndTruncatesPixelSizes) {
  struct Case {
    float limit;
    int width, height;
    int expectedWidth, expectedHeight;
  };
  // The longer side is brought to the limit and the other side is cut to whole pixels: 720 * 360 /
  // 1280 = 202.5 gives 202. A picture already within the limit, such as 300 x 200, is not
  // enlarged.
  const Case cases[] = {
      {320, 1920, 1080, 320, 180}, {320, 1080, 1920, 180, 320}, {320, 1000, 1000, 320, 320},
      {320, 300, 200, 300, 200},   {360, 1280, 720, 360, 202},
  };
  for (const Case& c : cases) {
    RgbaImage scaled = resizeAspectFit(StandInCamera::plain(c.width, c.height, 90), c.limit);
    EXPECT_EQ(scaled.width, c.expectedWidth) << c.width << "x" << c.height << " within " << c.limit;
    EXPECT_EQ(scaled.height, c.expectedHeight) << c.width << "x" << c.height << " within " << c.limit;
    EXPECT_EQ(scaled.pixels.size(), static_cast<size_t>(scaled.width) * scaled.height * 4);
    EXPECT_EQ(scaled.pixels[0], 90) << "an even picture stays even when reduced";
  }
}

TEST_F(CameraCaptureTest, PhotosAreFittedToTheRequestAndStoredAsJpegOfQualityPointEight) {
  struct Case {
    int sourceWidth, sourceHeight, requestWidth, requestHeight;
    int expectedWidth, expectedHeight;
  };
  // The longer side of the request limits the longer side of the photo; the request is not a box
  // to fit into. Thus 1280 x 720 asked for at 360 x 100 becomes 360 x 202, taller than the 100
  // requested.
  const Case cases[] = {
      {1920, 1080, 320, 300, 320, 180}, {1080, 1920, 320, 300, 180, 320}, {1000, 1000, 300, 320, 320, 320},
      {300, 200, 320, 300, 300, 200},   {1280, 720, 360, 100, 360, 202},
  };
  RgbaImage reference = StandInCamera::plain(16, 16, 10);
  const DecodedJpeg qualityEighty = inspectJpeg(encodeJpeg(reference, 0.8f));
  ASSERT_EQ(qualityEighty.luminanceTable.size(), static_cast<size_t>(DCTSIZE2));
  // Shows that the table does change with the quality; without this the comparison in the loop
  // would prove nothing.
  EXPECT_NE(qualityEighty.luminanceTable, inspectJpeg(encodeJpeg(reference, 0.9f)).luminanceTable);
  for (const Case& c : cases) {
    *picture = StandInCamera::plain(c.sourceWidth, c.sourceHeight, 120);
    std::vector<std::string> answered = takePhoto(c.requestWidth, c.requestHeight);
    ASSERT_EQ(answered, std::vector<std::string>{getCachesPath("cameraImage.jpg")});
    DecodedJpeg photo = inspectJpeg(readBytes(answered.front()));
    EXPECT_EQ(photo.width, c.expectedWidth) << c.sourceWidth << "x" << c.sourceHeight;
    EXPECT_EQ(photo.height, c.expectedHeight) << c.sourceWidth << "x" << c.sourceHeight;
    EXPECT_EQ(photo.luminanceTable, qualityEighty.luminanceTable) << "every photo is encoded at quality 0.8";
  }
}

TEST_F(CameraCaptureTest, AFailedPhotoWriteAnswersTheEmptyPathNotTheOlderPhoto) {
  // The first photo succeeds and leaves an older file at the path, the one that must not be given
  // as the answer to the second request.
  ASSERT_EQ(takePhoto(320, 300).size(), 1u);
  const std::string photo = getCachesPath("cameraImage.jpg");
  // A folder in the photo's place makes the next write fail.
  ::remove(photo.c_str());
  ASSERT_TRUE(createDirectories(photo + "/blocked"));
  EXPECT_EQ(takePhoto(320, 300), std::vector<std::string>{""});
}

TEST(CameraCaptureTypesTest, OnlyTheFirstSixTypesCanBeCaptured) {
  for (int type = -1; type <= 9; ++type) EXPECT_EQ(canCapture(type), type >= 1 && type <= 6) << type;
}

TEST_F(CameraCaptureTest, TypesThatStartNothingAreAnsweredAtOnceAndLeaveTheWindowFree) {
  // Types 5 and 6 pass canCapture and still start nothing, so they are answered just like the
  // numbers outside its range.
  for (int type : {5, 6, 7, 8, 0, 42}) {
    CameraAnswers answers;
    startCapture(&answers, type, 320, 300);
    // No frame has run since startCapture, so the answer was given within that call.
    EXPECT_EQ(answers.paths, std::vector<std::string>{""}) << type;
    EXPECT_FALSE(controller().isWindowShown()) << type;
  }
  // A normal photo still works, so the refused requests left nothing behind that blocks the next
  // one.
  EXPECT_EQ(takePhoto(320, 300).size(), 1u);
}

TEST_F(CameraCaptureTest, OneRequestAtATimeAndARequestFromInsideTheAnswerIsRefused) {
  CameraAnswers first;
  CameraAnswers second;
  CameraAnswers fromInside;
  startCapture(&first, PECaptureTypePhoto, 320, 300);
  startCapture(&second, PECaptureTypePhoto, 320, 300);
  EXPECT_EQ(second.paths, std::vector<std::string>{""}) << "a second request is answered at once";
  EXPECT_TRUE(first.paths.empty());
  // The delegate asks for another photo while it is being called with its own answer; the first
  // request still counts as running at that moment.
  first.whileAnswering = [&] { startCapture(&fromInside, PECaptureTypePhoto, 320, 300); };
  runFrames(3);
  controller().onStill();
  ASSERT_TRUE(runFramesUntil([&] { return !first.paths.empty(); }));
  EXPECT_EQ(first.paths, std::vector<std::string>{getCachesPath("cameraImage.jpg")});
  EXPECT_EQ(fromInside.paths, std::vector<std::string>{""});
  // More frames than needed, so that a repeated answer would have time to arrive.
  runFrames(5);
  EXPECT_EQ(first.paths.size(), 1u) << "answered exactly once";
  EXPECT_EQ(first.flags, std::vector<bool>{false}) << "this platform always passes false";
}

TEST_F(CameraCaptureTest, ClosingTheWindowAnswersTheEmptyPathOnce) {
  CameraAnswers answers;
  startCapture(&answers, PECaptureTypePhoto, 320, 300);
  runFrames(3);
  controller().windowWillClose();
  ASSERT_TRUE(runFramesUntil([&] { return !answers.paths.empty(); }));
  runFrames(10);
  EXPECT_EQ(answers.paths, std::vector<std::string>{""});
  EXPECT_FALSE(controller().hasSession());
}

TEST_F(CameraCaptureTest, AnAbsentCameraAnswersEmptyAndARefusedOneKeepsTheWindowUntilClosed) {
  controller().setCameraFactory(StandInCamera::factory(picture, CameraStart::Absent));
  CameraAnswers absent;
  startCapture(&absent, PECaptureTypePhoto, 320, 300);
  ASSERT_TRUE(runFramesUntil([&] { return !absent.paths.empty(); }));
  EXPECT_EQ(absent.paths, std::vector<std::string>{""});

  // Unlike an absent camera, a refused one does not end the request: the window stays open with
  // its access alert, and the empty path comes only after it is closed.
  controller().setCameraFactory(StandInCamera::factory(picture, CameraStart::Refused));
  CameraAnswers refused;
  startCapture(&refused, PECaptureTypePhoto, 320, 300);
  runFrames(10);
  EXPECT_TRUE(refused.paths.empty());
  EXPECT_TRUE(controller().isWindowShown());
  EXPECT_TRUE(controller().showsAccessAlert());
  EXPECT_TRUE(controller().stillButton().hidden);
  controller().windowWillClose();
  ASSERT_TRUE(runFramesUntil([&] { return !refused.paths.empty(); }));
  EXPECT_EQ(refused.paths, std::vector<std::string>{""});
}

TEST_F(CameraCaptureTest, AMovieIsRecordedUntilStopAndAnsweredWithItsFile) {
  CameraAnswers answers;
  startCapture(&answers, PECaptureTypeMovie, 320, 300);
  runFrames(3);
  EXPECT_FALSE(controller().recordButton().hidden);
  EXPECT_TRUE(controller().stopButton().hidden);
  controller().onRecord();
  EXPECT_TRUE(controller().isRecording());
  EXPECT_TRUE(controller().recordButton().hidden);
  EXPECT_FALSE(controller().stopButton().hidden);
  // Fifteen steps of a thirtieth of a second make half a second of recording on the test's clock,
  // with no real waiting.
  for (int frame = 0; frame < 15; ++frame) {
    now += 1.0 / 30;
    processNativeMessages();
  }
  controller().onStop();
  ASSERT_TRUE(runFramesUntil([&] { return !answers.paths.empty(); }));
  runFrames(5);
  ASSERT_EQ(answers.paths, std::vector<std::string>{getCachesPath("capturedvideo.mov")});
  MovieReader movie;
  ASSERT_TRUE(movie.open(answers.paths.front()));
  RgbaImage frame;
  double at = 0;
  ASSERT_TRUE(movie.readFrame(frame, at));
  // The source of 1920 x 1080 is reduced to 640 x 360. The requested 320 x 300, which limits a
  // photo, does not limit a movie.
  EXPECT_EQ(frame.width, 640) << "camera movies are kept to the medium size";
  EXPECT_EQ(frame.height, 360);
}

TEST_F(CameraCaptureTest, AMovieThatEndsByItselfIsAnsweredOnceAndStopAddsNothing) {
  CameraAnswers answers;
  startCapture(&answers, PECaptureTypeMovie, 320, 300);
  runFrames(3);
  controller().onRecord();
  runFrames(2);
  // One jump of the clock by the longest recording time ends the movie without the stop button.
  now += CameraViewController::kMaxRecordedSeconds;
  ASSERT_TRUE(runFramesUntil([&] { return !answers.paths.empty(); }));
  EXPECT_EQ(answers.paths, std::vector<std::string>{getCachesPath("capturedvideo.mov")});
  EXPECT_TRUE(controller().isWindowShown()) << "the window waits for the stop button";
  // The answer has already been given, so stopping now only closes the window.
  controller().onStop();
  runFrames(10);
  EXPECT_EQ(answers.paths.size(), 1u);
  EXPECT_FALSE(controller().isWindowShown());
}

TEST_F(CameraCaptureTest, AScreenRecordingThroughTheWindowIsStoppedByItsButtonAndAnswersTheEmptyPath) {
  // The screen has a factory of its own, apart from the camera's, so it is set here and not in
  // SetUp.
  controller().setScreenFactory(StandInCamera::factory(picture));
  CameraAnswers answers;
  startCapture(&answers, PECaptureTypeScreen, 320, 300);
  // Checked before a frame has run: a screen request shows its window and starts recording inside
  // startCapture, with no record button to press.
  EXPECT_TRUE(controller().isWindowShown());
  EXPECT_TRUE(controller().isRecording()) << "the screen is recorded at once";
  EXPECT_FALSE(controller().stopButton().hidden);
  for (int frame = 0; frame < 5; ++frame) {
    now += 1.0 / 30;
    processNativeMessages();
  }
  controller().onStop();
  ASSERT_TRUE(runFramesUntil([&] { return !answers.paths.empty(); }));
  runFrames(5);
  EXPECT_EQ(answers.paths, std::vector<std::string>{""}) << "a screen recording posts no result";
  EXPECT_FALSE(controller().isWindowShown());
  MovieReader movie;
  // The recording is still written to the usual movie path, although the delegate is not told of
  // it.
  EXPECT_TRUE(movie.open(getCachesPath("capturedvideo.mov")));
}

}  // namespace
}  // namespace platform
