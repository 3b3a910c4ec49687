/*
 * Runs scenes through the director and checks which cameras visit them, in what order, and with
 * which matrices. Most tests read one shared trace: probe nodes add a line such as "node@default"
 * when drawn, and the renderer's observer adds its own calls between them, so the order of visits
 * and renders is compared as plain text. Tests about running scenes draw through runAndDraw and
 * look at the second frame's trace; others call onEnter and onExit themselves or set the visiting
 * camera by hand. That camera is global state, so a test that sets it puts it back to null.
 */
#include <algorithm>

#include "SceneGraphFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/Renderer.h"
#include "support/RecordingDevice.h"

namespace scenetest {
namespace {

using engine::Camera;
using engine::Director;
using engine::Mat4;
using engine::Node;
using engine::Scene;
using engine::Size;
using engine::Vec2;

class SceneTest : public SceneGraphTest {
 protected:
  void SetUp() override {
    SceneGraphTest::SetUp();
    // Renderer calls go into the same trace as the nodes' lines, which is what lets a test see
    // that a render came between two cameras' visits.
    director->getRenderer()->setCallObserver(
        [this](const char* call) { trace.push_back(std::string("renderer.") + call); });
  }

  // Runs the scene and draws one frame, keeping only what the frame drew.
  void runAndDraw(Scene* scene) {
    director->runWithScene(scene);
    director->mainLoop(0.016f);
    // The first frame's lines are dropped, so the trace holds exactly one frame. Counters kept in
    // the probes are not reset and cover both frames.
    trace.clear();
    director->mainLoop(0.016f);
  }

  // The frame's trace without the renderer calls that come before the scene.
  Trace sceneTrace() const {
    Trace kept;
    for (const std::string& line : trace) {
      // Lines are matched whole, so "renderer.render" is kept: a frame with one camera comes out
      // as the node's line and two renders.
      if (line != "renderer.beginFrame" && line != "renderer.clear" && line != "renderer.clearDrawStats" &&
          line != "renderer.endFrame") {
        kept.push_back(line);
      }
    }
    return kept;
  }

  // Returns the camera it was given, so that naming it can sit inside an addChild call. The name
  // is what appears after the "@" in a trace line.
  Camera* camera(const std::string& name, Camera* made) {
    made->setName(name);
    return made;
  }
};

TEST_F(SceneTest, ASceneWithItsDefaultCameraVisitsAndRendersOncePerFrame) {
  Scene* scene = Scene::create();
  scene->addChild(probe("node"));
  scene->getDefaultCamera()->setName("default");
  runAndDraw(scene);
  // The last render is the director's own, for what was queued outside the scene.
  EXPECT_EQ(sceneTrace(), (Trace{"node@default", "renderer.render", "renderer.render"}));
}

TEST_F(SceneTest, TwoCamerasRenderTheSceneTwiceInRenderOrder) {
  Scene* scene = Scene::create();
  scene->addChild(probe("node"));
  scene->getDefaultCamera()->setName("default");
  // Depth −1 draws before the default camera's 0, although it joined later.
  scene->addChild(camera("perspective", Camera::createPerspective(60.0f, 1.6f, 1.0f, 1000.0f)));
  runAndDraw(scene);
  EXPECT_EQ(sceneTrace(), (Trace{"node@perspective", "renderer.render", "node@default", "renderer.render",
                                 "renderer.render"}));
  // The visiting camera must not outlast the frame, since culling and 3D depth both depend on it.
  EXPECT_EQ(Camera::getVisitingCamera(), nullptr);
}

// Queues one callback command per draw that writes the visiting camera's name
// into the device's log when the renderer runs it.
class MarkerNode : public Node {
 public:
  // The log is borrowed and has to be alive whenever a queued command runs, not just when the node
  // is made.
  MarkerNode(std::string name, halcytest::CallLog* log) : _markerName(std::move(name)), _log(log) {}

