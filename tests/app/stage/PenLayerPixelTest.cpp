// What the pens draw in a real window, frame after frame, against pictures of
// the same drawings kept in tests/data/pens: thick and thin lines at two
// alphas, a clear in the middle of a run, stamps with lines drawn over them,
// the pens of two instances crossing in both orders, a stage that changes its
// scale while the drawing stays, and a renderer that was made anew. Every
// frame is kept as a screenshot in the artifacts folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PenWindowFixture.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/RenderTexture.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/desktop/GLViewImpl.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPenLayer.h"
#include "stage/PEPenNode.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "support/TestEnvironment.h"

namespace stagetest {
namespace {

using engine::Vec2;

// A stroke through the points with the pen down, in the pen's current size and colour.
void stroke(PEInstance* pen, std::initializer_list<Vec2> points) {
  auto it = points.begin();
  pen->setPosition(it->x, it->y);
  pen->setPenDown(true);
  for (++it; it != points.end(); ++it) pen->moveTo(*it);
  pen->setPenDown(false);
}
void style(PEInstance* pen, float size, engine::Color3B colour, uint8_t alpha = 255) {
  pen->penSize = size;
  pen->penColor = colour;
  pen->penAlpha = alpha;
}

// The pose's green is a little darker than the pen's lines of full green.
class PenLayerPixelTest : public PenWindowTest {
 public:
  using AppWindowTest::director;
  using AppWindowTest::frame;
  using PenWindowTest::stage;
  static constexpr int kWindowWidth = kWidth;
  static constexpr int kWindowHeight = kHeight;

 protected:
  PenLayerPixelTest() : PenWindowTest(200) {}
  void SetUp() override {
    PenWindowTest::SetUp();
    stage->setRunning(true);
  }
  void TearDown() override {
    PEPenLayer::setStraightVertices(PEPenLayer::kStraightVertices);
    PenWindowTest::TearDown();
  }

 public:
  // One frame; while a run is recorded its picture is kept too.
  void shot() {
    frame();
    if (recording) recording->push_back(framePixels);
  }
  std::vector<std::vector<unsigned char>>* recording = nullptr;

  PEPenLayer* layer(bool front = false) const {
    return static_cast<PEPenLayer*>(front ? stage->findPenFrontLayer() : stage->findPenBackLayer());
  }
  PEInstance* instance(float x, float y) {
    PEInstance* made = PEInstance::create(cat, stage);
    made->setPosition(x, y);
    return made;
  }

