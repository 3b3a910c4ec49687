// A block program draws with the pen in a real window: lines in two colours
// and alphas, a stamp moved by the pen shift, texts in three alignments, a QR
// code and a barcode. The frame is read back, checked pixel by pixel and kept
// as a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PenWindowFixture.h"
#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "support/TestEnvironment.h"
#include "utils/PEEan13.h"
#include "utils/PEJsonUtils.h"

namespace stagetest {
namespace {

using engine::Vec2;

// One call statement of a program: the built-in and its literal arguments.
std::string call(const std::string& name, std::initializer_list<std::string> args = {}) {
  std::string statement = R"({"call":")" + name + "\"";
  if (args.size() > 0) {
    statement += R"(,"callArgs":[)";
    bool first = true;
    for (const std::string& arg : args) {
      statement += (first ? "\"" : ",\"") + arg + "\"";
      first = false;
    }
    statement += "]";
  }
  return statement + "}";
}

// The drawing, in the order a child would put the blocks together.
std::string drawingProgram() {
  const std::vector<std::string> statements = {
      // A red line, opaque, and a blue one at half alpha crossing it.
      call("@setPenSize", {"6"}),
      call("@setPenColor", {"@color:ff0000"}),
      call("@moveTo", {"20", "400"}),
      call("@startPen"),
      call("@moveTo", {"380", "400"}),
      call("@stopPen"),
      call("@setPenColor", {"@color:0000ff"}),
      call("@setPenAlpha", {"128"}),
      call("@moveTo", {"200", "330"}),
      call("@startPen"),
      call("@moveTo", {"200", "425"}),
      call("@stopPen"),
      // A stamp 100 to the right and 50 down of where the instance stands; then it walks away.
      call("@moveTo", {"560", "390"}),
      call("@shiftPenRight", {"100"}),
      call("@shiftPenDown", {"50"}),
      call("@stamp"),
      call("@unshiftPen"),
      call("@moveTo", {"760", "400"}),
      // Texts of a long and a short line in three alignments, from their lower left corners.
      call("@setPenAlpha", {"255"}),
      call("@setPenColor", {"@color:ffffff"}),
      call("@setPenFontSize", {"24"}),
      call("@setPenAnchorPoint", {"bottom_left"}),
      call("@setPenAlignment", {"left"}),
      call("@drawTextAt", {"MMMMMM\\nI", "20", "200", "1"}),
      call("@setPenAlignment", {"center"}),
      call("@drawTextAt", {"MMMMMM\\nI", "240", "200", "1"}),
      call("@setPenAlignment", {"right"}),
      call("@drawTextAt", {"MMMMMM\\nI", "460", "200", "1"}),
      // Codes: six pixels per QR module, two per bar.
      call("@setPenFontSize", {"48"}),
      call("@drawTextAt", {"@qrcode:HALCY", "20", "20", "1"}),
      call("@setPenFontSize", {"24"}),
      call("@drawTextAt", {"@barcode:490123456789", "300", "20", "1"}),
  };
  std::string joined;
  for (const std::string& statement : statements) joined += (joined.empty() ? "" : ",") + statement;
  return joined;
}

class PenDrawingWindowTest : public PenWindowTest {
 protected:
  // Loads the program as the cat's "when started" listener and runs it to its end.
  void run(const std::string& statements) {
    const std::string list =
        R"([{"attributes":{"blockType":"defineListener","definitionId":"~onStart","group":"Message"},)"
        R"("input":[{"type":"inLabel","value":"when started"}]},)"
        R"({"attributes":{"x":"0","y":"0"},"program":[{"call":"~onStart"},)" +
        statements + "]}]";
    cat->loadProgramsFromJson(parseJson(list), false);
    PEBlock* start = nullptr;
    for (PEBlock* block : cat->getPrograms()) {
      if (block->is(PEBlockKind::LISTENER) && block->getName() == "~onStart") start = block;
    }
    ASSERT_NE(start, nullptr);
    ASSERT_NE(PEProcessor::create(painter, start, {}), nullptr);
    for (int pass = 0; pass < 1000 && !PEProcessor::getLiveProcessors().empty(); ++pass)
      PEProcessor::updateAll();
    EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
  }

  // Colours within a few steps of the expected, as blending rounds.
  ::testing::AssertionResult near(int x, int y, uitest::Rgb expected, int tolerance = 4) const {
    const uitest::Rgb c = pixel(x, y);
    if (std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
        std::abs(c.b - expected.b) <= tolerance) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << c << " is not " << expected;
  }
  bool lit(int x, int y) const {
    const uitest::Rgb c = pixel(x, y);
    return c.r > 160 && c.g > 160 && c.b > 160;
  }

  // The x extent of the lit pixels of a band of rows inside the box, or an empty
  // range (first > second) when there are none.
  std::pair<int, int> litColumns(const engine::Rect& box, float fromY, float toY) const {
    std::pair<int, int> range{1 << 20, -1};
    for (int y = static_cast<int>(fromY); y < static_cast<int>(toY); ++y) {
      for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
        if (lit(x, y)) range = {std::min(range.first, x), std::max(range.second, x)};
      }
    }
    return range;
  }

  PEInstance* painter = nullptr;
};