  // The camera's name and matrix are copied at draw time, because the callback runs later, from
  // the renderer, and must compare with the camera that queued it.
  void draw(engine::Renderer* renderer, const Mat4& /*transform*/, uint32_t /*flags*/) override {
    const Camera* visiting = Camera::getVisitingCamera();
    const std::string text = _markerName + "@" + (visiting != nullptr ? visiting->getName() : "");
    const Mat4 viewProjection = visiting != nullptr ? visiting->getViewProjectionMatrix() : Mat4::IDENTITY;
    // One command object serves every draw of this node, so a second camera's draw overwrites the
    // callback of the first. Two distinct lines per frame therefore appear only if the first
    // camera's commands have run before the second camera visits.
    _command.init(_globalZOrder);
    // Run while that camera's render is under way: its view-projection is still loaded.
    _command.func = [this, text, viewProjection] {
      const Mat4& loaded = Director::getInstance()->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
      // The sixteen floats are compared exactly, since the loaded matrix should be the camera's
      // own and not one computed anew.
      const bool same = std::equal(std::begin(loaded.m), std::end(loaded.m), std::begin(viewProjection.m));
      _log->add(text.c_str(), same ? "loaded" : "other");
    };
    renderer->addCommand(&_command);
  }

 private:
  std::string _markerName;
  halcytest::CallLog* _log;
  engine::CallbackCommand _command;
};

TEST_F(SceneTest, TwoCamerasDrawTheSceneOnTheDeviceOneAfterTheOther) {
  halcytest::ScopedRecordingDevice device;
  director->getRenderer()->init();  // binds to the device installed above
  Scene* scene = Scene::create();
  auto* marker = new MarkerNode("node", &device->log);
  marker->autorelease();
  scene->addChild(marker);
  scene->getDefaultCamera()->setName("default");
  scene->addChild(camera("near", Camera::createPerspective(60.0f, 1.6f, 1.0f, 1000.0f)));
  director->runWithScene(scene);
  director->mainLoop(0.016f);
  // Drops the calls of the set-up and the first frame, so that the expected list describes a
  // single frame.
  device->log.clear();
  director->mainLoop(0.016f);

  // Each camera's commands are run by its own render, before the next camera
  // visits, while that camera's view-projection is loaded.
  const std::vector<std::string> expected = {"beginFrame",       "beginRenderPass 1 1 1 1 1", "endRenderPass",
                                             "node@near loaded", "node@default loaded",       "endFrame"};
  EXPECT_EQ(device->log.calls, expected);
}

TEST_F(SceneTest, TheRendererCullsOnlyThroughTheRunningScenesDefaultCamera) {
  Scene* scene = Scene::create();
  Camera* other = Camera::create();
  scene->addChild(other);
  engine::Renderer* renderer = director->getRenderer();
  // An 80 by 40 rectangle placed at (600, 380) is centred on (640, 400), the middle of the 1280 by
  // 800 window, while x = 5000 lies far beyond its right edge.
  Mat4 farAway;
  Mat4::createTranslation(5000.0f, 0.0f, 0.0f, &farAway);
  Mat4 inside;
  Mat4::createTranslation(600.0f, 380.0f, 0.0f, &inside);
  const Size size(80.0f, 40.0f);

  Camera::setVisitingCamera(scene->getDefaultCamera());
  EXPECT_TRUE(renderer->checkVisibility(farAway, size));  // no scene runs yet
  runAndDraw(scene);

  Camera::setVisitingCamera(scene->getDefaultCamera());
  EXPECT_FALSE(renderer->checkVisibility(farAway, size));
  EXPECT_TRUE(renderer->checkVisibility(inside, size));
  // The far rectangle that was just culled counts as visible for another camera, and below for no
  // camera at all: the check answers true where it does not apply, so nothing is dropped by the
  // wrong view.
  Camera::setVisitingCamera(other);
  EXPECT_TRUE(renderer->checkVisibility(farAway, size));
  Camera::setVisitingCamera(nullptr);
  EXPECT_TRUE(renderer->checkVisibility(farAway, size));
}

TEST_F(SceneTest, ThreeDimensionalCommandsTakeTheirDepthFromTheVisitingCamera) {
  Scene* scene = Scene::create();
  engine::CallbackCommand callback;
  engine::RenderCommand& command = callback;
  Mat4 transform;
  Mat4::createTranslation(0.0f, 0.0f, -100.0f, &transform);
  Camera::setVisitingCamera(scene->getDefaultCamera());
  // The camera has to be set before init, which takes the depth; the value is still there after
  // the camera is cleared.
  command.init(0.0f, transform, Node::FLAGS_RENDER_AS_3D);
  Camera::setVisitingCamera(nullptr);
  // 800 / 1.1547005 is about 692.82, the camera's distance from the plane z = 0. The command lies
  // 100 behind that plane, so its depth is about 792.82.
  EXPECT_NEAR(command.getDepth(), 800.0f / 1.1547005f + 100.0f, 1e-2f);
}

TEST_F(SceneTest, CamerasOfEqualDepthKeepTheOrderInWhichTheyEntered) {
  Scene* scene = Scene::create();
  scene->getDefaultCamera()->setName("default");
  Camera* second = camera("second", Camera::create());
  Camera* third = camera("third", Camera::create());
  scene->addChild(second);
  scene->addChild(third);
  // Cameras join the scene's list on entering, so the test enters the scene itself and needs no
  // director frame.
  scene->onEnter();
  std::vector<std::string> order;
  for (Camera* each : scene->getCameras()) order.push_back(each->getName());
  EXPECT_EQ(order, (std::vector<std::string>{"default", "second", "third"}));

  second->setDepth(2);  // a new depth re-sorts the list
  order.clear();
  for (Camera* each : scene->getCameras()) order.push_back(each->getName());
  // The two cameras still at depth 0 keep their order of entry, and the one at depth 2 moves
  // behind them.
  EXPECT_EQ(order, (std::vector<std::string>{"default", "third", "second"}));
  scene->onExit();
  EXPECT_TRUE(scene->getCameras().empty());
}

TEST_F(SceneTest, InvisibleCamerasAreSkipped) {
  Scene* scene = Scene::create();
  scene->addChild(probe("node"));
  scene->getDefaultCamera()->setName("default");
  Camera* hidden = camera("hidden", Camera::createPerspective(60.0f, 1.6f, 1.0f, 1000.0f));
  // Left visible, this camera would add a "node@hidden" line and a render of its own, as in the
  // test with two cameras.
  hidden->setVisible(false);
  scene->addChild(hidden);
  runAndDraw(scene);
  EXPECT_EQ(sceneTrace(), (Trace{"node@default", "renderer.render", "renderer.render"}));
}

TEST_F(SceneTest, EachCameraDrawsOnlyTheNodesOfItsMask) {
  Scene* scene = Scene::create();
  auto* shown = probe("shown");
  auto* masked = probe("masked");
  masked->setCameraMask(2);
  scene->addChild(shown);
  scene->addChild(masked);
  runAndDraw(scene);  // two frames
  // Two draws for two frames: runAndDraw clears the trace but not this count.
  EXPECT_EQ(shown->draws, 2);
  EXPECT_EQ(masked->draws, 0);
}

TEST_F(SceneTest, AMovedAndScaledSceneHasItsTransformAppliedOnce) {
  Scene* scene = Scene::create();
  auto* node = probe("node");
  node->setPosition(10.0f, 0.0f);
  scene->addChild(node);
  scene->setPosition(100.0f, 50.0f);
  scene->setScale(2.0f);
  runAndDraw(scene);
  // The scene's transform enters the product once. The x below comes to 100 + 640 - 1280 + 20 =
  // -520; a scale applied twice would multiply the node's 10 by 4 instead of 2.
  const Mat4 expected = scene->getNodeToParentTransform() * node->getNodeToParentTransform();
  expectMatrixNear(node->lastTransform, expected);
  // Scaled about its centre (640, 400), then moved.
  EXPECT_NEAR(node->lastTransform.m[12], 100.0f + 640.0f - 2.0f * 640.0f + 2.0f * 10.0f, 1e-3f);
}

TEST_F(SceneTest, RenderLoadsEachCamerasViewProjectionAndRestoresTheStack) {
  struct StackReader : ProbeNode {
    using ProbeNode::ProbeNode;
    void draw(engine::Renderer* renderer, const Mat4& transform, uint32_t flags) override {
      ProbeNode::draw(renderer, transform, flags);
      // Read during the draw, because the camera's matrix is on the stack only while that camera's
      // pass is under way.
      projection = Director::getInstance()->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
    }
    Mat4 projection;
  };
  Scene* scene = Scene::create();
  auto* node = probe<StackReader>("node");
  scene->addChild(node);
  const Mat4 before = director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION);
  runAndDraw(scene);
  expectMatrixNear(node->projection, scene->getDefaultCamera()->getViewProjectionMatrix());
  // A tolerance of zero: the stack must hold the very matrix it held before, not one close to it.
  expectMatrixNear(director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION), before, 0.0f);
}

