// The base scene's services: capture at the next frame, crop rectangles,
// speech bubbles that leave by themselves and the screen-recording pulse.
#include "BaseSceneFixture.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Image.h"
#include "support/BuildPaths.h"

namespace uitest {
namespace {

using BaseSceneServicesTest = BaseSceneTest;

// Requests wait for a frame, and one made while another is pending is dropped rather than queued.
// The callbacks hold the local vectors by reference, so every frame that may run them has to
// happen inside this test.
TEST_F(BaseSceneServicesTest, CaptureRunsAtTheNextFrameOncePerRequest) {
  TestScreen* screen = runScreen();
  std::vector<std::string> calls;
  std::vector<Size> sizes;
  auto record = [&](const std::string& name) {
    return [&calls, &sizes, name](engine::RenderTexture* texture) {
      calls.push_back(name);
      // A null texture is recorded as a zero size, so it shows up as a failed size check.
      sizes.push_back(texture != nullptr ? texture->getSprite()->getContentSize() : Size::ZERO);
    };
  };
  engine::LayerColor* mark = block({220, 30, 30, 255}, Size(50, 50));
  mark->setPosition(100, 100);
  screen->getContentLayer()->addChild(mark);
  // The mark spans 100 to 150 on both axes, so (125, 125) is its middle and (400, 300) lies well
  // outside it.
  std::vector<Rgb> captured;  // inside the mark, then on the root colour
  screen->capture([&](engine::RenderTexture* texture) {
    record("first")(texture);
    texture->newImage(
        [&captured](engine::Image* image) {
          const unsigned char* data = image->getData();
          const int width = image->getWidth();
          const int height = image->getHeight();
          // Scene y counts upwards and image rows count downwards, with four bytes per pixel. In
          // an 800 × 431 image, (125, 125) is row 431 - 1 - 125 = 305, so its first byte is at
          // (305 * 800 + 125) * 4 = 976500.
          for (const Vec2& p : {Vec2(125, 125), Vec2(400, 300)}) {
            // The image's first row is the top of the screen.
            const size_t at = (static_cast<size_t>(height - 1 - static_cast<int>(p.y)) * width + static_cast<int>(p.x)) * 4;
            captured.push_back({data[at], data[at + 1], data[at + 2]});
          }
          ::mkdir(HALCY_ARTIFACT_DIR, 0755);
          image->saveToFile(std::string(HALCY_ARTIFACT_DIR) + "/base-scene-capture.png", true);
          image->release();
        },
        true);
  });
  screen->capture(record("dropped"));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(screen->isCapturePending());
  frame();
  ASSERT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_TRUE(sizes[0].equals(Size(800, 431)));
  // The pixels arrive through the callback of newImage(), separately from the capture callback, so
  // they are checked one frame later than the call list.
  frame();
  ASSERT_EQ(captured.size(), 2u);
  EXPECT_TRUE(near(captured[0], Rgb{220, 30, 30})) << captured[0];
  EXPECT_TRUE(near(captured[1], Rgb{255, 255, 255})) << captured[1];
  EXPECT_FALSE(screen->isCapturePending());
  EXPECT_EQ(calls.size(), 1u);

  // A new request after one completed runs, also one made from inside the callback.
  screen->capture([&](engine::RenderTexture* texture) {
    record("third")(texture);
    // The request is made while "third" is still being delivered. It must be accepted, yet wait
    // for the following frame, so "third" is still the last name after the first frame.
    screen->capture(record("fourth"));
  });
  frame();
  EXPECT_EQ(calls.back(), "third");
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "fourth"}));
  frame();
  EXPECT_EQ(calls.size(), 3u);
}

