// The base scene's layers and standard buttons in windows 800, 1000 and 1100
// points wide: the root column, the slots, the push toward the window's
// edges, and one relayout per resize and per re-entry.
#include "BaseSceneFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "support/SettingsFixtures.h"

namespace uitest {
namespace {

class BaseSceneLayoutTest : public BaseSceneTest {
 protected:
  // Every standard button a screen can ask for, as the programming and
  // welcome screens do between them.
  static void addEveryButton(TestScreen* screen) {
    halcytest::startSettingsWith(R"({"apiBaseUrl":"https://api.example.test/","useCloud":0})");
    screen->initBackButton([] {});
    screen->createPlayAreaButtons();
    screen->createScrapButtons();
    screen->createHintButton();
    ASSERT_TRUE(screen->createScreenRecordButtons());
    screen->initCloseButton();
    screen->createStatusPanel("");
    screen->setStatusTitle("Works");
    screen->setStatusNumber(42);
    screen->initLanguageButton();
    ASSERT_TRUE(screen->initCloudButtons());
    screen->initTuningButton();
  }

  // Checks every button at its slot for a window `width` points wide.
  void expectSlots(TestScreen* screen, float width) {
    SCOPED_TRACE(testing::Message() << "window " << width << " wide");
    const float rx = std::max(0.0f, (width - 800) / 2);
    EXPECT_FLOAT_EQ(screen->getContentSize().width, width);
    engine::Layer* root = screen->getRootLayer();
    EXPECT_FLOAT_EQ(root->getPositionX(), rx);
    EXPECT_TRUE(root->getContentSize().equals(Size(std::min(width, 800.0f), 431)));
    EXPECT_TRUE(screen->getContentLayer()->getContentSize().equals(Size(800, 431)));

    const struct {
      const char* name;
      PEButton* button;
      Vec2 at;  // in the root column
    } slots[] = {
        {"back", screen->getBackButton(), {25 - rx, 25}},
        {"play", screen->getPlayButton(), {760 + rx, 40}},
        {"scrap", screen->getScrapButton(), {680, 35}},
        {"build", screen->getBuildButton(), {610, 35}},
        {"hint", screen->getHintButton(), {770 + rx, 401}},
        {"record start", screen->getScreenRecordStartButton(), {776 + rx, 347}},
        {"record stop", screen->getScreenRecordStopButton(), {776 + rx, 347}},
        {"close", screen->getCloseButton(), {770 + rx, 401}},
        {"language", screen->getLanguageButton(), {776 + rx, 24}},
        {"cloud off", screen->getCloudOffButton(), {740 + rx, 24}},
        {"tuning", screen->getTuningButton(), {776 + rx, 60}},
    };
    for (const auto& slot : slots) {
      SCOPED_TRACE(slot.name);
      ASSERT_NE(slot.button, nullptr);
      EXPECT_NEAR(slot.button->getPositionX(), slot.at.x, 1e-3);
      EXPECT_NEAR(slot.button->getPositionY(), slot.at.y, 1e-3);
      EXPECT_TRUE(slot.button->homePosition.equals(slot.at));
    }
    EXPECT_FLOAT_EQ(screen->getBackButton()->touchMargin, rx);
    // The parked ones keep their home on the slot.
    EXPECT_TRUE(screen->getCloudOnButton()->homePosition.equals(Vec2(740 + rx, 24)));
    EXPECT_FLOAT_EQ(screen->getCloudOnButton()->getPositionY(), PEBaseScene::kParkedY);
    EXPECT_TRUE(screen->getStepButton()->homePosition.equals(Vec2(760 + rx, 200)));
    EXPECT_TRUE(screen->getResumeButton()->homePosition.equals(Vec2(760 + rx, 120)));
    EXPECT_TRUE(screen->getStatusPanel()->getPosition().equals(Vec2(10, 431)));
  }
};

TEST_F(BaseSceneLayoutTest, LayersAndStandardButtonsAtThreeWindowWidths) {
  runScreen();
  for (int width : {800, 1000, 1100}) {
    SCOPED_TRACE(width);
    resizeWindow(width, kHeight);
    TestScreen* screen = runScreen();
    addEveryButton(screen);
    if (HasFatalFailure()) return;
    expectSlots(screen, static_cast<float>(width));
    // Only play shows in the play area after creation; the others wait parked
    // but visible.
    for (PEButton* parked : {screen->getStopButton(), screen->getStepButton(), screen->getResumeButton()}) {
      EXPECT_FLOAT_EQ(parked->getPositionY(), PEBaseScene::kParkedY);
      EXPECT_TRUE(parked->isVisible());
    }
    EXPECT_EQ(screen->getStatusTitleLabel()->getString(), "Works");
    EXPECT_EQ(screen->getStatusNumberLabel()->getString(), "42");
    frames(2);
    screenshot("base-scene-buttons-" + std::to_string(width));

    const float rx = std::max(0.0f, (static_cast<float>(width) - 800) / 2);
    if (rx > 0) {
      // Left of the root column the window shows the background, inside it
      // the root colour.
      EXPECT_TRUE(near(pixel(static_cast<int>(rx / 2), 200), Rgb{40, 40, 120})) << pixel(static_cast<int>(rx / 2), 200);
      EXPECT_TRUE(near(pixel(width - static_cast<int>(rx / 2), 200), Rgb{40, 40, 120}));
    }
    EXPECT_TRUE(near(pixel(static_cast<int>(rx) + 300, 200), Rgb{255, 255, 255}));
    // The play disc's blue at its left side, 40 points from the window's edge.
    EXPECT_TRUE(near(pixel(width - 70, 40), Rgb{48, 185, 217}, 30)) << pixel(width - 70, 40);
    // The back disc's grey at the window's bottom-left corner.
    EXPECT_TRUE(near(pixel(40, 5), Rgb{80, 80, 80}, 30)) << pixel(40, 5);
  }
}

TEST_F(BaseSceneLayoutTest, ResizesAndReEntriesRelayoutTheRunningScreenOnce) {
  TestScreen* screen = runScreen();
  addEveryButton(screen);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(screen->beginDialog("Title", "Message", [](int) {}, {"OK"}));
  expectSlots(screen, 800);
  EXPECT_EQ(screen->relayouts, 0);

  resizeWindow(1100, kHeight);
  EXPECT_GE(resizeEvents, 1);
  EXPECT_EQ(screen->relayouts, resizeEvents);
  EXPECT_TRUE(view->getDesignResolutionSize().equals(Size(1100, 431)));
  expectSlots(screen, 1100);
  // The open dialog dims the whole new window.
  EXPECT_TRUE(screen->dialogBox->dimLayer->getContentSize().equals(Size(1100, 431)));
  screen->endDialog();

  // A screen pushed over this one takes the resizes; the one below catches
  // up once when it is entered again.
  TestScreen* above = TestScreen::make();
  director->pushScene(PEBaseScene::createScene(above));
  frames(2);
  ASSERT_EQ(PEBaseScene::getRunningBaseScene(), above);
  const int below = screen->relayouts;
  resizeEvents = 0;
  resizeWindow(1000, kHeight);
  EXPECT_GE(resizeEvents, 1);
  EXPECT_EQ(above->relayouts, resizeEvents);
  EXPECT_EQ(screen->relayouts, below);
  director->popScene();
  frames(2);
  ASSERT_EQ(PEBaseScene::getRunningBaseScene(), screen);
  EXPECT_EQ(screen->relayouts, below + 1);
  expectSlots(screen, 1000);
  // A tall window: the design area grows in height and the buttons follow.
  resizeWindow(800, 500);
  EXPECT_TRUE(screen->getRootLayer()->getContentSize().equals(Size(800, 500)));
  EXPECT_NEAR(screen->getContentLayer()->getPositionY(), 34.5, 1e-3);
  EXPECT_NEAR(screen->getHintButton()->getPositionY(), 470, 1e-3);
  frames(2);
  screenshot("base-scene-tall-window");
}

TEST_F(BaseSceneLayoutTest, PlaceButtonShiftsByTheRoomTheWindowLeaves) {
  // The running screen fits the design resolution to the resized window.
  TestScreen* screen = runScreen();
  resizeWindow(1100, kHeight);
  struct Case {
    float x;       // centre in the root column
    float shift;   // expected push
  } cases[] = {
      {25, -150},   // at the column's left edge: out to the window's corner
      {399, -150},  // left of the window's centre
      {400, 150},   // on the window's centre line: right
      {775, 150},   // right edge
      {-105, -20},  // 20 points from the window's edge: only 20
      {-180, 0},    // partly outside the window: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    PEButton* button = PEButton::create(block({200, 0, 0, 255}, Size(50, 50)), Vec2(0.5f, 0.5f));
    screen->getRootLayer()->addChild(button);
    button->setPosition(c.x, 100);
    Vec2 corner(7, 7);
    const Vec2 shift = screen->placeButton(button, &corner);
    EXPECT_FLOAT_EQ(shift.x, c.shift);
    EXPECT_FLOAT_EQ(shift.y, 0);
    EXPECT_FLOAT_EQ(button->getPositionX(), c.x + c.shift);
    EXPECT_TRUE(corner.equals(Vec2::ZERO));
    // Desktop displays have square corners: nothing moves out of their way.
    const Vec2 placed = button->getPosition();
    PEBaseScene::avoidDisplayCorners(button);
    EXPECT_TRUE(button->getPosition().equals(placed));
    button->removeFromParent();
  }
  // The content layer made with a size is centred in the column.
  TestScreen* small = runScreen(Size(600, 300));
  EXPECT_TRUE(small->getContentLayer()->getPosition().equals(Vec2(100, 65.5f)));
  small->relayout();
  EXPECT_TRUE(small->getContentLayer()->getPosition().equals(Vec2(0, 0)));
  small->layoutForRootSize();
  EXPECT_TRUE(small->getContentLayer()->getContentSize().equals(Size(800, 431)));
  small->layoutForFrameSize();
  EXPECT_TRUE(small->getContentLayer()->getContentSize().equals(Size(1100, 431)));
  EXPECT_FLOAT_EQ(small->getContentLayer()->getPositionX(), -150);
}

TEST_F(BaseSceneLayoutTest, ScrapAndBuildStayInTheColumnAndHiddenWhenHidden) {
  TestScreen* screen = runScreen();
  resizeWindow(1100, kHeight);
  screen->createScrapButtons();
  EXPECT_TRUE(screen->getScrapButton()->getPosition().equals(Vec2(680, 35)));
  screen->setScrapButtonsVisible(false);
  screen->relayout();
  EXPECT_FLOAT_EQ(screen->getScrapButton()->getPositionY(), PEBaseScene::kParkedY);
  EXPECT_FLOAT_EQ(screen->getBuildButton()->getPositionY(), PEBaseScene::kParkedY);
  screen->setScrapButtonsVisible(true);
  EXPECT_TRUE(screen->getBuildButton()->getPosition().equals(Vec2(610, 35)));
  EXPECT_TRUE(screen->getBuildButton()->isVisible());
}

TEST_F(BaseSceneLayoutTest, RecordButtonsSitUnderTheLikeButtonWithoutAHint) {
  TestScreen* screen = runScreen();
  screen->createLikeButton();
  ASSERT_TRUE(screen->createScreenRecordButtons());
  const float likeHeight = screen->getLikeButton()->getContentSize().height;
  EXPECT_NEAR(screen->getScreenRecordStartButton()->getPositionY(), 431 - 24 - likeHeight, 1e-3);
  EXPECT_TRUE(screen->getLikeButton()->isEnabled());
  screen->setLiked(true);
  EXPECT_TRUE(screen->getLikeButton()->getNode()->getChildByTag(PEBaseScene::kLikeOnIconTag)->isVisible());
  EXPECT_FALSE(screen->getLikeButton()->getNode()->getChildByTag(PEBaseScene::kLikeOffIconTag)->isVisible());
  screen->setLikeButtonVisible(false);
  EXPECT_FALSE(screen->getLikeButton()->isVisible());
  EXPECT_FALSE(screen->getLikeButton()->isEnabled());
  screen->setScreenRecordButtonsVisible(false);
  EXPECT_FALSE(screen->getScreenRecordStopButton()->isVisible());
  EXPECT_FALSE(screen->getScreenRecordStartButton()->isEnabled());
}

TEST_F(BaseSceneLayoutTest, StatusPanelTextsAndIcon) {
  TestScreen* screen = runScreen();
  // The texts make the panel when it is missing.
  screen->setStatusText("alone");
  ASSERT_NE(screen->getStatusPanel(), nullptr);
  EXPECT_EQ(screen->getStatusNumberLabel()->getString(), "alone");
  EXPECT_TRUE(screen->getStatusNumberLabel()->getAnchorPoint().equals(Vec2(1, 0.5f)));
  screen->setStatusTitle("Shared works");
  screen->setStatusTitle("Favorites");  // the old title leaves
  int titles = 0;
  for (engine::Node* child : screen->getStatusPanel()->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(child); label != nullptr && label != screen->getStatusNumberLabel()) {
      ++titles;
    }
  }
  EXPECT_EQ(titles, 1);
  EXPECT_TRUE(screen->getStatusTitleLabel()->getPosition().equals(Vec2(20, 48)));
  screen->setStatusText("by Taro");
  engine::Label* number = screen->getStatusNumberLabel();
  EXPECT_EQ(number->getString(), "by Taro");
  EXPECT_TRUE(number->getAnchorPoint().equals(Vec2(0, 0.5f)));
  EXPECT_TRUE(number->getPosition().equals(Vec2(50, 16)));
  EXPECT_EQ(number->getTextAlignment(), engine::TextHAlignment::LEFT);
  frames(2);
  screenshot("base-scene-status-panel");
  // The bar's beige under the title, in the top-left corner.
  EXPECT_TRUE(near(pixel(160, 431 - 16 - 6), Rgb{237, 232, 219}, 20)) << pixel(160, 431 - 16 - 6);
}

}  // namespace
}  // namespace uitest