TEST_F(SceneTest, RemoveAllChildrenKeepsTheDefaultCamera) {
  Scene* scene = Scene::create();
  Camera* defaultCamera = scene->getDefaultCamera();
  // Name and order are set to unusual values so that a default camera made anew, or added again
  // with default settings, would be noticed.
  defaultCamera->setName("eye");
  defaultCamera->setLocalZOrder(-3);
  scene->addChild(Node::create());
  scene->addChild(Camera::create());
  scene->removeAllChildren();
  ASSERT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_EQ(scene->getChildren()[0], defaultCamera);
  EXPECT_EQ(defaultCamera->getName(), "eye");
  EXPECT_EQ(defaultCamera->getLocalZOrder(), -3);
  EXPECT_EQ(defaultCamera->getParent(), scene);
}

TEST_F(SceneTest, TheDefaultCameraFollowsTheDirectorsProjection) {
  Scene* scene = Scene::create();
  Camera* defaultCamera = scene->getDefaultCamera();
  EXPECT_EQ(defaultCamera->getType(), Camera::Type::PERSPECTIVE);
  // The scene has not been run, so the new projection must reach default cameras of scenes that
  // are not on show as well.
  director->setProjection(Director::Projection::_2D);
  EXPECT_EQ(defaultCamera->getType(), Camera::Type::ORTHOGRAPHIC);
  expectMatrixNear(defaultCamera->getViewProjectionMatrix(),
                   director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION));
  director->setProjection(Director::Projection::_3D);
  EXPECT_EQ(defaultCamera->getType(), Camera::Type::PERSPECTIVE);
  // The camera sees what the director's own projection sees.
  expectMatrixNear(defaultCamera->getViewProjectionMatrix(),
                   director->getMatrix(engine::MATRIX_STACK_TYPE::PROJECTION), 1e-3f);
}

