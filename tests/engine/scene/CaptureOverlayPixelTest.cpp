// The capture window and the hint player drawn over the scene in our own
// window: what they show, where, and what a click on their buttons does.
#include <algorithm>
#include <cstdlib>

#include "PixelFixture.h"
#include "engine/platform/CaptureOverlay.h"
#include "platform/CameraViewController.h"
#include "platform/MediaController.h"
#include "platform/PhotoScaling.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"

namespace scenetest {
namespace {

using halcytest::runFrames;
using halcytest::runFramesUntil;
using metaltest::Rgba;

// A picture whose left half is one colour and right half another.
platform::RgbaImage halves(int width, int height, Rgba left, Rgba right) {
  platform::RgbaImage image = halcytest::StandInCamera::plain(width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba colour = x < width / 2 ? left : right;
      uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
    }
  }
  return image;
}

bool near(Rgba actual, Rgba expected, int tolerance) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

// Rows are read top first; the overlay places things from the bottom.
Rgba pixelAt(const metaltest::Image& image, int x, int yUp) { return image.at(x, image.height - 1 - yUp); }

using CaptureOverlayPixelTest = PixelTest;

TEST_F(CaptureOverlayPixelTest, TheCameraPreviewStartsMirroredFlipsAndItsStillButtonTakesThePhoto) {
  auto picture = std::make_shared<platform::RgbaImage>(halves(32, 16, metaltest::kRed, metaltest::kBlue));
  auto& camera = platform::CameraViewController::sharedInstance();
  camera.setCameraFactory(halcytest::StandInCamera::factory(picture));
  halcytest::CameraAnswers answers;
  platform::startCapture(&answers, PECaptureTypePhoto, 320, 300);
  runFrames(3);

  engine::CaptureOverlay* overlay = engine::CaptureOverlay::create();
  metaltest::Image image = drawFrame(overlay);
  // The 32 x 16 picture fills the panel's width above the button bar, centred at y = 36.
  EXPECT_EQ(pixelAt(image, 16, 36), metaltest::kBlue) << "the preview starts mirrored";
  EXPECT_EQ(pixelAt(image, 48, 36), metaltest::kRed);
  camera.onFlip();
  image = drawFrame(overlay);
  EXPECT_EQ(pixelAt(image, 16, 36), metaltest::kRed);
  EXPECT_EQ(pixelAt(image, 48, 36), metaltest::kBlue);

  // The still button is the third of four in the bar.
  EXPECT_TRUE(overlay->click(engine::Vec2(20, 40))) << "a click on the picture is taken and does nothing";
  EXPECT_TRUE(answers.paths.empty());
  // Its areas are the bar's buttons a photo takes, the still button among
  // them, and the close box last, at the panel's top right.
  const std::vector<engine::Rect> areas = overlay->hitAreas();
  ASSERT_GE(areas.size(), 2u);
  EXPECT_EQ(std::count_if(areas.begin(), areas.end(),
                          [](const engine::Rect& area) { return area.containsPoint(engine::Vec2(39.2f, 7.5f)); }),
            1);
  EXPECT_GT(areas.back().getMidY(), 50.0f) << "the close box";
  EXPECT_TRUE(overlay->click(engine::Vec2(39.2f, 7.5f)));
  ASSERT_TRUE(runFramesUntil([&] { return !answers.paths.empty(); }));
  runFrames(3);
  EXPECT_EQ(answers.paths, std::vector<std::string>{platform::getCachesPath("cameraImage.jpg")});
  image = drawFrame(overlay);
  EXPECT_EQ(pixelAt(image, 16, 36), metaltest::kBlack) << "the closed window leaves the scene as it was";
  EXPECT_FALSE(overlay->click(engine::Vec2(39.2f, 7.5f)));
  EXPECT_TRUE(overlay->hitAreas().empty());
}

TEST_F(CaptureOverlayPixelTest, TheHintPlayerShowsItsPictureOnItsGreenAndClosesFromItsCloseBox) {
  const std::string folder = halcytest::makeTemporaryFolder("hints");
  const std::vector<uint8_t> jpeg =
      platform::encodeJpeg(halves(64, 48, metaltest::kGreen, metaltest::kGreen), 0.8f);
  ASSERT_TRUE(platform::writeFileAtomically(folder + "hint.jpg", reinterpret_cast<const char*>(jpeg.data()),
                                            jpeg.size()));
  struct Events : PEMovieDelegate {
    std::vector<std::string> seen;
    void onMovieClosed() override { seen.push_back("closed"); }
    void onMovieStarted(const std::string& path) override { seen.push_back("started " + path); }
    void onMovieCompleted(const std::string& path) override { seen.push_back("completed " + path); }
  } events;
  platform::playMovies({folder + "hint.jpg"}, &events);

  engine::CaptureOverlay* overlay = engine::CaptureOverlay::create();
  const metaltest::Image image = drawFrame(overlay);
  // The 600 x 480 player is reduced to the 64-pixel window and centred.
  EXPECT_TRUE(near(pixelAt(image, 32, 31), metaltest::kGreen, 8)) << "the picture in the display area";
  EXPECT_TRUE(near(pixelAt(image, 2, 31), Rgba{2, 182, 135, 255}, 2)) << "the player's own green around it";
  EXPECT_EQ(pixelAt(image, 32, 2), metaltest::kBlack) << "outside the player the scene shows";

  // Its areas are given in window points, reduced as the player is: the one
  // entry's button, next, previous and the close box at the top left.
  const std::vector<engine::Rect> areas = overlay->hitAreas();
  ASSERT_EQ(areas.size(), 4u);
  for (const engine::Rect& area : areas) {
    EXPECT_TRUE(engine::Rect(0, 0, 64, 64).containsPoint(engine::Vec2(area.getMidX(), area.getMidY())))
        << "an area outside the window at " << area.origin.x << ", " << area.origin.y;
  }
  const engine::Rect& close = areas.back();
  EXPECT_LT(close.size.width, 30.0f) << "reduced with the player";
  EXPECT_TRUE(overlay->click(engine::Vec2(close.getMidX(), close.getMidY())));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"started " + folder + "hint.jpg", "closed"}));
  EXPECT_EQ(drawFrame(overlay).at(32, 32), metaltest::kBlack);
}

}  // namespace
}  // namespace scenetest
