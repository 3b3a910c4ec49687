// Speech balloons drawn in a real window and read back: the modules of a QR
// code, the bars of a barcode and the letters of a text all show, including
// where the balloon's tail reaches into its body.
#include <algorithm>
#include <cmath>
#include <vector>

#include "AppWindowFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "utils/PEBalloon.h"
#include "utils/PEEan13.h"

namespace uitest {
namespace {

class BalloonDrawTest : public AppWindowTest {
 protected:
  // A balloon of the text on an orange block low on a blue stage, drawn once.
  engine::Node* drawBalloon(const std::string& text, int fontSize) {
    scene->addChild(block({70, 110, 160, 255}, Size(kWidth, kHeight)));
    engine::Node* character = block({250, 120, 0, 255}, Size(80, 80));
    character->setPosition(100, 60);
    scene->addChild(character);
    engine::Node* balloon = showBalloon(character, text, fontSize, 1.0f);
    if (balloon == nullptr || balloon->getChildrenCount() != 3) return nullptr;
    // Background, content and tail in the order they were added; drawing
    // sorts them by their drawing order.
    content = balloon->getChildren().at(1);
    tail = balloon->getChildren().back();
    character->addChild(balloon);
    frame();
    return balloon;
  }

  // The pixel at a point of the node, in the node's own coordinates.
  Rgb pixelOf(engine::Node* node, float x, float y) const {
    const Vec2 at = node->convertToWorldSpace(Vec2(x, y));
    return pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  }

  static bool dark(const Rgb& c) { return c.r < 100 && c.g < 100 && c.b < 100; }
  static bool light(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }

  // The dark pixels of a rectangle of the window.
  int darkPixelsIn(const engine::Rect& box) const {
    int count = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
      for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
        count += dark(pixel(x, y)) ? 1 : 0;
      }
    }
    return count;
  }

  // The part two rectangles share.
  static engine::Rect overlapOf(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::max(a.getMinX(), b.getMinX());
    const float y = std::max(a.getMinY(), b.getMinY());
    const float width = std::min(a.getMaxX(), b.getMaxX()) - x;
    const float height = std::min(a.getMaxY(), b.getMaxY()) - y;
    return width > 0 && height > 0 ? engine::Rect(x, y, width, height) : engine::Rect();
  }

  // A child's bounding box in the window.
  static engine::Rect worldBox(engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 high = node->getParent()->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
    return engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                        std::abs(high.y - low.y));
  }

  engine::Node* content = nullptr;
  engine::Node* tail = nullptr;
};

TEST_F(BalloonDrawTest, QRCodeModulesShowEvenUnderTheTail) {
  engine::Node* balloon = drawBalloon("@qrcode:HALCY", 24);
  screenshot("balloon-qrcode");
  ASSERT_NE(balloon, nullptr);
  auto* code = dynamic_cast<engine::Sprite*>(content);
  ASSERT_NE(code, nullptr);
  // Three pixels a module: 21 modules and one of border, 69 pixels.
  const float module = code->getContentSize().width / 23;
  auto sample = [&](int mx, int my) {
    return pixelOf(code, (mx + 1.5f) * module, code->getContentSize().height - (my + 1.5f) * module);
  };
  for (int d = -1; d <= 21; ++d) {
    EXPECT_TRUE(light(sample(d, -1))) << "top border " << d << " " << sample(d, -1);
    EXPECT_TRUE(light(sample(-1, d))) << "left border " << d << " " << sample(-1, d);
  }
  // The finder patterns: a dark ring, a light ring and a dark middle. The one
  // at the bottom left lies where the tail reaches into the body.
  for (const auto& [fx, fy] : {std::pair{0, 0}, std::pair{14, 0}, std::pair{0, 14}}) {
    for (int d = 0; d < 7; ++d) {
      EXPECT_TRUE(dark(sample(fx + d, fy + 6))) << fx << ", " << fy << " bottom " << d;
      EXPECT_TRUE(dark(sample(fx, fy + d))) << fx << ", " << fy << " left " << d;
    }
    for (int d = 1; d < 6; ++d) EXPECT_TRUE(light(sample(fx + d, fy + 5))) << fx << ", " << fy << " " << d;
    EXPECT_TRUE(dark(sample(fx + 3, fy + 3))) << fx << ", " << fy;
  }
}

TEST_F(BalloonDrawTest, BarcodeBarsAndDigitsShow) {
  engine::Node* balloon = drawBalloon("@barcode:490123456789", 36);
  screenshot("balloon-barcode");
  ASSERT_NE(balloon, nullptr);
  engine::Node* codeNode = content;
  ASSERT_EQ(codeNode->getChildrenCount(), 2u);
  auto* bars = dynamic_cast<engine::Sprite*>(codeNode->getChildren().at(0));
  auto* digits = dynamic_cast<engine::Label*>(codeNode->getChildren().at(1));
  ASSERT_NE(bars, nullptr);
  ASSERT_NE(digits, nullptr);

  std::vector<uint8_t> row(static_cast<size_t>(getEan13ModuleCount()));
  ASSERT_EQ(encodeEan13("490123456789", row.data()), 4);
  const float module = bars->getContentSize().width / getEan13ModuleCount();
  for (int x = 0; x < getEan13ModuleCount(); ++x) {
    const Rgb c = pixelOf(bars, (x + 0.5f) * module, bars->getContentSize().height * 0.2f);
    EXPECT_TRUE(row[x] ? dark(c) : light(c)) << "module " << x << " " << c;
  }
  EXPECT_GT(darkPixelsIn(worldBox(digits)), 50);
}

// The letters of a text stay visible where the tail overlaps them, and below
// the body only the tail's point covers the speaker.
TEST_F(BalloonDrawTest, TextIsDrawnAboveTheTailWhosePointShowsBelowTheBody) {
  engine::Node* balloon = drawBalloon("Hello there!", 24);
  screenshot("balloon-text");
  ASSERT_NE(balloon, nullptr);
  ASSERT_NE(dynamic_cast<engine::Label*>(content), nullptr);
  const engine::Rect overlap = overlapOf(worldBox(content), worldBox(tail));
  ASSERT_GT(overlap.size.width * overlap.size.height, 100);
  EXPECT_GT(darkPixelsIn(overlap), 20);

  const float tailX = tail->getPositionX();
  EXPECT_TRUE(light(pixelOf(balloon, tailX - 4, -6))) << pixelOf(balloon, tailX - 4, -6);
  for (const Vec2& beside : {Vec2(tailX - 20, -10), Vec2(tailX + 20, -10), Vec2(tailX - 4, -30)}) {
    EXPECT_EQ(pixelOf(balloon, beside.x, beside.y), (Rgb{250, 120, 0})) << beside.x << ", " << beside.y;
  }
}

}  // namespace
}  // namespace uitest
