// A frame that would show nothing new is neither drawn nor presented, while
// everything else of the frame goes on: the scheduler, the actions, the frame
// events and the frame count. After no noted scene change not even the scene
// is visited. Any visible change visits and draws the next frame. Whole
// director frames on a recording device.
#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "SceneFrameFixture.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/Label.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/UtilsCapture.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/backend/ContentGeneration.h"
#include "engine/renderer/backend/ProgramState.h"

namespace scenetest {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A test name from a case's words: its letters and digits.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
  }
  return name;
}

class UnchangedFrameTest : public SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    scene = runFirst("scene");
    sprite = engine::Sprite::createWithTexture(squareTexture());
    sprite->setPosition(640.0f, 400.0f);
    scene->addChild(sprite);
    director->getScheduler()->schedulePerFrame([this](float) { ++updates; }, this, 0, false);
    director->getEventDispatcher()->addCustomEventListener("director_after_draw",
                                                           [this](engine::EventCustom*) { ++afterDraws; });
    director->getOpenGLView()->setCallObserver(
        [this](const char* call) { trace.push_back(std::string("view.") + call); });
    // The first frame with the sprite is drawn; the one after it shows the same.
    frame();
  }

  // Whether the next frame draws anything, presents it, and counts it drawn;
  // `visited` tells whether its scene was visited.
  bool nextFrameDraws() {
    device->log.clear();
    trace.clear();
    const uint32_t drawn = director->getDrawnFrames();
    const uint32_t visits = director->getVisitedFrames();
    frame();
    visited = director->getVisitedFrames() != visits;
    // A drawn frame clears the screen first, even when nothing is on it.
    const bool draws = !device->log.matching("beginRenderPass").empty();
    const bool presents = std::find(trace.begin(), trace.end(), "view.swapBuffers") != trace.end();
    EXPECT_EQ(draws, presents) << "a frame is presented exactly when it is drawn";
    EXPECT_EQ(director->getDrawnFrames(), drawn + (draws ? 1u : 0u));
    EXPECT_TRUE(visited || !draws) << "a frame drawn was visited";
    return draws;
  }

  TracedScene* scene = nullptr;
  bool visited = false;
  engine::Sprite* sprite = nullptr;
  int updates = 0;
  int afterDraws = 0;
};

TEST_F(UnchangedFrameTest, AFrameThatChangesNothingIsSkippedButTheFrameStillRuns) {
  ASSERT_FALSE(nextFrameDraws());
  const uint32_t total = director->getTotalFrames();
  const int updatesBefore = updates;
  const int afterDrawsBefore = afterDraws;
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(nextFrameDraws()) << "frame " << i;
    EXPECT_FALSE(visited) << "frame " << i << ": nothing was noted, so nothing is visited";
  }
  // A program counts frames and time as before.
  EXPECT_EQ(director->getTotalFrames(), total + 5);
  EXPECT_EQ(updates, updatesBefore + 5);
  EXPECT_EQ(afterDraws, afterDrawsBefore + 5);
  EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.1f);
}

TEST_F(UnchangedFrameTest, WhatListensAfterTheDrawSeesTheCountsOfTheFramesBefore) {
  using Counts = std::array<uint32_t, 3>;
  const auto counts = [this] {
    return Counts{director->getTotalFrames(), director->getVisitedFrames(), director->getDrawnFrames()};
  };
  std::vector<Counts> heard;
  engine::EventListener* listener = director->getEventDispatcher()->addCustomEventListener(
      "director_after_draw", [&](engine::EventCustom*) { heard.push_back(counts()); });
  // Skipped, drawn, and visited without drawing: moved there and back.
  const std::vector<std::function<void()>> changes = {
      [] {}, [this] { sprite->setPositionX(sprite->getPositionX() + 1); },
      [this] {
        sprite->setPositionX(sprite->getPositionX() + 1);
        sprite->setPositionX(sprite->getPositionX() - 1);
      }};
  std::vector<Counts> before;
  for (const auto& change : changes) {
    before.push_back(counts());
    change();
    frame();
  }
  director->getEventDispatcher()->removeEventListener(listener);
  EXPECT_EQ(heard, before);
  const Counts last = counts();
  EXPECT_EQ(last[0], before[0][0] + 3);
  EXPECT_EQ(last[1], before[0][1] + 2) << "the frames moved are visited";
  EXPECT_EQ(last[2], before[0][2] + 1) << "only the frame moved for good is drawn";
}

