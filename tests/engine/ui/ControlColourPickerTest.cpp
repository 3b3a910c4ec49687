// The colour picker: HSV and RGB conversions, the panel built from the sheet's
// frames, the draggers placed for a colour and touches on the ring and square.
#include <cmath>

#include "ControlFixture.h"
#include "engine/extension/ControlColourPicker.h"
#include "engine/extension/ControlHuePicker.h"
#include "engine/extension/ControlSaturationBrightnessPicker.h"
#include "engine/extension/ControlUtils.h"
#include "engine/renderer/Image.h"

namespace uitest {
namespace {

using engine::Vec2;
using engine::extension::ControlColourPicker;
using engine::extension::ControlEvent;
using engine::extension::ControlHuePicker;
using engine::extension::ControlUtils;
using engine::extension::HSV;
using engine::extension::RGBA;

const double kNaN = std::nan("");

struct ToHsvCase {
  RGBA rgb;
  HSV hsv;  // a hue that is not a number must come out as one
};

TEST(ControlUtilsTest, HSVfromRGBTable) {
  const ToHsvCase cases[] = {
      {{1, 0, 0, 1}, {0, 1, 1}},
      {{0, 0, 1, 1}, {240, 1, 1}},
      {{0, 1, 0, 1}, {120, 1, 1}},
      {{1, 0, 1, 1}, {300, 1, 1}},
      {{0, 0, 0, 1}, {-1, 0, 0}},
      {{1, 1, 1, 1}, {kNaN, 0, 1}},
      {{0.5, 0.5, 0.5, 1}, {kNaN, 0, 0.5}},
      {{1, 0.5, 0, 1}, {30, 1, 1}},
      {{0.5, 0.25, 0.25, 1}, {0, 0.5, 0.5}},
  };
  for (const ToHsvCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b);
    const HSV hsv = ControlUtils::HSVfromRGB(c.rgb);
    if (std::isnan(c.hsv.h)) {
      EXPECT_TRUE(std::isnan(hsv.h));
    } else {
      EXPECT_NEAR(hsv.h, c.hsv.h, 1e-9);
    }
    EXPECT_NEAR(hsv.s, c.hsv.s, 1e-9);
    EXPECT_NEAR(hsv.v, c.hsv.v, 1e-9);
  }
}

struct ToRgbCase {
  HSV hsv;
  RGBA rgb;
};

TEST(ControlUtilsTest, RGBfromHSVTable) {
  const ToRgbCase cases[] = {
      {{kNaN, 0, 0.7}, {0.7, 0.7, 0.7, 1}},  // no chroma: grey of the value
      {{0, 0, 0.7}, {0, 0, 0, 1}},           // a numeric hue without saturation is black
      {{120, 0, 1}, {0, 0, 0, 1}},
      {{360, 1, 1}, {1, 0, 0, 1}},  // 360 wraps to 0
      {{0, 1, 1}, {1, 0, 0, 1}},
      {{60, 1, 1}, {1, 1, 0, 1}},
      {{120, 1, 1}, {0, 1, 0, 1}},
      {{180, 1, 1}, {0, 1, 1, 1}},
      {{240, 1, 1}, {0, 0, 1, 1}},
      {{300, 1, 1}, {1, 0, 1, 1}},
      {{30, 0.5, 0.8}, {0.8, 0.6, 0.4, 1}},
  };
  for (const ToRgbCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hsv.h << "," << c.hsv.s << "," << c.hsv.v);
    const RGBA rgb = ControlUtils::RGBfromHSV(c.hsv);
    EXPECT_NEAR(rgb.r, c.rgb.r, 1e-9);
    EXPECT_NEAR(rgb.g, c.rgb.g, 1e-9);
    EXPECT_NEAR(rgb.b, c.rgb.b, 1e-9);
    EXPECT_EQ(rgb.a, 1.0);
  }
  // White survives the round trip.
  const RGBA white = ControlUtils::RGBfromHSV(ControlUtils::HSVfromRGB({1, 1, 1, 1}));
  EXPECT_EQ(white.r + white.g + white.b, 3.0);
}

TEST(ControlUtilsTest, RectUnionHoldsBoth) {
  const engine::Rect joined =
      ControlUtils::RectUnion(engine::Rect(0, 0, 10, 10), engine::Rect(-5, 5, 10, 20));
  EXPECT_EQ(joined.origin, Vec2(-5, 0));
  EXPECT_EQ(joined.size, engine::Size(15, 25));
}