 protected:
  // Whether the last frame is the kept picture of that name, byte for byte;
  // else how many pixels differ and by how much at most.
  struct Difference {
    int largest = 0;
    int pixels = 0;
  };
  ::testing::AssertionResult matchesReference(const std::string& name) const {
    const std::string path = halcytest::testDataDirectory() + "pens/" + name + ".png";
    auto* image = new engine::Image();
    if (!image->initWithImageFile(path)) {
      image->release();
      return ::testing::AssertionFailure() << "no picture at " << path;
    }
    if (image->getWidth() != frameWidth || image->getHeight() != frameHeight) {
      const int width = image->getWidth();
      image->release();
      return ::testing::AssertionFailure() << "the picture is " << width << " wide, the frame " << frameWidth;
    }
    // The kept pictures run from the top row down; the frame from the bottom up.
    Difference difference;
    const unsigned char* data = image->getData();
    const int channels = image->hasAlpha() ? 4 : 3;
    for (int y = 0; y < frameHeight; ++y) {
      for (int x = 0; x < frameWidth; ++x) {
        const unsigned char* kept =
            data + (static_cast<size_t>(frameHeight - 1 - y) * frameWidth + x) * channels;
        const unsigned char* shown = framePixels.data() + (static_cast<size_t>(y) * frameWidth + x) * 4;
        int largest = 0;
        for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(kept[c] - shown[c]));
        if (largest > 0) ++difference.pixels;
        difference.largest = std::max(difference.largest, largest);
      }
    }
    image->release();
    if (difference.pixels == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << difference.pixels << " pixels differ, by up to " << difference.largest;
  }
};

struct Drawing {
  const char* name;
  std::function<void(PenLayerPixelTest&)> steps;
  // Whether every drawing is kept in its layer's texture however small;
  // else a small one is drawn straight, as in a run.
  bool keptAtOnce = true;
  // The kept picture, when it is not the drawing's name.
  const char* picture = nullptr;
};
void PrintTo(const Drawing& drawing, std::ostream* out) { *out << drawing.name; }

// Two pens cross, are put in an order, and cross again.
void crossing(PenLayerPixelTest& t, const std::function<void(PEInstance*, PEInstance*)>& order) {
  PEInstance* first = t.instance(100, 100);
  PEInstance* second = t.instance(100, 300);
  style(first, 16, {255, 0, 0});
  style(second, 16, {0, 0, 255});
  stroke(first, {{50, 215}, {750, 215}});
  stroke(second, {{400, 30}, {400, 400}});
  t.frame();
  order(first, second);
  t.frame();
  stroke(first, {{50, 100}, {750, 350}});
  stroke(second, {{200, 30}, {600, 400}});
  t.frame();
}

// Thick lines with joins over frames, hairlines, two-point lines and partly
// transparent lines crossing them, then twenty strokes a frame apart.
void drawing(PenLayerPixelTest& t) {
  PEInstance* pen = t.instance(60, 60);
  t.frame();
  // A thick zigzag over three frames, so its later parts join the earlier ones.
  style(pen, 10, {255, 0, 0});
  stroke(pen, {{40, 300}, {120, 380}, {200, 300}});
  t.frame();
  pen->setPenDown(true);
  pen->moveTo({280, 380});
  pen->moveTo({360, 300});
  pen->setPenDown(false);
  t.frame();
  // Hairlines, two-point lines and a half transparent thick line over the zigzag.
  style(pen, 1, {0, 255, 0});
  stroke(pen, {{30, 340}, {380, 340}, {380, 260}});
  style(pen, 2, {255, 255, 0});
  stroke(pen, {{30, 320}, {380, 360}});
  t.frame();
  style(pen, 14, {0, 0, 255}, 128);
  stroke(pen, {{200, 250}, {200, 420}, {330, 420}, {100, 260}});
  t.frame();
  style(pen, 6, {255, 128, 0}, 200);
  for (int i = 0; i < 20; ++i) {
    stroke(pen, {{450.0f + i * 15.0f, 100}, {460.0f + i * 15.0f, 400}});
    t.frame();
  }
}

class PenLayerPictures : public PenLayerPixelTest, public ::testing::WithParamInterface<Drawing> {};

TEST_P(PenLayerPictures, EveryDrawingLooksAsKept) {
  const Drawing& drawing = GetParam();
  if (drawing.keptAtOnce) PEPenLayer::setStraightVertices(0);
  drawing.steps(*this);
  frames(2);
  screenshot(std::string("pen-layer-") + drawing.name);
  EXPECT_TRUE(matchesReference(drawing.picture ? drawing.picture : drawing.name));
}

const Drawing kDrawings[] = {
    {"drawing", drawing},
    {"drawing-waiting", drawing, false, "drawing"},
    {"clear",
     [](PenLayerPixelTest& t) {
       PEInstance* pen = t.instance(60, 60);
       style(pen, 8, {255, 0, 0});
       stroke(pen, {{40, 40}, {700, 400}});
       style(pen, 1, {255, 255, 255});
       stroke(pen, {{40, 400}, {700, 40}});
       t.frame();
       // A run that clears and draws the same number of shapes again in one frame.
       pen->clearPen();
       style(pen, 8, {0, 0, 255});
       stroke(pen, {{40, 200}, {700, 220}});
       style(pen, 1, {255, 255, 255});
       stroke(pen, {{400, 40}, {420, 400}});
       t.frame();
       pen->clearPen();
       t.frame();
       style(pen, 12, {255, 0, 255});
       stroke(pen, {{100, 100}, {200, 300}, {300, 100}});
       t.frame();
     }},
    {"stamp",
     [](PenLayerPixelTest& t) {
       PEInstance* pen = t.instance(200, 200);
       t.frame();
       pen->stamp();
       pen->setPosition(300, 220);
       pen->setAngle(30);
       t.frame();
       pen->stamp();
       t.frame();
       // Lines drawn after the stamps lie under them, as every line of a pen lies under its stamps.
       style(pen, 10, {255, 0, 0});
       stroke(pen, {{150, 200}, {350, 225}});
       style(pen, 1, {255, 255, 255});
       stroke(pen, {{150, 190}, {350, 215}});
       t.frame();
       pen->penShift = Vec2(0, -80);
       pen->setPosition(250, 300);
       pen->setAngle(0);
       pen->stamp();
       pen->setPosition(500, 300);
       t.frame();
     }},
    {"crossing-first-over",
     [](PenLayerPixelTest& t) {
       crossing(t, [](PEInstance* first, PEInstance*) { first->bringPenToFront(); });
     }},
    {"crossing-second-over",
     [](PenLayerPixelTest& t) {
       // Among the sprites, each pen at an order of its own: the second's over the first's.
       crossing(t, [](PEInstance* first, PEInstance* second) {
         first->setPenZOrder(5);
         second->setPenZOrder(6);
       });
     }},
    {"stage-scale",
     [](PenLayerPixelTest& t) {
       PEInstance* pen = t.instance(60, 60);
       style(pen, 10, {255, 0, 0});
       stroke(pen, {{40, 40}, {400, 300}, {700, 60}});
       style(pen, 1, {0, 255, 0});
       stroke(pen, {{40, 300}, {700, 300}});
       pen->stamp();
       t.frame();
       // The stage grows as in full screen and shrinks again; the drawing goes with it.
       t.stage->setScale(1.3f);
       t.stage->setPosition(-100, -50);
       t.frame();
       style(pen, 4, {255, 255, 0});
       stroke(pen, {{100, 350}, {500, 100}});
       t.frame();
       t.stage->setScale(0.6f);
       t.stage->setPosition(80, 40);
       t.frame();
     }},
    {"renderer-recreated",
     [](PenLayerPixelTest& t) {
       PEInstance* pen = t.instance(60, 60);
       style(pen, 10, {255, 0, 0});
       stroke(pen, {{40, 40}, {400, 300}, {700, 60}});
       pen->stamp();
       t.frame();
       engine::EventCustom recreated("event_renderer_recreated");
       t.director->getEventDispatcher()->dispatchEvent(&recreated);
       t.frame();
       style(pen, 1, {255, 255, 255});
       stroke(pen, {{40, 300}, {700, 300}});
       t.frame();
     }},
};

INSTANTIATE_TEST_SUITE_P(Pens, PenLayerPictures, ::testing::ValuesIn(kDrawings),
                         [](const ::testing::TestParamInfo<Drawing>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Drawings whose pens share a layer, each run twice: once with every layer
// drawn straight, shape by shape as a plain draw node draws, and once kept in
// the layers' textures. Every frame of the second run must be the first's.
struct Story {
  const char* name;
  std::function<void(PenLayerPixelTest&)> steps;
};
void PrintTo(const Story& story, std::ostream* out) { *out << story.name; }

// Two pens in the back layer, the second over the first; each draws across
// what the other drew before, in the given styles, over several frames.
void crossingInOneLayer(PenLayerPixelTest& t, uint8_t firstAlpha, uint8_t secondAlpha) {
  PEInstance* first = t.instance(100, 100);
  PEInstance* second = t.instance(100, 300);
  first->setZ(5);
  second->setZ(6);
  style(first, 12, {255, 0, 0}, firstAlpha);
  style(second, 12, {0, 0, 255}, secondAlpha);
  stroke(second, {{400, 30}, {400, 400}});
  t.shot();
  // Under the second's line, where the texture already holds it.
  stroke(first, {{50, 215}, {750, 215}});
  t.shot();
  style(first, 1, {255, 255, 0});
  stroke(first, {{50, 230}, {750, 240}});
  stroke(second, {{200, 30}, {600, 400}});
  t.shot();
  style(first, 6, {0, 255, 0}, firstAlpha);
  stroke(first, {{50, 100}, {750, 350}});
  t.shot();
  // The first goes over the second: everything is drawn again in the new order.
  first->setZ(7);
  t.shot();
  stroke(second, {{100, 400}, {700, 50}});
  stroke(first, {{300, 30}, {320, 400}});
  t.shot();
}

class PenLayerAgainstStraight : public PenLayerPixelTest, public ::testing::WithParamInterface<Story> {};

TEST_P(PenLayerAgainstStraight, EveryFrameIsAsDrawnStraight) {
  const Story& story = GetParam();
  std::vector<std::vector<unsigned char>> straight;
  std::vector<std::vector<unsigned char>> kept;
  PEPenLayer::setStraightVertices(std::numeric_limits<int>::max());
  recording = &straight;
  story.steps(*this);
  PEInstance::leaveAll();
  stage->setScale(1);
  stage->setPosition(0, 0);
  frames(2);
  PEPenLayer::setStraightVertices(0);
  recording = &kept;
  story.steps(*this);
  recording = nullptr;
  ASSERT_EQ(kept.size(), straight.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    size_t differing = 0;
    for (size_t at = 0; at + 3 < kept[i].size() && at + 3 < straight[i].size(); at += 4) {
      if (!std::equal(kept[i].begin() + static_cast<std::ptrdiff_t>(at),
                      kept[i].begin() + static_cast<std::ptrdiff_t>(at + 3),
                      straight[i].begin() + static_cast<std::ptrdiff_t>(at)))
        ++differing;
    }
    EXPECT_EQ(kept[i].size(), straight[i].size()) << "frame " << i;
    EXPECT_EQ(differing, 0u) << "frame " << i << " of " << story.name;
    if (differing > 0) {
      framePixels = kept[i];
      screenshot(std::string("pen-layer-kept-") + story.name + "-" + std::to_string(i));
      framePixels = straight[i];
      screenshot(std::string("pen-layer-straight-") + story.name + "-" + std::to_string(i));
    }
  }
}

const Story kStories[] = {
    {"opaque-crossing", [](PenLayerPixelTest& t) { crossingInOneLayer(t, 255, 255); }},
    {"see-through-under-opaque", [](PenLayerPixelTest& t) { crossingInOneLayer(t, 128, 255); }},
    {"opaque-under-see-through", [](PenLayerPixelTest& t) { crossingInOneLayer(t, 255, 100); }},
    {"stamps-crossing",
     [](PenLayerPixelTest& t) {
       PEInstance* first = t.instance(300, 200);
       PEInstance* second = t.instance(400, 220);
       first->setZ(5);
       second->setZ(6);
       second->stamp();
       t.shot();
       // Under the second's stamp, and under the first's own stamp drawn before.
       style(first, 10, {255, 0, 0});
       stroke(first, {{100, 220}, {700, 220}});
       first->stamp();
       t.shot();
       style(first, 4, {255, 255, 0});
       stroke(first, {{250, 150}, {350, 250}});
       t.shot();
       // Away from every stamp.
       stroke(first, {{50, 50}, {150, 60}});
       style(second, 8, {0, 0, 255});
       stroke(second, {{380, 100}, {420, 350}});
       t.shot();
     }},
    {"texts-crossing",
     [](PenLayerPixelTest& t) {
       PEInstance* first = t.instance(300, 200);
       PEInstance* second = t.instance(400, 220);
       first->setZ(5);
       second->setZ(6);
       second->penColor = {255, 255, 255};
       second->setPenFontSize(40);
       second->drawText("Pens");
       t.shot();
       style(first, 10, {255, 0, 0});
       stroke(first, {{100, 225}, {700, 215}});
       t.shot();
       first->penColor = {0, 255, 0};
       first->drawTextAt("under", Vec2(420, 230), 1);
       t.shot();
     }},
    {"both-layers",
     [](PenLayerPixelTest& t) {
       PEInstance* back = t.instance(300, 200);
       PEInstance* front = t.instance(400, 220);
       front->bringPenToFront();
       style(back, 10, {255, 0, 0});
       style(front, 10, {0, 0, 255});
       stroke(back, {{100, 225}, {700, 215}});
       stroke(front, {{400, 30}, {380, 400}});
       t.shot();
       stroke(back, {{350, 30}, {370, 400}});
       front->stamp();
       t.shot();
       back->bringPenToFront();
       t.shot();
       stroke(back, {{100, 100}, {700, 300}});
       t.shot();
     }},
    {"one-cleared",
     [](PenLayerPixelTest& t) {
       PEInstance* first = t.instance(300, 200);
       PEInstance* second = t.instance(400, 220);
       first->setZ(5);
       second->setZ(6);
       style(first, 10, {255, 0, 0});
       style(second, 10, {0, 0, 255});
       stroke(first, {{100, 225}, {700, 215}});
       stroke(second, {{400, 30}, {380, 400}});
       t.shot();
       first->clearPen();
       t.shot();
       stroke(first, {{100, 300}, {700, 100}});
       t.shot();
     }},
    {"stage-moves",
     [](PenLayerPixelTest& t) {
       PEInstance* pen = t.instance(60, 60);
       style(pen, 10, {255, 0, 0});
       stroke(pen, {{40, 40}, {400, 300}, {700, 60}});
       t.shot();
       t.stage->setScale(1.3f);
       t.stage->setPosition(-100, -50);
       t.shot();
       stroke(pen, {{100, 350}, {500, 100}});
       t.shot();
       t.stage->setScale(0.6f);
       t.stage->setPosition(80, 40);
       t.shot();
       t.stage->setScale(1);
       t.stage->setPosition(0, 0);
       t.shot();
     }},
    {"drawn-anew-every-frame",
     [](PenLayerPixelTest& t) {
       PEInstance* pen = t.instance(60, 60);
       for (int i = 0; i < 6; ++i) {
         pen->clearPen();
         style(pen, 8, {255, 0, 0});
         stroke(pen, {{40.0f + i * 20, 40}, {400, 300.0f - i * 20}, {700, 60}});
         t.shot();
       }
       // Then it only adds again.
       for (int i = 0; i < 3; ++i) {
         stroke(pen, {{40, 200.0f + i * 30}, {700, 210.0f + i * 30}});
         t.shot();
       }
     }},
    {"among-the-sprites",
     [](PenLayerPixelTest& t) {
       // Two pens among the sprites, each at its own place in their order,
       // drawing across each other and across the cats.
       PEInstance* first = t.instance(300, 200);
       PEInstance* second = t.instance(420, 220);
       PEInstance* cat = t.instance(360, 210);
       first->setZ(4);
       cat->setZ(6);
       second->setZ(8);
       first->setPenZOrder(5);
       second->setPenZOrder(7);
       style(first, 12, {255, 0, 0});
       style(second, 12, {0, 0, 255}, 160);
       stroke(first, {{100, 215}, {700, 225}});
       stroke(second, {{400, 30}, {380, 400}});
       t.shot();
       stroke(first, {{100, 100}, {700, 350}});
       first->stamp();
       t.shot();
       // The first goes over the cat and the second; then behind every sprite.
       first->setPenZOrder(9);
       t.shot();
       stroke(second, {{200, 30}, {600, 400}});
       t.shot();
       first->setPenZOrder(0);
       t.shot();
       stroke(first, {{100, 300}, {700, 120}});
       t.shot();
     }},
    {"window-resized",
     [](PenLayerPixelTest& t) {
       PEInstance* pen = t.instance(60, 60);
       style(pen, 10, {255, 0, 0});
       stroke(pen, {{40, 40}, {400, 300}, {700, 60}});
       t.shot();
       auto* view = static_cast<engine::GLViewImpl*>(t.director->getOpenGLView());
       glfwSetWindowSize(view->getWindow(), 640, 345);
       view->onGLFWWindowSizeFunCallback(view->getWindow(), 640, 345);
       t.shot();
       stroke(pen, {{100, 350}, {500, 100}});
       t.shot();
       glfwSetWindowSize(view->getWindow(), PenLayerPixelTest::kWindowWidth, PenLayerPixelTest::kWindowHeight);
       view->onGLFWWindowSizeFunCallback(view->getWindow(), PenLayerPixelTest::kWindowWidth,
                                         PenLayerPixelTest::kWindowHeight);
       t.shot();
       stroke(pen, {{100, 50}, {500, 400}});
       t.shot();
     }},
};

INSTANTIATE_TEST_SUITE_P(Pens, PenLayerAgainstStraight, ::testing::ValuesIn(kStories),
                         [](const ::testing::TestParamInfo<Story>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A pen that keeps drawing: the frame's vertices stay those of the new
// strokes and of the quad that shows the layer, however long the drawing gets.
TEST_F(PenLayerPixelTest, AFrameDrawsOnlyWhatCameSinceTheLast) {
  PEInstance* pen = instance(60, 60);
  frame();
  engine::Renderer* renderer = director->getRenderer();
  uint32_t most = 0;
  // A small drawing is drawn straight; from the frame it is first kept on,
  // nothing is drawn whole again.
  int keptFrom = -1;
  uint64_t redrawsWhenKept = 0;
  for (int i = 0; i < 400; ++i) {
    style(pen, 8, {255, 0, 0});
    stroke(pen, {{40.0f + i % 700, 40}, {60.0f + i % 700, 400}, {80.0f + i % 700, 40}});
    style(pen, 1, {255, 255, 255});
    stroke(pen, {{40.0f + i % 700, 400}, {60.0f + i % 700, 40}});
    frame();
    if (keptFrom < 0 && layer()->isKept()) {
      keptFrom = i;
      redrawsWhenKept = layer()->getRedrawCount();
    } else if (keptFrom >= 0) {
      most = std::max(most, renderer->getDrawnVertices());
    }
  }
  ASSERT_GE(keptFrom, 0);
  EXPECT_LT(keptFrom, 200);
  EXPECT_EQ(layer()->getRedrawCount(), redrawsWhenKept) << "the drawing was drawn whole again";
  auto* node = static_cast<PEPenNode*>(pen->findPenNode());
  const int drawn = node->getTriangles().count + node->getLines().count;
  EXPECT_GT(drawn, 6000);
  // The stroke of a frame, its join and hairline, the sprite and the shown quad.
  EXPECT_LT(most, 120u) << "a frame drew more than its new strokes";
  // One texture of colour and one of depth, of the window's size.
  EXPECT_EQ(layer()->getTextureBytes(), static_cast<size_t>(kWidth) * kHeight * 8);
  screenshot("pen-layer-long-drawing");
  // A stopped stage clears the pens: the layer gives its texture back.
  stage->setRunning(false);
  pen->clearPen();
  frame();
  EXPECT_FALSE(layer()->isKept());
  EXPECT_EQ(layer()->getTextureBytes(), 0u);
}

// A pen among the sprites keeps its drawing in a layer of its own there: the
// frame draws only its new strokes, the same order asked again keeps what it
// holds, and the layer goes when the pen goes behind the sprites or is taken
// off the stage.
TEST_F(PenLayerPixelTest, APenAmongTheSpritesKeepsItsDrawingInALayerOfItsOwn) {
  PEInstance* pen = instance(60, 60);
  pen->setPenZOrder(5);
  engine::Node* sprites = pen->getSprite()->getParent();
  ASSERT_NE(sprites, nullptr);
  const auto ownLayers = [sprites] {
    std::vector<PEPenLayer*> found;
    for (engine::Node* child : sprites->getChildren()) {
      if (auto* own = dynamic_cast<PEPenLayer*>(child); own && own->holdsOnePen()) found.push_back(own);
    }
    return found;
  };
  ASSERT_EQ(ownLayers().size(), 1u);
  PEPenLayer* own = ownLayers().front();
  EXPECT_EQ(pen->findPenNode()->getParent(), own);
  EXPECT_EQ(own->getLocalZOrder(), 5);
  engine::Renderer* renderer = director->getRenderer();
  uint32_t most = 0;
  uint64_t redrawsWhenKept = 0;
  bool kept = false;
  for (int i = 0; i < 300; ++i) {
    style(pen, 8, {255, 0, 0});
    stroke(pen, {{40.0f + i % 700, 40}, {60.0f + i % 700, 400}, {80.0f + i % 700, 40}});
    // A program that asks for its order every frame.
    pen->setPenZOrder(5);
    frame();
    if (!kept && own->isKept()) {
      kept = true;
      redrawsWhenKept = own->getRedrawCount();
    } else if (kept) {
      most = std::max(most, renderer->getDrawnVertices());
    }
  }
  ASSERT_TRUE(kept);
  EXPECT_EQ(own->getRedrawCount(), redrawsWhenKept) << "the drawing was drawn whole again";
  EXPECT_EQ(ownLayers().size(), 1u);
  EXPECT_LT(most, 120u) << "a frame drew more than its new strokes";
  // Another place among the sprites moves the same layer.
  pen->setPenZOrder(9);
  ASSERT_EQ(ownLayers().size(), 1u);
  EXPECT_EQ(ownLayers().front(), own);
  EXPECT_EQ(own->getLocalZOrder(), 9);
  // Behind the sprites, the back layer holds the pen and its own layer is gone.
  pen->setPenZOrder(0);
  EXPECT_TRUE(ownLayers().empty());
  EXPECT_EQ(pen->findPenNode()->getParent(), layer());
  frame();
  // Among them again, then cleared on a stopped stage: nothing of it stays.
  pen->setPenZOrder(3);
  EXPECT_EQ(ownLayers().size(), 1u);
  frame();
  stage->setRunning(false);
  pen->clearPen();
  EXPECT_TRUE(ownLayers().empty());
  EXPECT_EQ(pen->findPenNode(), nullptr);
  frame();
}

// Each pen among the sprites that keeps its drawing holds a texture of the
// window's size: past the most at once, another is drawn straight, and it
// takes a texture when one of the others gives its own back.
TEST_F(PenLayerPixelTest, AtMostAFewPensAmongTheSpritesHoldATextureAtOnce) {
  PEPenLayer::setStraightVertices(0);
  std::vector<PEInstance*> pens;
  for (int i = 0; i <= PEPenLayer::kMostOwnTextures; ++i) {
    PEInstance* pen = instance(60.0f + 100.0f * static_cast<float>(i), 60);
    pen->setPenZOrder(5 + i);
    style(pen, 8, {255, static_cast<uint8_t>(40 * i), 0});
    pens.push_back(pen);
  }
  const auto own = [](PEInstance* pen) { return static_cast<PEPenLayer*>(pen->findPenNode()->getParent()); };
  for (int f = 0; f < 3; ++f) {
    for (size_t i = 0; i < pens.size(); ++i) {
      const float x = 40.0f + 100.0f * static_cast<float>(i) + 10.0f * static_cast<float>(f);
      stroke(pens[i], {{x, 40}, {x + 20, 400}});
    }
    frame();
  }
  int holding = 0;
  for (PEInstance* pen : pens) holding += own(pen)->isKept() ? 1 : 0;
  EXPECT_EQ(holding, PEPenLayer::kMostOwnTextures);
  EXPECT_FALSE(own(pens.back())->isKept()) << "the last pen found no texture left";
  EXPECT_EQ(own(pens.back())->getTextureBytes(), 0u);
  // The first goes behind the sprites: its layer and texture go, and the last takes one.
  pens.front()->setPenZOrder(0);
  stroke(pens.back(), {{700, 40}, {720, 400}});
  frame();
  stroke(pens.back(), {{730, 40}, {750, 400}});
  frame();
  EXPECT_TRUE(own(pens.back())->isKept());
}

// A program that clears its pen and draws its picture anew every frame gains
// nothing from a texture: it is drawn straight, and kept once it only adds.
TEST_F(PenLayerPixelTest, ADrawingMadeAnewEveryFrameIsDrawnStraight) {
  PEPenLayer::setStraightVertices(0);
  PEInstance* pen = instance(60, 60);
  for (int i = 0; i < 30; ++i) {
    pen->clearPen();
    style(pen, 8, {255, 0, 0});
    stroke(pen, {{40.0f + i, 40}, {400, 300.0f - i}, {700, 60}});
    frame();
  }
  EXPECT_FALSE(layer()->isKept());
  EXPECT_EQ(layer()->getRedrawCount(), 0u);
  stroke(pen, {{40, 200}, {700, 210}});
  frame();
  EXPECT_TRUE(layer()->isKept());
  EXPECT_EQ(layer()->getRedrawCount(), 1u);
}

// A capture of the scene into a render texture draws the pen straight, as it
// was always drawn.
TEST_F(PenLayerPixelTest, ACaptureDrawsThePenAsBefore) {
  PEPenLayer::setStraightVertices(0);
  PEInstance* pen = instance(300, 200);
  style(pen, 10, {255, 0, 0});
  stroke(pen, {{40, 40}, {400, 300}, {700, 60}});
  pen->stamp();
  style(pen, 1, {255, 255, 255});
  stroke(pen, {{40, 300}, {700, 300}});
  frames(2);

  // As the scenes capture themselves: before the frame draws, rendered at once.
  engine::RenderTexture* texture = engine::RenderTexture::create(kWidth, kHeight);
  ASSERT_NE(texture, nullptr);
  texture->retain();
  std::vector<unsigned char> captured;
  engine::EventDispatcher* events = director->getEventDispatcher();
  engine::EventListenerCustom* capture = nullptr;
  capture = events->addCustomEventListener("director_before_draw", [&](engine::EventCustom*) {
    events->removeEventListener(capture);
    texture->beginWithClear(0, 0, 0, 1);
    scene->visit();
    texture->end();
    director->getRenderer()->render();
    texture->newImage(
        [&captured](engine::Image* image) {
          captured.assign(image->getData(), image->getData() + image->getDataLen());
          image->release();
        },
        false);
  });
  frames(2);
  texture->release();
  ASSERT_EQ(captured.size(), framePixels.size());
  // Render textures place some edges a pixel off the screen's; the capture is
  // held against a capture of the same drawing.
  framePixels = captured;
  screenshot("pen-layer-capture");
  EXPECT_TRUE(matchesReference("capture"));
  // The kept drawing is still in use on screen after it.
  const uint64_t redraws = layer()->getRedrawCount();
  style(pen, 1, {255, 255, 0});
  stroke(pen, {{40, 200}, {700, 200}});
  frames(2);
  EXPECT_TRUE(layer()->isKept());
  EXPECT_EQ(layer()->getRedrawCount(), redraws);
}

}  // namespace
}  // namespace stagetest