struct VisibleChange {
  const char* name;
  std::function<void(engine::Scene*, engine::Sprite*)> make;
};

class VisibleChangeTest : public UnchangedFrameTest, public ::testing::WithParamInterface<VisibleChange> {};

TEST_P(VisibleChangeTest, DrawsTheNextFrameAndOnlyThatOne) {
  ASSERT_FALSE(nextFrameDraws());
  ASSERT_FALSE(visited);
  GetParam().make(scene, sprite);
  EXPECT_TRUE(nextFrameDraws()) << GetParam().name;
  // A visit that lays something out (a label's text) notes changes of its
  // own, which may cost one more visit; never another drawing.
  EXPECT_FALSE(nextFrameDraws()) << GetParam().name << ": nothing changed since";
  EXPECT_FALSE(nextFrameDraws()) << GetParam().name;
  EXPECT_FALSE(visited) << GetParam().name << ": visited again with nothing changed";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VisibleChangeTest,
    ::testing::Values(
        VisibleChange{"moved", [](engine::Scene*, engine::Sprite* s) { s->setPositionX(s->getPositionX() + 1); }},
        VisibleChange{"turned", [](engine::Scene*, engine::Sprite* s) { s->setRotation(10.0f); }},
        VisibleChange{"scaled", [](engine::Scene*, engine::Sprite* s) { s->setScale(2.0f); }},
        VisibleChange{"recoloured",
                      [](engine::Scene*, engine::Sprite* s) { s->setColor(engine::Color3B(255, 0, 0)); }},
        VisibleChange{"faded", [](engine::Scene*, engine::Sprite* s) { s->setOpacity(100); }},
        VisibleChange{"hidden", [](engine::Scene*, engine::Sprite* s) { s->setVisible(false); }},
        VisibleChange{"given another texture",
                      [](engine::Scene*, engine::Sprite* s) { s->setTexture(squareTexture()); }},
        VisibleChange{"cut to part of its texture",
                      [](engine::Scene*, engine::Sprite* s) { s->setTextureRect(engine::Rect(0, 0, 16, 16)); }},
        VisibleChange{"joined by another",
                      [](engine::Scene* scene, engine::Sprite*) {
                        engine::Sprite* other = engine::Sprite::createWithTexture(squareTexture());
                        other->setPosition(100.0f, 100.0f);
                        scene->addChild(other);
                      }},
        VisibleChange{"removed", [](engine::Scene*, engine::Sprite* s) { s->removeFromParent(); }},
        VisibleChange{"shown a label",
                      [](engine::Scene* scene, engine::Sprite*) {
                        scene->addChild(engine::Label::createWithTTF("Hello", kFont, 24.0f));
                      }},
        VisibleChange{"stroked with a pen",
                      [](engine::Scene* scene, engine::Sprite*) {
                        auto* pen = engine::DrawNode::create();
                        scene->addChild(pen);
                        pen->drawLine(engine::Vec2(10, 10), engine::Vec2(200, 120), engine::Color4F::RED);
                      }},
        VisibleChange{"resized with its window",
                      [](engine::Scene*, engine::Sprite*) {
                        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
                        view->setFrameSize(1024, 640);
                        view->setDesignResolutionSize(1024, 640, engine::ResolutionPolicy::SHOW_ALL);
                      }},
        VisibleChange{"put behind", [](engine::Scene*, engine::Sprite* s) { s->setGlobalZOrder(-5.0f); }},
        VisibleChange{"cleared to another colour",
                      [](engine::Scene*, engine::Sprite*) {
                        engine::Director::getInstance()->setClearColor(engine::Color4F(0.2f, 0.3f, 0.4f, 1.0f));
                      }},
        VisibleChange{"uploaded into",
                      [](engine::Scene*, engine::Sprite*) { engine::backend::noteContentChanged(); }},
        VisibleChange{"exposed by the window system",
                      [](engine::Scene*, engine::Sprite*) { engine::Director::getInstance()->requestRedraw(); }}),
    caseName<VisibleChange>);