// The panel on sheet frames sized so that the numbers read easily: the panel
// 200 × 200 around (0, 0); the ring at (−92, −92), 164 × 184, centred on
// (−10, 0); the square at (−72, −72), 100 × 100, so boxSize 50 and the
// values start at (−37, −37).
class ColourPickerTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    addFrame("menuColourPanelBackground.png", 200, 200);
    addFrame("huePickerBackground.png", 164, 184);
    addFrame("colourPickerBackground.png", 100, 100);
    addFrame("colourPickerOverlay.png", 100, 100);
    addFrame("colourPickerShadow.png", 100, 100);
    addFrame("colourPicker.png", 10, 10);
    picker = ControlColourPicker::create();
    picker->addTargetWithActionForControlEvents(
        &probe, engine::extension::controlHandler(&EventProbe::onEvent), ControlEvent::VALUE_CHANGED);
  }

  ControlColourPicker* picker = nullptr;
  EventProbe probe;
};

TEST_F(ColourPickerTest, ThePanelIsBuiltFromTheSheetFrames) {
  ASSERT_NE(picker->getHuePicker(), nullptr);
  ASSERT_NE(picker->getColourPicker(), nullptr);
  EXPECT_EQ(picker->getContentSize(), engine::Size(200, 200));
  EXPECT_EQ(picker->getHuePicker()->getStartPos(), Vec2(-92, -92));
  EXPECT_EQ(picker->getColourPicker()->getStartPos(), Vec2(-72, -72));
  EXPECT_EQ(picker->getColourPicker()->getBoxSize(), 50);
  EXPECT_FALSE(picker->onTouchBegan(touchAt({0, 0}), nullptr));
}

TEST_F(ColourPickerTest, WithoutItsImagesThePickerIsStillMadeButEmpty) {
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  ControlColourPicker* empty = ControlColourPicker::create();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getHuePicker(), nullptr);
  empty->setColor(engine::Color3B(10, 20, 30));
  EXPECT_EQ(empty->getColor(), engine::Color3B(10, 20, 30));
}

TEST_F(ColourPickerTest, SetColorPlacesBothDraggersAndSendsNothing) {
  picker->setColor(engine::Color3B(255, 0, 0));
  EXPECT_TRUE(probe.heard.empty());
  EXPECT_EQ(picker->getColor(), engine::Color3B(255, 0, 0));
  // Hue 0 at the left of the ring: centre (−10, 0), radius 164 / 2 − 15 = 67.
  const Vec2 hueDragger = picker->getHuePicker()->getSlider()->getPosition();
  EXPECT_NEAR(hueDragger.x, -77.0f, 1e-3f);
  EXPECT_NEAR(hueDragger.y, 0.0f, 1e-3f);
  // Saturation 1 and brightness 1: the square's dragger at (x0, y0 + boxSize).
  auto* square = picker->getColourPicker();
  const Vec2 squareDragger = square->getSlider()->getPosition();
  EXPECT_NEAR(squareDragger.x, -37.0f, 1e-3f);
  EXPECT_NEAR(squareDragger.y, 13.0f, 1e-3f);
  EXPECT_FLOAT_EQ(square->getSaturation(), 1.0f);
  EXPECT_FLOAT_EQ(square->getBrightness(), 1.0f);
  // The square's background shows the pure hue.
  EXPECT_EQ(square->getBackground()->getColor(), engine::Color3B(255, 0, 0));

  // Blue, hue 240, sits 60 degrees counter-clockwise from the right of the ring.
  picker->setColor(engine::Color3B(0, 0, 255));
  const Vec2 blue = picker->getHuePicker()->getSlider()->getPosition();
  EXPECT_NEAR(blue.x, -10.0f + 67.0f * std::cos(60.0f * 3.14159265f / 180.0f), 1e-3f);
  EXPECT_NEAR(blue.y, 67.0f * std::sin(60.0f * 3.14159265f / 180.0f), 1e-3f);
}

