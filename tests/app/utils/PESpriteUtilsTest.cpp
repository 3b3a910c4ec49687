/*
 * Tests the sprite helpers against a real engine instance, with small generated images in place of
 * the application's artwork. The fixture points the file lookups at a temporary folder, and tests
 * put images there with imageFile or straight into the frame cache with cacheFrame, which shows
 * which source a helper used. The resource scale, search paths, frame cache and language are
 * shared state, so they are put back after use. Results are read from node sizes, colours,
 * vertices and uniform values, without comparing rendered pictures.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PngFiles.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/scene/SpriteFixture.h"
#include "shell/AppDelegate.h"
#include "support/TestEnvironment.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"
#include "support/BuildPaths.h"

namespace {

// The sprite keeps its centre normalised, so points come back with round-off.
void expectRectNear(const engine::Rect& actual, const engine::Rect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-4);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-4);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-4);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-4);
}

TEST(CapInsetsTest, LookupsAtEachResourceScale) {
  struct Case {
    const char* name;
    float scale;
    engine::Rect expected;
  };
  // Scale 1 has its own insets. The scales above it, 1.5 included, share one set with doubled
  // values: {3, 0, 9, 35} becomes {6, 0, 18, 70}.
  const Case cases[] = {
      {"tolva_rect_radius8.png", 1.0f, {4, 4, 4, 4}},
      {"tolva_rect_radius8.png", 1.5f, {8, 8, 8, 8}},
      {"tolva_rect_radius8.png", 2.0f, {8, 8, 8, 8}},
      {"tolva_rect_radius8.png", 3.0f, {8, 8, 8, 8}},
      {"block2_indent.png", 1.0f, {3, 0, 9, 35}},
      {"block2_indent.png", 2.0f, {6, 0, 18, 70}},
      {"program_seek_bar_white.png", 1.5f, {14, 10, 280, 2}},
      {"tolva_rect_radius24_top.png", 1.0f, {12, 12, 12, 6}},
      {"tolva_button_radius16.png", 2.0f, {24, 22, 8, 8}},
      {"block2_value.png", 1.0f, {8, 7, 16, 4}},
  };
  for (const Case& c : cases) {
    engine::Rect insets;
    ASSERT_TRUE(getCapInsets(c.name, c.scale, &insets)) << c.name;
    EXPECT_TRUE(insets.equals(c.expected)) << c.name << " at " << c.scale;
  }
  // A failed lookup must leave the output rectangle as it was. Names match exactly, so a different
  // case or a missing extension is a miss.
  engine::Rect untouched(1, 2, 3, 4);
  for (const char* name : {"unlisted.png", "", "TOLVA_RECT_RADIUS8.PNG", "tolva_rect_radius8"}) {
    EXPECT_FALSE(getCapInsets(name, 1.0f, &untouched)) << name;
  }
  EXPECT_TRUE(untouched.equals(engine::Rect(1, 2, 3, 4)));
}

class SpriteUtilsTest : public scenetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // The test's folder stands in for the application's resources, so the real
    // sheets and logo stay out of the lookups.
    resources_ = halcytest::makeTemporaryFolder("resources");
    ::setenv("HALCY_RESOURCES", resources_.c_str(), 1);
    // Dropping the instance makes the next getInstance build a new one, after the variable has
    // changed.
    engine::FileUtils::destroyInstance();
    savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPathsAsGiven();
    // The test folder becomes the only search path, so a lookup finds nothing that the test did
    // not put there itself.
    engine::FileUtils::getInstance()->setSearchPaths({resources_});
  }

  void TearDown() override {
    // The cache outlives a test, and its frames win over files, so a leftover "cached.png" could
    // answer a later lookup.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    engine::FileUtils::destroyInstance();
    ::setenv("HALCY_RESOURCES", (halcytest::sourceDirectory() + "/Resources").c_str(), 1);
    // Tests change this global scale freely. Those that depend on a particular value set it
    // themselves.
    setResourceScaleFactor(2.0f);
    SpriteTest::TearDown();
  }

  // Registers a frame that covers its whole texture, so a sprite made from it reports this width
  // and height.
  void cacheFrame(const std::string& name, int width, int height) {
    engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(
        texture(width, height), engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
  }

  void imageFile(const std::string& relative, int width, int height) {
    // The PNG writer gets a path whose folders exist, whatever depth the relative name has.
    std::filesystem::create_directories(std::filesystem::path(resources_ + relative).parent_path());
    // A failed assertion here returns from this helper only. The calling test runs on with the
    // failure recorded.
    ASSERT_TRUE(halcytest::writeSolidPng(resources_ + relative, width, height));
  }

  // File names are appended to this directly, without adding a separator.
  std::string resources_;
  std::vector<std::string> savedSearchPaths_;
};

TEST_F(SpriteUtilsTest, SpritesComeFromTheCacheFirstThenFromTheImageSetFolder) {
  // The same name gets a different width in each place, so the width of the sprite tells where it
  // came from: 10 or 20 for the folders, 7 for the cache.
  imageFile("custom/sprites-1x/a.png", 10, 12);
  imageFile("custom/sprites/a.png", 20, 24);
  imageFile("custom/sprites/cached.png", 20, 24);
  cacheFrame("cached.png", 7, 5);

  const struct {
    float scale;
    const char* folder;
    float width;
  } cases[] = {{1.0f, "custom/sprites-1x", 10}, {2.0f, "custom/sprites", 20}, {3.0f, "custom/sprites", 20}};
  // The cached frame is 7 wide at every scale, although the sprites folder also holds a 20-wide
  // file of that name.
  for (const auto& c : cases) {
    setResourceScaleFactor(c.scale);
    EXPECT_EQ(getSpritesFolder(), c.folder);
    engine::Sprite* sprite = createSprite("a.png");
    ASSERT_NE(sprite, nullptr) << c.scale;
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, c.width) << c.scale;
    engine::Sprite* cached = createSprite("cached.png");
    ASSERT_NE(cached, nullptr);
    EXPECT_FLOAT_EQ(cached->getContentSize().width, 7) << c.scale;
  }
  EXPECT_EQ(createSprite("missing.png"), nullptr);
}

TEST_F(SpriteUtilsTest, LogoInTheInterfaceLanguageElseThePlainOne) {
  EXPECT_EQ(createLogoSprite(), nullptr) << "no logo file at all";
  imageFile("custom/sprites/logo.png", 20, 10);
  imageFile("custom/sprites/logo-en.png", 30, 10);

  // English finds "logo-en.png", 30 wide. Japanese has no file of its own and falls back to
  // "logo.png", 20 wide.
  const struct {
    bool japanese;
    float width;
  } cases[] = {{false, 30}, {true, 20}};  // there is no "logo-ja.png"
  for (const auto& c : cases) {
    AppDelegate::getInstance()->setLanguage(c.japanese ? engine::LanguageType::JAPANESE
                                                       : engine::LanguageType::ENGLISH);
    engine::Sprite* logo = createLogoSprite();
    ASSERT_NE(logo, nullptr) << c.japanese;
    EXPECT_FLOAT_EQ(logo->getContentSize().width, c.width) << c.japanese;
  }
  // The delegate is a shared instance, so the language would otherwise stay Japanese after this
  // test.
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
}

TEST_F(SpriteUtilsTest, NineSliceSpritesTakeTheTableInsetsOfCachedFramesOnly) {
  cacheFrame("tolva_rect_radius8.png", 24, 24);
  cacheFrame("unlisted.png", 24, 24);
  imageFile("custom/sprites/frame_thin.png", 12, 12);

  setResourceScaleFactor(1.0f);
  engine::ui::Scale9Sprite* low = createScale9Sprite("tolva_rect_radius8.png");
  ASSERT_NE(low, nullptr);
  expectRectNear(low->getCenterRect(), engine::Rect(4, 4, 4, 4));
  expectRectNear(low->getCapInsets(), engine::Rect(4, 4, 4, 4));
  // The right inset is what remains of the 24-wide frame after the left inset of 4 and the centre
  // of 4.
  EXPECT_FLOAT_EQ(low->getInsetRight(), 16.0f);
  EXPECT_EQ(low->getRenderMode(), engine::Sprite::RenderMode::SLICE9);
  setResourceScaleFactor(1.5f);
  engine::Sprite* high = createScale9Sprite("tolva_rect_radius8.png");
  ASSERT_NE(high, nullptr);
  expectRectNear(high->getCenterRect(), engine::Rect(8, 8, 8, 8));

  // This frame is cached but has no entry in the inset table, which is enough to get no sprite.
  EXPECT_EQ(createScale9Sprite("unlisted.png"), nullptr);
  EXPECT_EQ(createScale9Sprite("frame_thin.png"), nullptr) << "no file fallback";
}

TEST_F(SpriteUtilsTest, TwinklesSitNearTheCornersAndTheDiagonalsShineInTurn) {
  cacheFrame("twinkle.png", 10, 10);
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(100, 50));
  ASSERT_EQ(addTwinkles(node, 0.1f, 0.5f), node);
  ASSERT_EQ(node->getChildrenCount(), 4u);

  // The places lie at 20% and 80% of the width and height. Indices 0 and 3 form one diagonal, 1
  // and 2 the other.
  const engine::Vec2 places[] = {{20, 10}, {80, 10}, {20, 40}, {80, 40}};
  std::vector<engine::Node*> twinkles(node->getChildren().begin(), node->getChildren().end());
  for (size_t i = 0; i < twinkles.size(); ++i) {
    EXPECT_EQ(twinkles[i]->getPosition(), places[i]) << i;
    EXPECT_FLOAT_EQ(twinkles[i]->getScale(), 5.0f) << "50 points over a 10-point image";
    EXPECT_EQ(twinkles[i]->getOpacity(), 0);
    EXPECT_EQ(twinkles[i]->getNumberOfRunningActions(), 1);
    // The node is not in a running scene, so its children's actions start paused and would ignore
    // the updates below.
    twinkles[i]->resume();
  }

  // One cycle is 10 × 0.1 s: the second and third shine from its start until
  // they have faded out at 0.5 s, the first and fourth from 0.5 s to its end.
  // The steps reach 0.15, 0.55, 0.85 and 1.15 s.
  engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
  const struct {
    float step;
    bool firstDiagonalLit;
    bool secondDiagonalLit;
  } steps[] = {{0.0f, false, false}, {0.15f, false, true}, {0.4f, true, false}, {0.3f, true, false},
               {0.3f, false, true}};
  // The update of zero length starts the actions with everything still dark. The last step reaches
  // 1.15 s, which is 0.15 s into the second cycle, and shows that the pattern repeats.
  for (const auto& s : steps) {
    actions->update(s.step);
    EXPECT_EQ(twinkles[0]->getOpacity() > 0, s.firstDiagonalLit) << s.step;
    EXPECT_EQ(twinkles[3]->getOpacity() > 0, s.firstDiagonalLit) << s.step;
    EXPECT_EQ(twinkles[1]->getOpacity() > 0, s.secondDiagonalLit) << s.step;
    EXPECT_EQ(twinkles[2]->getOpacity() > 0, s.secondDiagonalLit) << s.step;
  }
  EXPECT_EQ(addTwinkles(nullptr, 0.1f, 0.5f), nullptr);
}

TEST_F(SpriteUtilsTest, StatusBadgesFitTheirTextAndDrawSmallOnesWithSmallerCorners) {
  // The badge's text is set in the bundle font.
  engine::FileUtils::getInstance()->setSearchPaths({resources_, HALCY_BUILD_RESOURCES_DIR});
  cacheFrame("home_status_child.png", 50, 50);
  setResourceScaleFactor(2.0f);
  struct Case {
    int fontSize;
    float frameScale;
  };
  // The frame is drawn at half size from font size 12 upwards and at fontSize / 24 below that. The
  // two rules meet at 12, where 12 / 24 is 0.5.
  for (const Case& c : {Case{12, 0.5f}, Case{20, 0.5f}, Case{10, 10.0f / 24}, Case{7, 7.0f / 24}}) {
    SCOPED_TRACE(c.fontSize);
    engine::Node* badge = createStatusBadge("42", c.fontSize);
    ASSERT_NE(badge, nullptr);
    engine::ui::Scale9Sprite* frame = nullptr;
    engine::Label* label = nullptr;
    // The parts are found by type, so the test does not depend on the order in which they were
    // added.
    for (engine::Node* child : badge->getChildren()) {
      if (auto* nine = dynamic_cast<engine::ui::Scale9Sprite*>(child)) frame = nine;
      if (auto* text = dynamic_cast<engine::Label*>(child)) label = text;
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "42");
    const float f = static_cast<float>(c.fontSize);
    const engine::Size size = badge->getContentSize();
    EXPECT_FLOAT_EQ(size.height, 2 * f);
    // The badge is wider than its text by one font size on each side.
    EXPECT_NEAR(size.width, PELabel::measure(label).width + 2 * f, 1e-3);
    EXPECT_EQ(badge->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_NEAR(frame->getScale(), c.frameScale, 1e-5);
    // The frame's own size makes up for its scale: at font size 7 it is 48 high, and 48 * 7 / 24
    // gives the 14 points of the badge.
    EXPECT_NEAR(frame->getContentSize().height * frame->getScale(), 2 * f, 1e-3);
    EXPECT_EQ(frame->getColor(), engine::Color3B(244, 47, 90));
    EXPECT_EQ(label->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
  }
}

TEST_F(SpriteUtilsTest, TiledSpriteCoversTheSizeWithWholeTiles) {
  cacheFrame("tile.png", 200, 100);
  setResourceScaleFactor(2.0f);
  // At scale 0.5 a tile covers 100 by 50 points. A width of 250 needs three columns and a height
  // of 120 three rows, so nine tiles cover 300 by 150.
  engine::Node* tiled =
      createTiledSprite("tile.png", engine::Size(250, 120), engine::Color3B(10, 20, 30), 128);
  ASSERT_NE(tiled, nullptr);
  EXPECT_FLOAT_EQ(tiled->getContentSize().width, 300);
  EXPECT_FLOAT_EQ(tiled->getContentSize().height, 150);
  ASSERT_EQ(tiled->getChildrenCount(), 9u);
  const engine::Node* last = tiled->getChildren().back();
  // Tiles are placed by their lower left corner, so the last one, in the third column and row,
  // sits at 2 * 100 and 2 * 50.
  EXPECT_FLOAT_EQ(last->getPosition().x, 200);
  EXPECT_FLOAT_EQ(last->getPosition().y, 100);
  EXPECT_FLOAT_EQ(last->getScale(), 0.5f);
  EXPECT_EQ(last->getOpacity(), 128);
  EXPECT_EQ(last->getColor(), engine::Color3B(10, 20, 30));
  EXPECT_TRUE(last->getAnchorPoint().equals(engine::Vec2::ZERO));
  EXPECT_EQ(createTiledSprite("missing.png", engine::Size(10, 10), engine::Color3B::WHITE, 255), nullptr);
}

TEST_F(SpriteUtilsTest, BrightnessShaderScalesColourThroughItsUniform) {
  cacheFrame("pose.png", 4, 4);
  engine::Sprite* sprite = createSprite("pose.png");
  setBrightnessShader(sprite, 0.25f);
  engine::backend::ProgramState* state = sprite->getProgramState();
  ASSERT_NE(state, nullptr);
  const auto location = state->getUniformLocation("u_brightness");
  // The location is used below as an offset into the uniform buffer, so a negative one must stop
  // the test here.
  ASSERT_GE(location.fragmentLocation, 0);
  // Fetches the buffer again on every call, so it sees the current value. Copying the bytes avoids
  // reading a float through a char pointer.
  auto brightness = [&] {
    const char* buffer = nullptr;
    size_t size = 0;
    state->getFragmentUniformBuffer(&buffer, size);
    float value = -1;
    std::memcpy(&value, buffer + location.fragmentLocation, sizeof value);
    return value;
  };
  EXPECT_FLOAT_EQ(brightness(), 0.25f);
  // The state pointer from before is read again, so this call has to change the uniform in the
  // existing program state. Replacing the state would leave the old value visible.
  setShaderBrightness(sprite, 1.0f);
  EXPECT_FLOAT_EQ(brightness(), 1.0f);
  setShaderBrightness(engine::Node::create(), 0.5f);  // no program state: nothing happens
}

TEST_F(SpriteUtilsTest, OutlineShapes) {
  engine::DrawNode* node = engine::DrawNode::create();
  const struct {
    int shape;
    int lineVertices;
  } cases[] = {{2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 0}, {-1, 0}};
  for (const auto& c : cases) {
    // Drawing shape 0 first leaves lines in the node. An exact count after the second call
    // therefore shows that drawShape clears the old drawing, even for the unknown shapes 6 and -1,
    // which add nothing.
    drawShape(node, 0, 40, 20);
    drawShape(node, c.shape, 40, 20);
    EXPECT_EQ(node->getLines().count, c.lineVertices) << c.shape;
    EXPECT_EQ(node->getTriangles().count, 0) << c.shape;
  }
  drawShape(node, 2, 40, 20);
  // Shapes are centred on the origin, so with a height of 20 the top point lies at y = 10.
  const engine::V2F_C4B_T2F& apex = node->getLines().vertices[0];
  EXPECT_FLOAT_EQ(apex.vertices.x, 0);
  EXPECT_FLOAT_EQ(apex.vertices.y, 10);
  EXPECT_EQ(apex.colors, engine::Color4B(0, 0, 0, 255));
  drawShape(node, 0, 40, 20);
  EXPECT_GT(node->getLines().count, 0);
  drawShape(node, 1, 40, 20);
  EXPECT_GT(node->getLines().count, 0);
}

TEST_F(SpriteUtilsTest, TouchInsideVisibilityAndParentPositions) {
  engine::Node* parent = engine::Node::create();
  // The child's corner ends up at (110, 60) in the world, and its 40 by 20 area reaches to (150,
  // 80). The touches below lie a quarter point inside or outside these edges.
  parent->setPosition(100, 50);
  engine::Node* child = engine::Node::create();
  child->setContentSize(engine::Size(40, 20));
  child->setPosition(10, 10);
  parent->addChild(child);

  auto touchAt = [&](float x, float y) {
    auto* touch = new engine::Touch();
    touch->autorelease();
    // Touches carry view coordinates, whose y axis runs downwards, so the world point is converted
    // first.
    const engine::Vec2 screen = director->convertToUI(engine::Vec2(x, y));
    touch->setTouchInfo(0, screen.x, screen.y);
    return touch;
  };
  EXPECT_TRUE(isTouchInside(child, touchAt(110.25f, 60.25f)));
  EXPECT_TRUE(isTouchInside(child, touchAt(149.75f, 79.75f)));
  EXPECT_TRUE(isTouchInside(child, touchAt(130, 70)));
  EXPECT_FALSE(isTouchInside(child, touchAt(150.25f, 70)));
  EXPECT_FALSE(isTouchInside(child, touchAt(130, 59.75f)));
  // Mirrored about its left edge, the child covers x from 70 to 110. The touch at 100 lies in that
  // area and is still refused.
  child->setScaleX(-1);
  EXPECT_FALSE(isTouchInside(child, touchAt(100, 70))) << "a flipped node never holds a touch";

  // The point is taken in the parent's space, so the child's own position of (10, 10) is not
  // added.
  EXPECT_TRUE(getParentWorldPosition(child, engine::Vec2(5, 6)).equals(engine::Vec2(105, 56)));
  EXPECT_TRUE(isVisibleInHierarchy(child));
  // Null counts as visible, which also suits a walk up the parents that ends at null.
  EXPECT_TRUE(isVisibleInHierarchy(nullptr));
  parent->setVisible(false);
  EXPECT_FALSE(isVisibleInHierarchy(child));
  EXPECT_FALSE(isVisibleInHierarchy(parent));
}

TEST_F(SpriteUtilsTest, SendTouchEndedEndsThatTouchFarOffEveryNode) {
  std::vector<int> ids;
  std::vector<engine::Vec2> starts;
  auto* listener = engine::EventListenerTouchAllAtOnce::create();
  listener->onTouchesEnded = [&](const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
      ids.push_back(touch->getId());
      starts.push_back(touch->getStartLocationInView());
    }
  };
  // A fixed priority lets the listener receive touches without belonging to a node in the scene.
  director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  sendTouchEnded(7);
  // The callback refers to local vectors, so the listener must be gone before the test returns.
  director->getEventDispatcher()->removeEventListener(listener);
  ASSERT_EQ(ids, std::vector<int>{7});
  // The start position is as far out as a float allows, where no ordinary node can contain it.
  EXPECT_FLOAT_EQ(starts[0].x, -FLT_MAX);
  EXPECT_FLOAT_EQ(starts[0].y, -FLT_MAX);
}

}  // namespace
