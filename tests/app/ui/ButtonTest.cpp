// Buttons driven by touches and mouse clicks in the window: one owner per
// touch, buttons inside buttons and clipped lists, the press feedback, the tap
// sound, disabled and muted buttons, long presses and right clicks.
#include "AppWindowFixture.h"
#include "ui/PEButton.h"
#include "ui/PEClippingLayer.h"

namespace uitest {
namespace {

const engine::Color4B kRed(255, 0, 0, 255);
const engine::Color4B kGreen(0, 255, 0, 255);
const engine::Color4B kBlue(0, 0, 255, 255);

class ButtonTest : public AppWindowTest {
 protected:
  // A button of a coloured 100 × 60 block centred at the point, under the
  // parent, writing its taps and secondary actions into the trace.
  PEButton* button(engine::Node* parent, const std::string& name, const Vec2& centre,
                   const engine::Color4B& color = kRed) {
    PEButton* made = PEButton::create(block(color, Size(100, 60)), Vec2(0.5f, 0.5f));
    made->setPosition(centre);
    made->onTap = [this, name](PEButton*) { trace.push_back(name + " tap"); };
    made->onSecondary = [this, name](PEButton*) { trace.push_back(name + " secondary"); };
    parent->addChild(made);
    return made;
  }

  int sounds() {
    int count = 0;
    for (const auto& request : PEAudio::takeRequests()) {
      EXPECT_EQ(request.path, "se/put.m4a");
      EXPECT_FALSE(request.loop);
      EXPECT_EQ(request.volume, -1.0f);
      ++count;
    }
    return count;
  }

  std::vector<std::string> trace;
};

TEST_F(ButtonTest, OfTwoOverlappingConsumersOnlyTheTopMostTakesTheTouch) {
  PEButton* below = button(scene, "below", Vec2(200, 200), kBlue);
  PEButton* above = button(scene, "above", Vec2(220, 210), kGreen);
  below->consumesTouch = above->consumesTouch = true;
  frame();
  began(Vec2(210, 205));
  EXPECT_TRUE(above->isPressed());
  EXPECT_FALSE(below->isPressed());
  EXPECT_EQ(getTouchConsumer(), above);
  ended(Vec2(210, 205));
  EXPECT_EQ(getTouchConsumer(), nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"above tap"}));

  // A consumer left by another node refuses the next touch until a frame clears it.
  setTouchConsumer(scene);
  began(Vec2(200, 200), 1);
  EXPECT_FALSE(above->isPressed());
  ended(Vec2(200, 200), 1);
  frame();
  began(Vec2(200, 200), 2);
  EXPECT_TRUE(above->isPressed());
  ended(Vec2(200, 200), 2);
}

TEST_F(ButtonTest, AButtonInsideAButtonTakesItsTouchesAlone) {
  PEButton* outer = PEButton::createWithNode(block(kBlue, Size(300, 200)));
  outer->setPosition(100, 100);
  outer->onTap = [this](PEButton*) { trace.push_back("outer tap"); };
  scene->addChild(outer);
  PEButton* inner = button(outer->getNode(), "inner", Vec2(150, 100), kRed);
  frame();
  began(Vec2(250, 200));
  EXPECT_TRUE(inner->isPressed());
  EXPECT_FALSE(outer->isPressed());
  ended(Vec2(250, 200));
  began(Vec2(120, 120));
  EXPECT_TRUE(outer->isPressed());
  ended(Vec2(120, 120));
  EXPECT_EQ(trace, (std::vector<std::string>{"inner tap", "outer tap"}));
}

TEST_F(ButtonTest, AButtonScrolledOutsideItsClipCannotBePressedAndIsNotDrawnThere) {
  PEClippingLayer* clip = PEClippingLayer::create();
  clip->setContentSize(Size(200, 100));
  clip->setPosition(100, 100);
  scene->addChild(clip);
  // Half inside the clip (y 70 to 130 in the clip, which ends at 100).
  PEButton* half = button(clip, "half", Vec2(100, 100));
  frame();
  began(Vec2(200, 220));  // on the button, above the clip
  EXPECT_FALSE(half->isPressed());
  ended(Vec2(200, 220));
  began(Vec2(200, 185));  // on the button, inside the clip
  EXPECT_TRUE(half->isPressed());
  ended(Vec2(200, 185));
  EXPECT_EQ(trace, (std::vector<std::string>{"half tap"}));
  frames(10);
  screenshot("button-clipped");
  EXPECT_EQ(pixel(200, 190), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(200, 215), (Rgb{0, 0, 0}));
}