TEST_F(UnchangedFrameTest, ARunningActionDrawsEveryFrameUntilItEnds) {
  ASSERT_FALSE(nextFrameDraws());
  sprite->runAction(engine::MoveBy::create(0.45f, engine::Vec2(50.0f, 0.0f)));
  // An action's first step only starts its clock; five frames of 0.1 s move.
  EXPECT_FALSE(nextFrameDraws()) << "the action's first step";
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(nextFrameDraws()) << "frame " << i;
  EXPECT_FALSE(nextFrameDraws()) << "the action is over";
  EXPECT_FALSE(nextFrameDraws());
  EXPECT_FALSE(visited) << "nothing moves any more";
}

// A frame in which nearly every one of many sprites moved is drawn without
// its record: the record could not have matched. The frame after it then has
// nothing to compare with and is drawn even when it shows the same; once one
// frame was recorded again, a change that shows nothing new draws nothing.
TEST_F(UnchangedFrameTest, AFrameInWhichMostMovedIsDrawnWithoutItsRecord) {
  std::vector<engine::Sprite*> crowd;
  for (int i = 0; i < 400; ++i) {
    auto* s = engine::Sprite::createWithTexture(squareTexture());
    s->setPosition(static_cast<float>(i % 40) * 30.0f, static_cast<float>(i / 40) * 60.0f);
    scene->addChild(s);
    crowd.push_back(s);
  }
  frame();
  ASSERT_FALSE(nextFrameDraws());
  // There and back in one frame: the same pixels.
  const auto jiggle = [](engine::Sprite* s) {
    s->setPositionX(s->getPositionX() + 1);
    s->setPositionX(s->getPositionX() - 1);
  };
  jiggle(crowd[7]);
  EXPECT_FALSE(nextFrameDraws()) << "a few changes are compared";
  for (int step = 0; step < 3; ++step) {
    for (engine::Sprite* s : crowd) s->setPositionY(s->getPositionY() + 1);
    EXPECT_TRUE(nextFrameDraws()) << "all moved, step " << step;
  }
  jiggle(crowd[7]);
  EXPECT_TRUE(nextFrameDraws()) << "the last drawn frame kept no record to compare with";
  jiggle(crowd[7]);
  EXPECT_FALSE(nextFrameDraws()) << "compared with the frame recorded before";
  for (engine::Sprite* s : crowd) jiggle(s);
  EXPECT_TRUE(nextFrameDraws()) << "as many changes as sprites are not compared";
  // The check visits every frame: the one after a frame drawn without its
  // record draws, and that is no change gone unnoted.
  director->setChecksUnvisitedFrames(true);
  for (engine::Sprite* s : crowd) jiggle(s);
  EXPECT_TRUE(nextFrameDraws());
  EXPECT_TRUE(nextFrameDraws()) << "nothing to compare with";
  EXPECT_FALSE(nextFrameDraws());
  EXPECT_EQ(director->getUnmarkedChanges(), 0u);
  director->setChecksUnvisitedFrames(false);
}

TEST_F(UnchangedFrameTest, AnActionOnAHiddenNodeCostsNoVisit) {
  sprite->setVisible(false);
  frame();
  ASSERT_FALSE(nextFrameDraws());
  sprite->runAction(engine::FadeTo::create(0.45f, 0));
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(nextFrameDraws()) << "frame " << i;
    EXPECT_FALSE(visited) << "frame " << i;
  }
  sprite->setVisible(true);
  EXPECT_TRUE(nextFrameDraws()) << "shown, it is drawn as it faded";
}

// What notes a scene change and what does not: a setter given its stored
// value again changes nothing, nor does a uniform or texture bound again
// with the same bytes, which nodes do in every draw, nor a change to a
// hidden node.
struct Noting {
  const char* name;
  std::function<void(engine::Sprite*)> prepare;
  std::function<void(engine::Sprite*)> make;
  bool notes;
};

class SceneChangeNotingTest : public UnchangedFrameTest, public ::testing::WithParamInterface<Noting> {};

TEST_P(SceneChangeNotingTest, NotesExactlyTheChangesThatDraw) {
  if (GetParam().prepare) GetParam().prepare(sprite);
  const uint64_t before = engine::sceneChanges();
  GetParam().make(sprite);
  EXPECT_EQ(engine::sceneChanges() != before, GetParam().notes) << GetParam().name;
}

