/*
 * Builds balloons over nodes of known size and checks where body and tail land, how scale and font
 * size change them, and which content they accept. The fixture puts two plain sprite frames into
 * the shared cache, so no artwork is needed, and empties the cache afterwards. Most tests use
 * pictures as content to stay independent of fonts; those for texts and codes switch to the built
 * resources and renew FileUtils before and after. Children are read by position: background first,
 * content if there is any, tail last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "PngFiles.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFixture.h"
#include "support/TestEnvironment.h"
#include "utils/PEBalloon.h"
#include "utils/PEEan13.h"
#include "utils/PESpriteUtils.h"
#include "support/BuildPaths.h"

namespace {

namespace fs = std::filesystem;

// A node of 50 x 50 points at the given place in a parent of the given size;
// a picture of 10 x 5 points makes the smallest balloon, 60 x 30 at scale 1,
// whatever font the machine has for texts.
class BalloonTest : public scenetest::SpriteTest {
 protected:
  // The base fixture is set up first. A resource scale of 2 makes a balloon of scale s draw its
  // sprites at s / 2.
  void SetUp() override {
    SpriteTest::SetUp();
    setResourceScaleFactor(2.0f);
    for (const char* name : {"tolva_button_radius16.png", "tolva_balloon_say.png"}) {
      engine::SpriteFrame* frame =
          engine::SpriteFrame::createWithTexture(texture(64, 64), engine::Rect(0, 0, 64, 64));
      engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }
  }

  // The cache outlives a test, so the frames are removed before the base fixture is taken down.
  void TearDown() override {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    SpriteTest::TearDown();
  }

  // A project folder holding "dot.png", small enough for the smallest balloon.
  static const std::string& smallPictureProject() {
    // Made on first use and then shared by the later tests of the run. A failed write is reported
    // in whichever test asks first.
    static const std::string project = [] {
      std::string folder = halcytest::makeTemporaryFolder("small");
      EXPECT_TRUE(halcytest::writeSolidPng(folder + "dot.png", 10, 5));
      return folder;
    }();
    return project;
  }

  // With the padding of 10 the picture needs 30 x 25 points, less than the minimum of 60 x 30, so
  // the minimum decides the size.
  static engine::Node* smallestBalloon(engine::Node* node, float scale) {
    return showBalloon(node, "./dot.png", 16, scale, smallPictureProject());
  }

  // The origin of the frame becomes the node's position in a new parent, which owns the node from
  // then on.
  engine::Node* nodeIn(engine::Size parentSize, engine::Rect frame) {
    engine::Node* parent = engine::Node::create();
    parent->setContentSize(parentSize);
    engine::Node* node = engine::Node::create();
    node->setContentSize(frame.size);
    node->setPosition(frame.origin);
    parent->addChild(node);
    return node;
  }

  // These two rely on the child order. With no content the tail is still the last child, at index
  // 1 instead of 2.
  static engine::Node* backgroundOf(engine::Node* balloon) { return balloon->getChildren().front(); }
  static engine::Node* tailOf(engine::Node* balloon) { return balloon->getChildren().back(); }
};

TEST_F(BalloonTest, PlacementAboveBelowAndBeside) {
  struct Case {
    const char* label;
    engine::Size parent;
    engine::Rect node;
    // The balloon's centre, measured from the node's bottom-left corner. Above a node 50 high it
    // is 50 + 30 / 2 = 65; below it is -15.
    engine::Vec2 position;
    // Measured in the balloon itself: y = -1 is just under its bottom edge, x = 61 just past its
    // right edge.
    engine::Vec2 tail;
    // The tail turns towards the node: 0 for a balloon above, 180 below, 90 to the right and -90
    // to the left. The background turns only for a balloon below.
    float tailRotation;
    float backgroundRotation;
  };
  // The sides are tried in the order above, below, right, left. In the fourth case the node's top
  // is at 55 of 60, so neither above nor below has 30 points; right would end at 330 + 50 + 60 =
  // 440 of 400; left starts at 270 and fits. A node filling the height gets its balloon from its
  // middle: 150 + 15 = 165. At the right edge the centre moves to 380 - 10 = 370, so the balloon
  // ends at 400; at the left edge it moves to 30, so it starts at 0.
  const Case cases[] = {
      {"room above", {400, 300}, {100, 100, 50, 50}, {30, 65}, {32, -1}, 0, 0},
      {"top edge, room below", {400, 300}, {100, 260, 50, 50}, {30, -15}, {32, 30}, 180, 180},
      {"no room above or below, room right", {400, 60}, {100, 5, 50, 50}, {80, 25}, {-1, 15}, 90, 0},
      {"no room above, below or right", {400, 60}, {330, 5, 50, 50}, {-30, 25}, {61, 15}, -90, 0},
      {"no room anywhere stays above", {100, 60}, {20, 5, 60, 50}, {30, 65}, {32, -1}, 0, 0},
      {"filling the height", {400, 300}, {100, 0, 50, 300}, {30, 165}, {32, -1}, 0, 0},
      {"filling the width is centred", {40, 300}, {0, 100, 50, 50}, {20, 65}, {32, -1}, 0, 0},
      {"right edge", {400, 300}, {380, 100, 10, 10}, {-10, 25}, {32, -1}, 0, 0},
      {"left edge", {400, 300}, {-20, 100, 50, 50}, {50, 65}, {28, -1}, 0, 0},
  };
  for (const Case& c : cases) {
    engine::Node* node = nodeIn(c.parent, c.node);
    engine::Node* balloon = smallestBalloon(node, 1.0f);
    ASSERT_NE(balloon, nullptr) << c.label;
    EXPECT_EQ(balloon->getTag(), kBalloonTag);
    EXPECT_FLOAT_EQ(balloon->getContentSize().width, 60) << c.label;
    EXPECT_FLOAT_EQ(balloon->getContentSize().height, 30) << c.label;
    EXPECT_NEAR(balloon->getPosition().x, c.position.x, 1e-4) << c.label;
    EXPECT_NEAR(balloon->getPosition().y, c.position.y, 1e-4) << c.label;
    EXPECT_NEAR(tailOf(balloon)->getPosition().x, c.tail.x, 1e-4) << c.label;
    EXPECT_NEAR(tailOf(balloon)->getPosition().y, c.tail.y, 1e-4) << c.label;
    EXPECT_FLOAT_EQ(tailOf(balloon)->getRotation(), c.tailRotation) << c.label;
    EXPECT_FLOAT_EQ(backgroundOf(balloon)->getRotation(), c.backgroundRotation) << c.label;
  }
}

TEST_F(BalloonTest, BackgroundAndTailAreScaledForTheImageSet) {
  engine::Node* node = nodeIn({400, 300}, {100, 100, 50, 50});
  engine::Node* balloon = smallestBalloon(node, 1.5f);
  // 60 x 30 points at scale 1.5, the sprites at 1.5 / 2.
  EXPECT_FLOAT_EQ(balloon->getContentSize().width, 90);
  EXPECT_FLOAT_EQ(balloon->getContentSize().height, 45);
  EXPECT_FLOAT_EQ(backgroundOf(balloon)->getScale(), 0.75f);
  EXPECT_FLOAT_EQ(tailOf(balloon)->getScale(), 0.75f);
  // The background is laid out larger to make up for its scale: 120 * 0.75 = 90, the full width of
  // the balloon.
  EXPECT_FLOAT_EQ(backgroundOf(balloon)->getContentSize().width, 120);
  EXPECT_FLOAT_EQ(backgroundOf(balloon)->getPosition().x, 45);
}

TEST_F(BalloonTest, ScaledNodesKeepTheirBalloonUndistorted) {
  engine::Node* stretched = nodeIn({400, 300}, {100, 100, 50, 50});
  stretched->setScale(2, 1);
  engine::Node* balloon = showBalloon(stretched, "hi", 16, 1.0f);
  // The node doubles widths only, so the balloon halves its own: 2 * 0.5 = 1.
  EXPECT_FLOAT_EQ(balloon->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(balloon->getScaleY(), 1.0f);
  // Half its width in the node's coordinates: its bottom-left on the node's top-left.
  EXPECT_FLOAT_EQ(balloon->getPosition().x, 15);

  engine::Node* uniform = nodeIn({400, 300}, {100, 100, 50, 50});
  uniform->setScale(2);
  // Equal scales distort nothing and are not countered; this balloon grows with its node.
  EXPECT_FLOAT_EQ(showBalloon(uniform, "hi", 16, 1.0f)->getScaleX(), 1.0f);
}

TEST_F(BalloonTest, ASecondBalloonReplacesTheFirst) {
  engine::Node* node = nodeIn({400, 300}, {100, 100, 50, 50});
  // The balloon comes back without a parent and the caller adds it. The tag is what lets the next
  // call find the one already there.
  node->addChild(showBalloon(node, "one", 16, 1.0f));
  node->addChild(showBalloon(node, "two", 16, 1.0f));
  int tagged = 0;
  for (const engine::Node* child : node->getChildren()) tagged += child->getTag() == kBalloonTag ? 1 : 0;
  EXPECT_EQ(tagged, 1);
  // Without a node there is nothing to point at, and the answer is null.
  EXPECT_EQ(showBalloon(nullptr, "hi", 16, 1.0f), nullptr);
}

TEST_F(BalloonTest, ImagesComeOnlyFromTheProjectOrTheResources) {
  const std::string project = halcytest::makeTemporaryFolder("project");
  const std::string outside = halcytest::makeTemporaryFolder("elsewhere");
  fs::create_directories(project + "images");
  ASSERT_TRUE(halcytest::writeSolidPng(project + "images/pose.png", 100, 50));
  ASSERT_TRUE(halcytest::writeSolidPng(outside + "secret.png", 100, 50));
  // The link's own path lies inside the project while its target does not, so a check of the text
  // alone would let it through.
  fs::create_symlink(outside + "secret.png", project + "images/link.png");

  struct Case {
    std::string text;
    bool shown;
  };
  // An absolute path is refused even when it leads to a picture of the project; the same file is
  // accepted by its relative path.
  const Case cases[] = {
      {"images/pose.png", true},
      {"./images/pose.png", true},
      {project + "images/pose.png", false},
      {outside + "secret.png", false},
      {"images/../../elsewhere/secret.png", false},
      {"images/link.png", false},
      {"images/missing.png", false},
  };
  for (const Case& c : cases) {
    engine::Node* node = nodeIn({400, 300}, {100, 100, 50, 50});
    engine::Node* balloon = showBalloon(node, c.text, 16, 1.0f, project);
    // Background, content, tail; a refused picture is never the content (at
    // most its name is shown as text, when a font is at hand).
    const auto& children = balloon->getChildren();
    // Without a usable font a refused picture leaves two children, with one it leaves a label as
    // the middle child; both count as not shown.
    const bool pictureShown =
        children.size() == 3 && dynamic_cast<engine::Label*>(children.at(1)) == nullptr;
    EXPECT_EQ(pictureShown, c.shown) << c.text;
    if (c.shown) {
      // The image's 100 x 50 points and the padding of 10 around it.
      EXPECT_FLOAT_EQ(balloon->getContentSize().width, 120) << c.text;
      EXPECT_FLOAT_EQ(balloon->getContentSize().height, 70) << c.text;
    }
  }
}

TEST_F(BalloonTest, PaddingFollowsTheFontSize) {
  const std::string project = halcytest::makeTemporaryFolder("project");
  ASSERT_TRUE(halcytest::writeSolidPng(project + "pose.png", 100, 50));
  // The widths follow a padding of half the font size, held between 10 and 20 and multiplied by
  // the scale. Size 50 gives 100 + 2 * 20 = 140, size 8 gives 120, and size 30 at scale 2 gives
  // 100 + 2 * 15 * 2 = 160. The picture itself keeps its 100 points.
  const struct {
    int fontSize;
    float scale;
    float width;
  } cases[] = {{50, 1.0f, 140}, {8, 1.0f, 120}, {16, 1.0f, 120}, {30, 1.0f, 130}, {30, 2.0f, 160}};
  for (const auto& c : cases) {
    engine::Node* node = nodeIn({400, 300}, {100, 100, 50, 50});
    engine::Node* balloon = showBalloon(node, "./pose.png", c.fontSize, c.scale, project);
    EXPECT_FLOAT_EQ(balloon->getContentSize().width, c.width) << c.fontSize << " at " << c.scale;
  }
}

// With the bundle font, a plain text is shown as a label in the balloon's
// text colour, at least the font size in each direction; a file that is no
// picture shows the text it holds.
TEST_F(BalloonTest, TextsAreShownAsLabels) {
  ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
  // Comes after the variable is set, so that the next use of FileUtils starts with a new instance
  // that can see it.
  engine::FileUtils::destroyInstance();
  const std::string project = halcytest::makeTemporaryFolder("project");
  {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // balloon reads it.
    std::ofstream(project + "note.txt") << "from the file";
  }
  const struct {
    std::string text;
    std::string shown;
    float scale;
  } cases[] = {{"i", "i", 1.0f}, {"Hello there, stage!", "Hello there, stage!", 1.0f},
               {"Hello there, stage!", "Hello there, stage!", 2.0f}, {"./note.txt", "from the file", 1.0f}};
  for (const auto& c : cases) {
    engine::Node* node = nodeIn({800, 600}, {300, 100, 50, 50});
    engine::Node* balloon = showBalloon(node, c.text, 16, c.scale, project);
    ASSERT_EQ(balloon->getChildrenCount(), 3u) << c.text;
    auto* label = dynamic_cast<engine::Label*>(balloon->getChildren().at(1));
    ASSERT_NE(label, nullptr) << c.text;
    EXPECT_EQ(label->getString(), c.shown);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(30, 40, 34, 255));
    // The label is measured rather than compared with fixed numbers, which would tie the test to
    // one font's metrics.
    const float width = std::max(label->getContentSize().width * label->getScaleX(), 16.0f);
    const float height = std::max(label->getContentSize().height * label->getScaleY(), 16.0f);
    const float padding = 10 * c.scale;
    // The minimum grows with the scale too. A letter no wider than 16 needs 16 + 20 = 36 points,
    // so the balloon stays at 60.
    EXPECT_FLOAT_EQ(balloon->getContentSize().width, std::max(width + 2 * padding, 60 * c.scale)) << c.text;
    EXPECT_FLOAT_EQ(balloon->getContentSize().height, std::max(height + 2 * padding, 30 * c.scale)) << c.text;
    EXPECT_GE(height, 16.0f);
  }
  // Drops the instance that worked with the built resources, so later tests do not inherit it.
  engine::FileUtils::destroyInstance();
  ::unsetenv("HALCY_RESOURCES");
}

// A QR code is shown as a sprite of the code's pixels and a barcode as the
// bars over their digits; a literal that makes no code leaves the smallest
// balloon without content.
TEST_F(BalloonTest, CodesAreShownAsTheirImages) {
  ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
  engine::FileUtils::destroyInstance();
  // One node serves all the balloons below: none of them is added to it, so none replaces another.
  engine::Node* node = nodeIn({800, 600}, {300, 100, 50, 50});

  // At font size 16 one module is two pixels: 21 modules and a border of one.
  engine::Node* qr = showBalloon(node, "@qrcode:abc", 16, 1.0f);
  ASSERT_EQ(qr->getChildrenCount(), 3u);
  auto* code = dynamic_cast<engine::Sprite*>(qr->getChildren().at(1));
  ASSERT_NE(code, nullptr);
  ASSERT_NE(code->getTexture(), nullptr);
  EXPECT_EQ(code->getTexture()->getPixelsWide(), 46);
  EXPECT_EQ(code->getTexture()->getPixelsHigh(), 46);
  // Padding of 10 on both sides, as for a picture at font size 16.
  EXPECT_FLOAT_EQ(qr->getContentSize().width, code->getContentSize().width + 20);
  EXPECT_FLOAT_EQ(code->getPosition().x, qr->getContentSize().width / 2);

  // Twelve digits are given; the encoder's check digit 4 becomes the thirteenth of the caption.
  engine::Node* bar = showBalloon(node, "@barcode:490123456789", 24, 1.0f);
  ASSERT_EQ(bar->getChildrenCount(), 3u);
  engine::Node* codeNode = bar->getChildren().at(1);
  // Bars and digits share one content node, so the balloon still has three children.
  ASSERT_EQ(codeNode->getChildrenCount(), 2u);
  auto* bars = dynamic_cast<engine::Sprite*>(codeNode->getChildren().at(0));
  auto* digits = dynamic_cast<engine::Label*>(codeNode->getChildren().at(1));
  ASSERT_NE(bars, nullptr);
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->getString(), "4901234567894");
  // Two pixels a module at font size 24.
  EXPECT_EQ(bars->getTexture()->getPixelsWide(), 2 * getEan13ModuleCount());
  // Half of font size 24 is a padding of 12 on each side.
  EXPECT_FLOAT_EQ(bar->getContentSize().width, codeNode->getContentSize().width + 24);
  EXPECT_FLOAT_EQ(bar->getContentSize().height, codeNode->getContentSize().height + 24);

  // Letters among the digits, and a text too long for the largest QR code.
  for (const std::string& text : {std::string("@barcode:12ab"), "@qrcode:" + std::string(3000, 'x')}) {
    engine::Node* empty = showBalloon(node, text, 16, 1.0f);
    // Just background and tail: the literal is not shown as text in place of the code.
    EXPECT_EQ(empty->getChildrenCount(), 2u) << text.substr(0, 12);
    EXPECT_FLOAT_EQ(empty->getContentSize().width, 60) << text.substr(0, 12);
    EXPECT_FLOAT_EQ(empty->getContentSize().height, 30) << text.substr(0, 12);
  }
  engine::FileUtils::destroyInstance();
  ::unsetenv("HALCY_RESOURCES");
}

}  // namespace
