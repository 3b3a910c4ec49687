// Codes printed by our own EAN-13 and QR encoders, shown to a stand-in camera
// and read back through the capture window's scan.
#include <gtest/gtest.h>

#include "app/utils/SystemLogCapture.h"
#include "platform/BarcodeDetector.h"
#include "platform/CameraViewController.h"
#include "platform/Capture.h"
#include "support/QrCodeEncoder.h"
#include "support/StandInCamera.h"
#include "utils/PEEan13.h"

namespace {

using halcytest::runFrames;
using halcytest::runFramesUntil;
using halcytest::StandInCamera;
using platform::RgbaImage;

// Thirteen digits with the check digit last. The encoder works it out from the first twelve: 24 +
// 3 * 34 = 126, so 4 brings the sum to 130.
constexpr const char* kProductCode = "4901234567894";
constexpr const char* kLink = "https://halcy.example/p/48213";

// Sets red, green and blue to one grey and leaves the fourth byte of a pixel as it was. Nothing is
// clipped, so the rectangle must lie inside the image.
void fill(RgbaImage& image, int x, int y, int width, int height, uint8_t grey) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      uint8_t* pixel = &image.pixels[(static_cast<size_t>(row) * image.width + column) * 4];
      pixel[0] = pixel[1] = pixel[2] = grey;
    }
  }
}

// Draws the EAN-13 row with its quiet zones, 4 pixels a module.
void drawEan13(RgbaImage& image, const std::string& digits, int x, int y) {
  // One byte per module. The encoder answers the check digit, or -1 for a bad text. A failed
  // ASSERT returns from this helper but not from the test that called it.
  std::vector<uint8_t> row(static_cast<size_t>(getEan13ModuleCount()));
  ASSERT_GE(encodeEan13(digits, row.data()), 0);
  for (size_t module = 0; module < row.size(); ++module) {
    // Spaces are not drawn, so the sheet under the row must be white already. 113 modules take 452
    // pixels: from x = 100 the row ends at 552, clear of a QR code at 1200.
    if (row[module] != 0) fill(image, x + static_cast<int>(module) * 4, y, 4, 300, 0);
  }
}

// Draws the QR code 10 pixels a module, inside a white quiet zone of 4 modules.
void drawQrCode(RgbaImage& image, const std::string& text, int x, int y) {
  const auto modules = halcytest::QrCodeEncoder::encode(text);
  ASSERT_FALSE(modules.empty());
  const int size = static_cast<int>(modules.size());
  // The quiet zone adds 4 modules on each side, so a code of 21 modules covers 290 x 290 pixels.
  // The bars are painted over this white afterwards.
  fill(image, x, y, (size + 8) * 10, (size + 8) * 10, 255);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      if (modules[row][column]) fill(image, x + (column + 4) * 10, y + (row + 4) * 10, 10, 10, 0);
    }
  }
}

// Keeps each answer in order, so a test can tell no answer yet, one empty answer and a repeated
// answer apart. The scan gets a plain pointer, so the object has to live until the answer has
// come.
struct BarcodeAnswers : PEBarcodeDelegate {
  std::vector<std::string> codes;
  void onBarcode(const std::string& code) override { codes.push_back(code); }
};

class BarcodeScanTest : public ::testing::Test {
 protected:
  // The controller is one shared instance for all tests here, so each test installs its own camera
  // factory over the last one.
  void SetUp() override {
    picture = std::make_shared<RgbaImage>(StandInCamera::plain(1920, 1080, 255));
    controller().setCameraFactory(StandInCamera::factory(picture));
  }

  static platform::CameraViewController& controller() {
    return platform::CameraViewController::sharedInstance();
  }

  // Shared with the camera factory: tests draw into it after SetUp, one even between two scans,
  // and expect the camera to show the change.
  std::shared_ptr<RgbaImage> picture;
};

TEST_F(BarcodeScanTest, OurEan13AndQrCodesAreReadBackByTheDetector) {
  drawEan13(*picture, kProductCode, 100, 200);
  drawQrCode(*picture, kLink, 1200, 200);
  std::vector<platform::BarcodeObservation> found = platform::detectBarcodes(*picture);
  std::vector<std::string> payloads;
  for (const auto& observation : found) {
    EXPECT_TRUE(observation.hasPayload);
    payloads.push_back(observation.symbology + " " + observation.payload);
  }
  // The test fixes no order in which the detector reports codes. Sorted, "EAN-13 ..." comes before
  // "QR-Code ...".
  std::sort(payloads.begin(), payloads.end());
  EXPECT_EQ(payloads, (std::vector<std::string>{std::string("EAN-13 ") + kProductCode,
                                                std::string("QR-Code ") + kLink}));
  // Longer texts need larger symbols. From (40, 40) the sheet has 760 pixels left, room for 68
  // modules a side besides the quiet zone.
  for (const std::string& text :
       {std::string("A"), std::string(30, 'b'), std::string(60, 'c'), std::string(78, 'd')}) {
    RgbaImage sheet = StandInCamera::plain(800, 800, 255);
    drawQrCode(sheet, text, 40, 40);
    found = platform::detectBarcodes(sheet);
    ASSERT_EQ(found.size(), 1u) << text.size() << " bytes";
    EXPECT_EQ(found.front().payload, text);
  }
  EXPECT_TRUE(platform::detectBarcodes(StandInCamera::plain(640, 480, 255)).empty());
}