// Writes a matrix whose first value is `first` into the sprite's MVP uniform.
void setMvp(engine::Sprite* sprite, float first) {
  engine::backend::ProgramState* state = sprite->getProgramState();
  float matrix[16] = {};
  matrix[0] = first;
  state->setUniform(state->getUniformLocation(engine::backend::Uniform::MVP_MATRIX), matrix, sizeof(matrix));
}

void hide(engine::Sprite* sprite) { sprite->setVisible(false); }
void writeMvp(engine::Sprite* sprite) { setMvp(sprite, 2.0f); }

INSTANTIATE_TEST_SUITE_P(
    Changes, SceneChangeNotingTest,
    ::testing::Values(
        Noting{"the same position", nullptr, [](engine::Sprite* s) { s->setPosition(s->getPosition()); }, false},
        Noting{"another position", nullptr, [](engine::Sprite* s) { s->setPositionY(3.0f); }, true},
        Noting{"the same colour", nullptr, [](engine::Sprite* s) { s->setColor(s->getColor()); }, false},
        Noting{"another opacity", nullptr, [](engine::Sprite* s) { s->setOpacity(7); }, true},
        Noting{"another opacity and position while hidden", hide,
               [](engine::Sprite* s) {
                 s->setOpacity(7);
                 s->setPositionX(9.0f);
               },
               false},
        Noting{"shown again", hide, [](engine::Sprite* s) { s->setVisible(true); }, true},
        Noting{"the same texture rectangle", nullptr,
               [](engine::Sprite* s) { s->setTextureRect(s->getTextureRect()); }, false},
        Noting{"another texture rectangle", nullptr,
               [](engine::Sprite* s) { s->setTextureRect(engine::Rect(0, 0, 8, 8)); }, true},
        Noting{"a uniform written with the same bytes", writeMvp, writeMvp, false},
        Noting{"a uniform written with other bytes", writeMvp, [](engine::Sprite* s) { setMvp(s, 3.0f); }, true},
        Noting{"the same texture bound again", nullptr, [](engine::Sprite* s) { s->setTexture(s->getTexture()); },
               false},
        Noting{"the same clear colour", nullptr,
               [](engine::Sprite*) {
                 engine::Director* d = engine::Director::getInstance();
                 d->setClearColor(d->getClearColor());
               },
               false}),
    caseName<Noting>);

// A drawing that changed without a note would leave a stale screen; while
// the director checks, such a frame is visited, drawn and counted.
class UnnotedCount : public engine::Node {
 public:
  static UnnotedCount* create() {
    auto* node = new UnnotedCount();
    node->init();
    node->autorelease();
    return node;
  }
  // Changes what the next draw queues without noting it.
  engine::Sprite* inner = nullptr;
  void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override {
    if (inner != nullptr) inner->visit(renderer, transform, flags);
  }
};

TEST_F(UnchangedFrameTest, TheCheckFindsAChangeThatWasNotNoted) {
  UnnotedCount* node = UnnotedCount::create();
  engine::Sprite* inner = engine::Sprite::createWithTexture(squareTexture());
  inner->retain();
  scene->addChild(node);
  frame();
  ASSERT_FALSE(nextFrameDraws());
  // Not a child: nothing notes that it now draws.
  node->inner = inner;
  EXPECT_FALSE(nextFrameDraws()) << "without the check the change goes unseen";
  director->setChecksUnvisitedFrames(true);
  EXPECT_TRUE(nextFrameDraws());
  EXPECT_EQ(director->getUnmarkedChanges(), 1u);
  EXPECT_FALSE(nextFrameDraws());
  EXPECT_EQ(director->getUnmarkedChanges(), 1u);
  director->setChecksUnvisitedFrames(false);
  node->inner = nullptr;
  inner->release();
}

TEST_F(UnchangedFrameTest, AScreenCaptureDrawsTheFrameItReads) {
  ASSERT_FALSE(nextFrameDraws());
  engine::utils::captureScreen([](bool, const std::string&) {}, "unchanged.png");
  EXPECT_TRUE(nextFrameDraws());
  EXPECT_EQ(device->log.matching("captureScreen").size(), 1u);
}

}  // namespace
}  // namespace scenetest