TEST_F(SceneTest, SizesAnchorAndDescription) {
  Scene* sized = Scene::createWithSize(Size(320.0f, 240.0f));
  EXPECT_EQ(sized->getContentSize(), Size(320.0f, 240.0f));
  EXPECT_EQ(sized->getAnchorPointInPoints(), Vec2(160.0f, 120.0f));
  // Because the anchor is ignored for positioning, the anchor of (160, 120) does not shift the
  // scene, and its transform can be the identity.
  EXPECT_TRUE(sized->isIgnoreAnchorPointForPosition());
  // At its defaults a scene's own transform is the identity.
  expectMatrixNear(sized->getNodeToParentTransform(), Mat4::IDENTITY, 0.0f);

  Scene* windowSized = Scene::create();
  EXPECT_EQ(windowSized->getContentSize(), Size(1280.0f, 800.0f));
  windowSized->setTag(3);
  EXPECT_EQ(windowSized->getDescription(), "<Scene | tag = 3>");
  EXPECT_EQ(windowSized->getPhysicsWorld(), nullptr);
  // With no physics world there is nothing to step; the call just has to return.
  windowSized->stepPhysicsAndNavigation(0.016f);
}

TEST_F(SceneTest, DefaultCameraOfTheRunningScene) {
  EXPECT_EQ(Camera::getDefaultCamera(), nullptr);
  Scene* scene = Scene::create();
  runAndDraw(scene);
  EXPECT_EQ(Camera::getDefaultCamera(), scene->getDefaultCamera());
}

TEST_F(SceneTest, ASceneDroppedWhileRunningLeavesNoCameraPointingAtIt) {
  Camera* extra = Camera::create();
  // The test's own reference keeps the camera alive after the scene and the pool have let go of
  // it.
  extra->retain();
  {
    Scene* scene = Scene::create();
    scene->retain();
    scene->addChild(extra);
    scene->onEnter();
    EXPECT_EQ(extra->getCameraScene(), scene);
    scene->removeChild(extra, false);  // onExit leaves the list
    EXPECT_EQ(extra->getCameraScene(), nullptr);
    // The scene has already entered, so a camera added now joins its list at once.
    scene->addChild(extra);
    EXPECT_EQ(extra->getCameraScene(), scene);
    // Gives back the reference from retain above. The one from create is still with the
    // autorelease pool, so the scene lives on until the pool is cleared.
    scene->release();
  }
  // This destroys the scene without an onExit before it, so the camera's pointer to its scene has
  // to be cleared on the way out or it would dangle.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  EXPECT_EQ(extra->getCameraScene(), nullptr);
  extra->release();
}

}  // namespace
}  // namespace scenetest