TEST_F(ButtonTest, PressSlideOutAndBackInAndReleaseTapsOnceWithOneSound) {
  PEButton* tapped = button(scene, "b", Vec2(400, 200));
  engine::Node* content = tapped->getNode();
  frame();
  began(Vec2(400, 200));
  frames(10);
  EXPECT_NEAR(content->getScale(), 1.1f, 1e-4);
  screenshot("button-pressed");
  // Pressed, the 100-wide block grows to 110: its edge moves out by 5 points.
  EXPECT_EQ(pixel(453, 200), (Rgb{255, 0, 0}));
  moved(Vec2(600, 200));
  frames(10);
  EXPECT_FALSE(tapped->isPressed());
  EXPECT_NEAR(content->getScale(), 1.0f, 1e-4);
  moved(Vec2(420, 210));
  frames(10);
  EXPECT_TRUE(tapped->isPressed());
  EXPECT_NEAR(content->getScale(), 1.1f, 1e-4);
  ended(Vec2(420, 210));
  frames(10);
  EXPECT_NEAR(content->getScale(), 1.0f, 1e-4);
  EXPECT_EQ(trace, (std::vector<std::string>{"b tap"}));
  EXPECT_EQ(sounds(), 1);

  // Released outside: nothing, not even a sound.
  began(Vec2(400, 200));
  ended(Vec2(700, 50));
  EXPECT_EQ(trace.size(), 1u);
  EXPECT_EQ(sounds(), 0);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTouchesButCodeAndRightClicksStillAct) {
  PEButton* off = button(scene, "off", Vec2(400, 200));
  off->setEnabled(false);
  frames(2);
  screenshot("button-disabled");
  EXPECT_EQ(pixel(400, 200), (Rgb{60, 0, 0}));
  began(Vec2(400, 200));
  EXPECT_FALSE(off->isPressed());
  ended(Vec2(400, 200));
  off->tap();
  click(Vec2(400, 200), GLFW_MOUSE_BUTTON_RIGHT);
  // A left click is a touch, which the disabled button ignores.
  click(Vec2(400, 200), GLFW_MOUSE_BUTTON_LEFT);
  EXPECT_EQ(trace, (std::vector<std::string>{"off tap", "off secondary"}));
  // tap() is silent; the right click sounds.
  EXPECT_EQ(sounds(), 1);
}

TEST_F(ButtonTest, ARightClickOutsideTheContentDoesNothing) {
  button(scene, "b", Vec2(400, 200));
  frame();
  click(Vec2(500, 300), GLFW_MOUSE_BUTTON_RIGHT);
  click(Vec2(400, 200), GLFW_MOUSE_BUTTON_RIGHT);
  EXPECT_EQ(trace, (std::vector<std::string>{"b secondary"}));
}

TEST_F(ButtonTest, HoldingThreeSecondsRunsTheSecondaryActionOnceAndTheReleaseDoesNothing) {
  PEButton* held = button(scene, "b", Vec2(400, 200));
  held->longPressMillis = 3000;
  held->consumesTouch = true;
  frame();
  began(Vec2(400, 200));
  for (int i = 0; i < 170; ++i) step();
  EXPECT_TRUE(trace.empty());
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(trace, (std::vector<std::string>{"b secondary"}));
  EXPECT_EQ(getTouchConsumer(), nullptr);
  EXPECT_FALSE(held->isPressed());
  ended(Vec2(400, 200));
  frames(200);
  EXPECT_EQ(trace, (std::vector<std::string>{"b secondary"}));
  EXPECT_EQ(sounds(), 1);
}

TEST_F(ButtonTest, ALiftedFingerCancelsItsLongPressSoTheNextPressWaitsTheFullDelay) {
  PEButton* held = button(scene, "b", Vec2(400, 200));
  held->longPressMillis = 3000;
  frame();
  began(Vec2(400, 200));
  frames(60);
  ended(Vec2(400, 200));
  EXPECT_EQ(trace, (std::vector<std::string>{"b tap"}));
  // Pressed again at once: the first press's delay would end 2 s from now.
  began(Vec2(400, 200), 1);
  frames(150);
  EXPECT_EQ(trace, (std::vector<std::string>{"b tap"}));
  frames(40);
  EXPECT_EQ(trace, (std::vector<std::string>{"b tap", "b secondary"}));
  ended(Vec2(400, 200), 1);
}

TEST_F(ButtonTest, AMutedButtonTapsSilentlyAndTheDelegateHearsFirst) {
  struct Delegate : PEButtonDelegate {
    std::vector<std::string>* trace;
    void onButtonTapped(PEButton*) override { trace->push_back("delegate tap"); }
  } delegate;
  delegate.trace = &trace;
  PEButton* quiet = button(scene, "b", Vec2(400, 200));
  quiet->muted = true;
  quiet->delegate = &delegate;
  frame();
  began(Vec2(400, 200));
  ended(Vec2(400, 200));
  EXPECT_EQ(trace, (std::vector<std::string>{"delegate tap", "b tap"}));
  EXPECT_EQ(sounds(), 0);
  quiet->setSelected(true);
  EXPECT_EQ(quiet->getNode()->getColor(), engine::Color3B(255, 200, 30));
}

TEST_F(ButtonTest, TextAndCircleButtonsAreBuiltFromTheSheetAndTap) {
  PEButton* text = PEButton::createWithText(Size(160, 40), "", 16, "OK", engine::Color3B(40, 120, 220),
                                            engine::Color3B(255, 255, 255));
  ASSERT_NE(text, nullptr);
  text->setPosition(200, 200);
  scene->addChild(text);
  EXPECT_NEAR(text->getContentSize().width, 160.0f, 0.5f);
  EXPECT_NEAR(text->getContentSize().height, 40.0f, 0.5f);
  engine::Node* icon = block(kRed, Size(100, 100));
  icon->setIgnoreAnchorPointForPosition(false);
  PEButton* circle = PEButton::createCircle(icon, 50);
  circle->setPosition(500, 200);
  scene->addChild(circle);
  EXPECT_NEAR(circle->getContentSize().width, 50.0f, 0.01f);
  // The icon is shrunk to 0.6 of the diameter.
  EXPECT_NEAR(circle->getNode()->getChildren().back()->getScale(), 0.3f, 1e-4);
  int taps = 0;
  text->onTap = circle->onTap = [&taps](PEButton*) { ++taps; };
  frames(2);
  screenshot("button-text-circle");
  EXPECT_EQ(pixel(150, 200), (Rgb{40, 120, 220}));
  EXPECT_EQ(pixel(500, 200), (Rgb{255, 0, 0}));
  began(Vec2(200, 200));
  ended(Vec2(200, 200));
  began(Vec2(500, 200), 1);
  ended(Vec2(500, 200), 1);
  EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace uitest