TEST_F(ColourPickerTest, TheRingTakesTouchesOnlyInsideItsBand) {
  auto* ring = picker->getHuePicker();
  picker->setColor(engine::Color3B(255, 255, 255));
  probe.heard.clear();
  // Straight to the right of (−10, 0): the angle 0 plus 180 degrees.
  EXPECT_TRUE(ring->onTouchBegan(touchAt({60, 0}), nullptr));
  EXPECT_NEAR(ring->getHue(), 180.0f, 0.01f);
  ASSERT_EQ(probe.heard, (std::vector<int>{256}));
  // The colour picker turned the hue into its colour with the square's values.
  EXPECT_NEAR(picker->getHSV().h, 180.0, 0.01);
  // Exactly on either bound is outside the band; touches only come near
  // them, through the view's conversion.
  EXPECT_TRUE(ControlHuePicker::isOnTouchBand(Vec2(60, 0)));
  EXPECT_FALSE(ControlHuePicker::isOnTouchBand(Vec2(49, 0)));
  EXPECT_FALSE(ControlHuePicker::isOnTouchBand(Vec2(-10, -80)));
  EXPECT_TRUE(ControlHuePicker::isOnTouchBand(Vec2(-10, -79.9f)));
  EXPECT_FALSE(ring->onTouchBegan(touchAt({48, 0}), nullptr));
  EXPECT_FALSE(ring->onTouchBegan(touchAt({71, 0}), nullptr));
  // A move off the band changes nothing, a move on it does.
  ring->onTouchMoved(touchAt({-10, 10}), nullptr);
  EXPECT_NEAR(ring->getHue(), 180.0f, 1e-3f);
  ring->onTouchMoved(touchAt({-10, -70}), nullptr);
  EXPECT_NEAR(ring->getHue(), 90.0f, 0.01f);
  EXPECT_EQ(probe.heard.size(), 2u);
  // Disabled, nothing is claimed and the dragger fades.
  picker->setEnabled(false);
  EXPECT_FALSE(ring->onTouchBegan(touchAt({60, 0}), nullptr));
  EXPECT_EQ(ring->getSlider()->getOpacity(), 128);
}

TEST_F(ColourPickerTest, TheSquareGivesSaturationAndBrightnessAndTheColour) {
  auto* square = picker->getColourPicker();
  picker->setColor(engine::Color3B(255, 0, 0));
  probe.heard.clear();
  // Centre (−22, −22), radius 50: half-way across and up.
  EXPECT_TRUE(square->onTouchBegan(touchAt({-12, -12}), nullptr));
  EXPECT_NEAR(square->getSaturation(), 0.5f, 1e-3f);
  EXPECT_NEAR(square->getBrightness(), 0.5f, 1e-3f);
  EXPECT_EQ(probe.heard, (std::vector<int>{256}));
  EXPECT_EQ(picker->getColor(), engine::Color3B(127, 63, 63));
  // Beyond the right edge the saturation stops one step above 0.
  square->onTouchMoved(touchAt({27, -22}), nullptr);
  EXPECT_NEAR(square->getSaturation(), 1.0f / 50.0f, 1e-5f);
  // Outside the round image, nothing.
  EXPECT_FALSE(square->onTouchBegan(touchAt({40, 40}), nullptr));
  EXPECT_EQ(probe.heard.size(), 2u);
}

// The shipped sheet: the ring's colour under a touch is the hue the picker
// reports for it, all around the band.
TEST_F(ShippedImagesTest, TheColourPickersRingShowsTheHueATouchOnItGives) {
  ControlColourPicker* picker = ControlColourPicker::create();
  ASSERT_NE(picker->getHuePicker(), nullptr);
  EXPECT_EQ(picker->getContentSize(), engine::Size(200, 180));
  auto* sheet = new engine::Image();
  ASSERT_TRUE(sheet->initWithImageFile("extensions/ControlColourPickerSpriteSheet.png"));
  const Vec2 ringOrigin = picker->getHuePicker()->getBackground()->getSpriteFrame()->getRect().origin;
  for (float degrees = 0; degrees < 360; degrees += 30) {
    SCOPED_TRACE(degrees);
    const float radians = degrees * 3.14159265f / 180.0f;
    const Vec2 offset(70 * std::cos(radians), 70 * std::sin(radians));
    ASSERT_TRUE(picker->getHuePicker()->onTouchBegan(touchAt(Vec2(-10, 0) + offset), nullptr));
    // The ring image is 164 pixels square, centred on (−10, 0); its rows run down.
    const int column = static_cast<int>(ringOrigin.x + 82 + offset.x);
    const int row = static_cast<int>(ringOrigin.y + 82 - offset.y);
    const unsigned char* pixel = sheet->getData() + (row * sheet->getWidth() + column) * 4;
    const HSV shown = ControlUtils::HSVfromRGB({pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0, 1});
    const double reported = picker->getHuePicker()->getHue();
    const double apart = std::fmod(std::fabs(shown.h - reported) + 180.0, 360.0) - 180.0;
    EXPECT_LT(std::fabs(apart), 4.0) << "shown " << shown.h << ", reported " << reported;
  }
  sheet->release();
}

}  // namespace
}  // namespace uitest