// Each box has its lower left corner at (200, 100). The 400 × 100 box is centred at (400, 150), so
// at aspect 2 it keeps its height and becomes 200 wide, starting at x = 300. The 100 × 200 box
// keeps its width at aspect 1 and becomes 100 high, starting at y = 150.
TEST_F(BaseSceneServicesTest, CropRectCutsTheBoxToTheAspectAroundItsCentre) {
  TestScreen* screen = runScreen();
  struct Case {
    Size box;
    float aspect;
    engine::Rect expected;  // relative to the screen's centre (400, 215.5)
  } cases[] = {
      {{400, 100}, 2, {300 - 400, 100 - 215.5f, 200, 100}},  // narrowed
      {{100, 200}, 1, {200 - 400, 150 - 215.5f, 100, 100}},  // lowered
      {{200, 100}, 2, {200 - 400, 100 - 215.5f, 200, 100}},  // already right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box.width << " x " << c.box.height << " at " << c.aspect);
    engine::LayerColor* node = block({0, 0, 0, 255}, c.box);
    node->setPosition(200, 100);
    screen->getContentLayer()->addChild(node);
    const engine::Rect rect = PEBaseScene::getCropRect(screen, node, c.aspect);
    EXPECT_NEAR(rect.origin.x, c.expected.origin.x, 1e-3);
    EXPECT_NEAR(rect.origin.y, c.expected.origin.y, 1e-3);
    EXPECT_NEAR(rect.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(rect.size.height, c.expected.size.height, 1e-3);
    node->removeFromParent();
  }
}

TEST_F(BaseSceneServicesTest, SpeechBubbleFadesAndLeavesByItself) {
  TestScreen* screen = runScreen();
  engine::LayerColor* character = block({250, 120, 0, 255}, Size(80, 80));
  character->setPosition(360, 100);
  screen->getContentLayer()->addChild(character);
  engine::Node* bubble = screen->showSpeechLayer(character, "Hello!", 20);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(character->getChildByName("speech"), bubble);
  EXPECT_EQ(screen->showSpeechLayer(nullptr, "nobody", 20), nullptr);

  // Looks at the opacity of the bubble's children, not of the bubble itself. It reads through the
  // raw pointer, so it may be called only while the bubble is still attached to the character.
  auto fading = [bubble] {
    for (engine::Node* child : bubble->getChildren()) {
      if (child->getOpacity() < 255) return true;
    }
    return false;
  };
  frames(60 * 4);
  frame();
  screenshot("base-scene-speech");
  EXPECT_EQ(character->getChildByName("speech"), bubble);
  EXPECT_FALSE(fading());
  frames(60);  // 5.0 s
  frames(12);  // 5.2 s: fading
  // Stops the test if the bubble has already gone, because fading() would then read a freed node.
  ASSERT_EQ(character->getChildByName("speech"), bubble);
  EXPECT_TRUE(fading());
  frames(36);  // 5.8 s
  // Asks the character instead of using the bubble pointer, which may no longer be valid here.
  EXPECT_EQ(character->getChildByName("speech"), nullptr);
}

TEST_F(BaseSceneServicesTest, ScreenRecordingPulsesTheStopButtonUntilItEnds) {
  TestScreen* screen = runScreen();
  screen->createHintButton();
  screen->setScreenRecording(true);
  PEButton* start = screen->getScreenRecordStartButton();
  PEButton* stop = screen->getScreenRecordStopButton();
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(screen->isScreenRecording());
  // The two buttons trade places: the one not in use is parked at kParkedY and the other stands at
  // its home position. Ending the recording swaps them back.
  EXPECT_FLOAT_EQ(start->getPositionY(), PEBaseScene::kParkedY);
  EXPECT_TRUE(stop->getPosition().equals(stop->homePosition));
  screen->setScreenRecording(true);  // a second call keeps one pulse
  EXPECT_EQ(stop->getNumberOfRunningActionsByTag(PEBaseScene::kRecordPulseActionTag), 1);

  float largest = 0;
  // The scale is sampled on every frame because a single reading could fall between pulses.
  for (int i = 0; i < 60 * 3; ++i) {  // through the first pulse at 2.6 s
    frame();
    largest = std::max(largest, stop->getScale());
  }
  EXPECT_GT(largest, 1.02f);
  frames(30);
  screenshot("base-scene-recording");

  screen->setScreenRecording(false);
  EXPECT_FALSE(screen->isScreenRecording());
  EXPECT_TRUE(start->getPosition().equals(start->homePosition));
  EXPECT_FLOAT_EQ(stop->getPositionY(), PEBaseScene::kParkedY);
  EXPECT_EQ(stop->getNumberOfRunningActions(), 0);
  // The scale must return to exactly 1 even when the recording ends in the middle of a pulse.
  EXPECT_FLOAT_EQ(stop->getScale(), 1.0f);
  // Waits longer than the 2.6 s before a first pulse, so a pulse still scheduled would have had
  // time to start.
  frames(60 * 3);
  EXPECT_FLOAT_EQ(stop->getScale(), 1.0f);
}

TEST_F(BaseSceneServicesTest, AParentalControlChangeReachesTheRunningScreenOnce) {
  TestScreen* first = runScreen();
  AppDelegate::getInstance()->onParentalControlChanged();
  EXPECT_EQ(first->parentalChanges, 0) << "heard on the main thread after the frame";
  frames(1);
  EXPECT_EQ(first->parentalChanges, 1);
  // Keeps the first screen alive after the second replaces it, since its counter is read once more
  // below. The release at the end balances this.
  first->retain();
  TestScreen* second = runScreen();
  AppDelegate::getInstance()->onParentalControlChanged();
  frames(1);
  EXPECT_EQ(second->parentalChanges, 1);
  EXPECT_EQ(first->parentalChanges, 1) << "a screen no longer running hears nothing";
  first->release();
}

}  // namespace
}  // namespace uitest
