// The QR button beside a passcode field: where it sits, and what the
// scanner's answer does: a code replaces the field's text, a cancelled or
// camera-less scan closes "Launching Camera" and keeps the field.
#include "TransferFixture.h"
#include "platform/CameraViewController.h"
#include "support/StandInCamera.h"

namespace welcometest {
namespace {

using halcytest::StandInCamera;

class WelcomeScanPasscodeTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    // A fatal assertion in the base SetUp() only returns from that function, so this check keeps
    // the rest from running on a half-built fixture.
    if (HasFatalFailure()) return;
    picture = std::make_shared<platform::RgbaImage>(StandInCamera::plain(640, 480, 255));
    camera().setCameraFactory(StandInCamera::factory(picture));
  }
  void TearDown() override {
    // The capture window closes on later frames; the next case needs it gone.
    framesWithScannerUntil([] { return !camera().isWindowShown() && !camera().hasSession(); });
    halcytest::runFrames(20);
    TransferTest::TearDown();
  }
  static platform::CameraViewController& camera() { return platform::CameraViewController::sharedInstance(); }

  // The code in the camera's picture, 8 pixels a module with a quiet zone.
  void showCode(const std::string& text) { ASSERT_TRUE(StandInCamera::drawCode(*picture, text)); }
  // The download dialog with "typed" in its field.
  WelcomeExistingPlayerScene* openDialog() {
    WelcomeExistingPlayerScene* screen = runList();
    // The null is passed on for the caller to assert on, since a fatal assertion cannot stand in a
    // function that returns a value.
    if (screen == nullptr) return nullptr;
    rightClick(screen->getUserButtons().back());
    chooseRow(WelcomeExistingPlayerScene::kDownloadTag);
    if (screen->inputBox != nullptr) screen->inputBox->setText("typed");
    return screen;
  }
  static PEButton* scanButton(WelcomeExistingPlayerScene* screen) {
    if (screen->dialogBox == nullptr) return nullptr;
    // A missing child and a child of another type both come back as null from the cast.
    return dynamic_cast<PEButton*>(
        screen->dialogBox->frameLayer->getChildByTag(WelcomeExistingPlayerScene::kScanButtonTag));
  }
  bool framesWithScannerUntil(const std::function<bool()>& done) {
    // Messages are handled before done() is asked, so the condition already sees what they
    // changed.
    return framesUntil([&] {
      platform::processNativeMessages();
      return done();
    });
  }

  std::shared_ptr<platform::RgbaImage> picture;
};

TEST_F(WelcomeScanPasscodeTest, TheButtonSitsRightOfTheField) {
  WelcomeExistingPlayerScene* screen = openDialog();
  ASSERT_NE(screen, nullptr);
  PEButton* button = scanButton(screen);
  ASSERT_NE(button, nullptr);
  // With a field 40 high the button is 36 wide and its centre lies 10 + 20 = 30 right of the
  // field, which leaves a gap of 12.
  const engine::Rect field = screen->inputBox->getBoundingBox();
  EXPECT_FLOAT_EQ(button->getContentSize().width, 0.9f * field.size.height);
  EXPECT_FLOAT_EQ(button->getPositionX(), field.getMaxX() + 10 + field.size.height / 2);
  EXPECT_FLOAT_EQ(button->getPositionY(), field.getMidY());
  // Inside the dialog's frame.
  EXPECT_LE(button->getPositionX() + button->getContentSize().width / 2,
            screen->dialogBox->frameLayer->getContentSize().width);
}

TEST_F(WelcomeScanPasscodeTest, AScannedCodeReplacesTheText) {
  showCode("pc-42");
  WelcomeExistingPlayerScene* screen = openDialog();
  ASSERT_NE(screen, nullptr);
  tapNode(scanButton(screen), 4);
  ASSERT_NE(screen->loadingDialogBox, nullptr);
  // rfind() from position 0 can match only at the start, so this is a prefix test and the message
  // may go on after these words.
  EXPECT_EQ(messageOf(screen->loadingDialogBox).rfind("Launching Camera", 0), 0u);
  ASSERT_TRUE(framesWithScannerUntil([&] { return screen->loadingDialogBox == nullptr; }));
  EXPECT_EQ(screen->inputBox->getText(), "pc-42");
  ASSERT_NE(screen->dialogBox, nullptr) << "the passcode dialog stays for OK";
}

TEST_F(WelcomeScanPasscodeTest, ACancelledScanKeepsTheText) {
  WelcomeExistingPlayerScene* screen = openDialog();
  ASSERT_NE(screen, nullptr);
  tapNode(scanButton(screen), 4);
  ASSERT_TRUE(framesWithScannerUntil([] { return camera().isWindowShown(); }));
  // A few frames with the capture window open show that the loading dialog waits for an answer and
  // not just for the window.
  frames(3);
  EXPECT_NE(screen->loadingDialogBox, nullptr);
  camera().windowWillClose();
  ASSERT_TRUE(framesWithScannerUntil([&] { return screen->loadingDialogBox == nullptr; }));
  EXPECT_EQ(screen->inputBox->getText(), "typed");
  EXPECT_NE(screen->dialogBox, nullptr);
}

TEST_F(WelcomeScanPasscodeTest, WithoutACameraTheScanIsACancel) {
  // This replaces the factory from SetUp() and has to come before the tap that starts the camera.
  camera().setCameraFactory(StandInCamera::factory(picture, platform::CameraStart::Absent));
  WelcomeExistingPlayerScene* screen = openDialog();
  ASSERT_NE(screen, nullptr);
  tapNode(scanButton(screen), 4);
  // On failure the three flags are printed run together: "falsefalsetrue" means no window, no
  // session and a loading dialog still open.
  ASSERT_TRUE(framesWithScannerUntil([&] { return screen->loadingDialogBox == nullptr; }))
      << camera().isWindowShown() << camera().hasSession() << (screen->loadingDialogBox != nullptr);
  EXPECT_EQ(screen->inputBox->getText(), "typed");
}

}  // namespace
}  // namespace welcometest