TEST_F(PenDrawingWindowTest, AProgramDrawsLinesAStampTextsAndCodes) {
  painter = PEInstance::create(cat, stage);
  ASSERT_NE(painter, nullptr);
  painter->setPosition(20, 400);
  ASSERT_NE(painter->getSprite()->getTexture(), nullptr);
  frame();
  stage->setRunning(true);
  run(drawingProgram());
  stage->setRunning(false);
  frames(2);
  screenshot("pen-drawing");

  // Lines: opaque red along its path, blue at half alpha over the black
  // background, and the two mixed where blue crosses red.
  for (int x = 30; x <= 370; x += 20) {
    if (x > 190 && x < 210) continue;
    EXPECT_TRUE(near(x, 400, {255, 0, 0})) << "red line";
    EXPECT_TRUE(near(x, 398, {255, 0, 0})) << "red line";
  }
  for (int y = 340; y <= 420; y += 10) {
    if (y > 390 && y < 410) continue;
    EXPECT_TRUE(near(200, y, {0, 0, 128})) << "blue line";
  }
  EXPECT_TRUE(near(200, 400, {127, 0, 128})) << "blue over red";
  for (const Vec2& p : {Vec2(206, 370), Vec2(194, 370), Vec2(100, 406), Vec2(100, 394)})
    EXPECT_TRUE(near(static_cast<int>(p.x), static_cast<int>(p.y), {0, 0, 0})) << "no wider than the pen";

  // The stamp stands where the shift put it; the instance has walked on.
  for (const Vec2& p : {Vec2(660, 340), Vec2(643, 333), Vec2(677, 347)})
    EXPECT_TRUE(near(static_cast<int>(p.x), static_cast<int>(p.y), {0, 255, 0})) << "stamp";
  EXPECT_TRUE(near(660, 355, {0, 0, 0})) << "stamp no taller than the pose";
  EXPECT_TRUE(near(560, 390, {0, 0, 0})) << "the instance left its old place";
  EXPECT_TRUE(near(760, 400, {0, 255, 0})) << "the instance itself";

  // Texts: the short second line sits left, in the middle or right under the long first line.
  std::vector<engine::Node*> nodes(painter->findPenNode()->getChildren().begin(),
                                   painter->findPenNode()->getChildren().end());
  ASSERT_EQ(nodes.size(), 6u) << "stamp, three texts, two codes";
  const char* alignments[] = {"left", "center", "right"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(alignments[i]);
    const engine::Rect box = nodes[1 + i]->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(20 + 220.0f * i, 200));
    const std::pair<int, int> top = litColumns(box, box.getMidY(), box.getMaxY());
    const std::pair<int, int> bottom = litColumns(box, box.getMinY(), box.getMidY());
    ASSERT_LE(top.first, top.second);
    ASSERT_LE(bottom.first, bottom.second);
    const float width = static_cast<float>(top.second - top.first);
    const float shortMiddle = (bottom.first + bottom.second) / 2.0f;
    const float place = (shortMiddle - static_cast<float>(top.first)) / width;
    EXPECT_NEAR(place, 0.5f * static_cast<float>(i), 0.2f) << "0 left, 0.5 centre, 1 right";
  }

  // The QR code: 21 modules of six pixels and a border of one module, drawn
  // from its lower left corner; each finder pattern has a dark ring, a light
  // ring and a dark centre.
  const engine::Rect qr = nodes[4]->getBoundingBox();
  EXPECT_EQ(qr.size, engine::Size(138, 138));
  auto module = [&](int mx, int my) {
    return lit(static_cast<int>(qr.getMinX()) + (mx + 1) * 6 + 3,
               static_cast<int>(qr.getMaxY()) - (my + 1) * 6 - 3);
  };
  for (const auto& [fx, fy] : {std::pair{0, 0}, std::pair{14, 0}, std::pair{0, 14}}) {
    SCOPED_TRACE("finder at " + std::to_string(fx) + ", " + std::to_string(fy));
    for (int d = 0; d < 7; ++d) {
      EXPECT_TRUE(module(fx + d, fy)) << d;
      EXPECT_TRUE(module(fx + d, fy + 6)) << d;
      EXPECT_TRUE(module(fx, fy + d)) << d;
      EXPECT_TRUE(module(fx + 6, fy + d)) << d;
    }
    for (int d = 1; d < 6; ++d) {
      EXPECT_FALSE(module(fx + d, fy + 1)) << d;
      EXPECT_FALSE(module(fx + 1, fy + d)) << d;
    }
    for (int d = 2; d < 5; ++d) EXPECT_TRUE(module(fx + d, fy + 3)) << d;
  }
  // The timing patterns between the finders alternate, dark on even modules.
  for (int d = 8; d <= 12; ++d) {
    EXPECT_EQ(module(d, 6), d % 2 == 0) << d;
    EXPECT_EQ(module(6, d), d % 2 == 0) << d;
  }
  EXPECT_FALSE(module(-1, -1)) << "the border is light";

  // The barcode: every module of the row, two pixels each, at the height of the bars.
  const engine::Rect barcode = nodes[5]->getBoundingBox();
  std::vector<uint8_t> row(static_cast<size_t>(getEan13ModuleCount()));
  ASSERT_EQ(encodeEan13("490123456789", row.data()), 4);
  EXPECT_EQ(barcode.getMinX(), 300);
  EXPECT_EQ(barcode.getMinY(), 20);
  const int barY = static_cast<int>(barcode.getMaxY()) - 45;
  for (size_t i = 0; i < row.size(); ++i) {
    EXPECT_EQ(lit(300 + static_cast<int>(i) * 2 + 1, barY), row[i] != 0) << "module " << i;
  }
  // The caption under the bars holds the check digit too: some lit pixels below them.
  const std::pair<int, int> caption = litColumns(barcode, barcode.getMinY(), barcode.getMaxY() - 90 - 5);
  EXPECT_LE(caption.first, caption.second);
}

}  // namespace
}  // namespace stagetest