TEST_F(BarcodeScanTest, AScanDeliversOneCodeOnceClosesTheWindowAndNeverLogsTheCode) {
  halcytest::SystemLogCapture log;
  drawQrCode(*picture, kLink, 600, 200);
  BarcodeAnswers first;
  BarcodeAnswers second;
  platform::scanBarcode(&first);
  EXPECT_TRUE(controller().isWindowShown());
  // The first scan still holds the window. The refusal is checked before another frame runs, so it
  // has to come from within this call.
  platform::scanBarcode(&second);
  EXPECT_EQ(second.codes, std::vector<std::string>{""}) << "a second scan is answered at once";
  ASSERT_TRUE(runFramesUntil([&] { return !first.codes.empty(); }));
  // Runs on past the first answer, so that a second delivery of the code, which is still in the
  // picture, would be caught.
  runFrames(10);
  EXPECT_EQ(first.codes, std::vector<std::string>{kLink});
  EXPECT_FALSE(controller().isWindowShown());
  EXPECT_FALSE(controller().hasSession());
  const std::string lines = log.text();
  // Finding this line shows that the log was captured at all; without it the next check would pass
  // on an empty log.
  EXPECT_NE(lines.find("barcode observation: QR-Code"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("48213"), std::string::npos) << "the code's contents stay out of the log";
}

TEST_F(BarcodeScanTest, TwoCodesInOneFrameDeliverOnlyOne) {
  drawEan13(*picture, kProductCode, 100, 200);
  drawQrCode(*picture, kLink, 1200, 200);
  BarcodeAnswers answers;
  platform::scanBarcode(&answers);
  ASSERT_TRUE(runFramesUntil([&] { return !answers.codes.empty(); }));
  runFrames(10);
  ASSERT_EQ(answers.codes.size(), 1u);
  // Either code may win, as the test sets no order between the two.
  EXPECT_TRUE(answers.codes.front() == kProductCode || answers.codes.front() == kLink)
      << answers.codes.front();
}

TEST_F(BarcodeScanTest, ClosingTheWindowBeforeACodeAnswersEmptyOnceAndFreesTheWindow) {
  BarcodeAnswers answers;
  platform::scanBarcode(&answers);
  runFrames(5);
  EXPECT_TRUE(answers.codes.empty()) << "a blank picture holds no code";
  // Stands for the user closing the window while the scan is still waiting.
  controller().windowWillClose();
  runFrames(10);
  EXPECT_EQ(answers.codes, std::vector<std::string>{""});
  drawEan13(*picture, kProductCode, 100, 200);
  // A fresh delegate shows that the window can be used again, and the old one must not receive the
  // code of this later scan.
  BarcodeAnswers again;
  platform::scanBarcode(&again);
  ASSERT_TRUE(runFramesUntil([&] { return !again.codes.empty(); }));
  EXPECT_EQ(again.codes, std::vector<std::string>{kProductCode});
  EXPECT_EQ(answers.codes.size(), 1u);
}

TEST_F(BarcodeScanTest, AScanWhileAPhotoIsTakenIsRefusedAndThePhotoGoesOn) {
  halcytest::CameraAnswers photo;
  platform::startCapture(&photo, PECaptureTypePhoto, 320, 300);
  // Lets the capture get going first, so the scan meets a window that is in use.
  runFrames(3);
  BarcodeAnswers scan;
  platform::scanBarcode(&scan);
  EXPECT_EQ(scan.codes, std::vector<std::string>{""});
  // Takes the picture after the refusal: the photo's delegate must still get its file.
  controller().onStill();
  ASSERT_TRUE(runFramesUntil([&] { return !photo.paths.empty(); }));
  EXPECT_EQ(photo.paths, std::vector<std::string>{platform::getCachesPath("cameraImage.jpg")});
}

TEST_F(BarcodeScanTest, NoCameraAnswersTheScanWithEmptyText) {
  controller().setCameraFactory(StandInCamera::factory(picture, platform::CameraStart::Absent));
  BarcodeAnswers answers;
  platform::scanBarcode(&answers);
  // The empty answer may take some frames here, unlike a refusal; the five frames after it would
  // show a second one.
  ASSERT_TRUE(runFramesUntil([&] { return !answers.codes.empty(); }));
  runFrames(5);
  EXPECT_EQ(answers.codes, std::vector<std::string>{""});
}

}  // namespace
