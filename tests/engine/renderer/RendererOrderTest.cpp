/*
 * Checks the order in which the renderer runs queued commands and the state it sets around them:
 * global orders, 3D depth sorting, groups, clears, stencil, render targets, viewport and culling.
 * Callback and custom commands append their names to a shared list as they run, which records
 * execution order, while the recording device logs the backend calls. Depth and visibility tests
 * install a SceneView for their duration. Group tests run on the director's renderer, since group
 * commands get their queue ids there.
 */
#include <malloc.h>

#include <functional>

#include "RendererFixture.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CaptureScreenCallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/SceneView.h"

namespace be = engine::backend;
using halcytest::RendererFixture;

namespace {

// Commands that write their name into a shared list when drawn.
class RendererOrderTest : public RendererFixture {
 protected:
  engine::CallbackCommand* marker(const std::string& name, float globalOrder) {
    callbacks.push_back(std::make_unique<engine::CallbackCommand>());
    auto* command = callbacks.back().get();
    command->init(globalOrder);
    // The name is captured by value because the parameter is gone by the time the command runs.
    // Tests may replace func before render.
    command->func = [this, name] { order.push_back(name); };
    return command;
  }

  // A custom command whose before-callback names it and records the depth
  // state it will be drawn with.
  engine::CustomCommand* custom3D(const std::string& name, bool transparent) {
    customs.push_back(std::make_unique<engine::CustomCommand>());
    auto* command = customs.back().get();
    command->init(0.0f);
    command->set3D(true);
    command->setTransparent(transparent);
    // The depth state is read inside the callback, since it is set per command during render and
    // cannot be seen afterwards.
    command->setBeforeCallback(
        [this, name] { order.push_back(name + (renderer->getDepthWrite() ? " write" : " nowrite")); });
    return command;
  }

  // The queues hold plain pointers, so these vectors keep the commands alive until the fixture
  // goes.
  std::vector<std::unique_ptr<engine::CallbackCommand>> callbacks;
  std::vector<std::unique_ptr<engine::CustomCommand>> customs;
  std::vector<std::string> order;
};

TEST_F(RendererOrderTest, GlobalOrdersRunAscendingAndTiesKeepInsertionOrder) {
  for (const float z : {2.0f, -1.0f, 0.0f, -3.0f, 1.0f}) {
    // The cast makes the name a short integer, so 2.0f is listed as "2".
    renderer->addCommand(marker(std::to_string(static_cast<int>(z)), z));
  }
  renderer->addCommand(marker("1b", 1.0f));
  renderer->addCommand(marker("-1b", -1.0f));
  renderer->render();
  // The b markers were added after all the others but come directly behind their equals, which
  // needs a sort that keeps ties in place.
  EXPECT_EQ(order, (std::vector<std::string>{"-3", "-1", "-1b", "0", "1", "1b", "2"}));
}

// Puts a visiting camera in place so 3D commands get a depth.
class FixedDepthView : public engine::SceneView {
 public:
  bool hasVisitingCamera() const override { return true; }
  // Element 14 is the z translation, so a command's depth is simply the z it was moved to.
  float getDepthInView(const engine::Mat4& transform) const override { return transform.m[14]; }
  bool isDefaultCameraVisiting() const override { return culling; }
  // World x and y are used as screen positions unchanged, which lets the visibility test reason
  // directly in the 100 by 100 rectangle below.
  engine::Vec2 projectToScreen(const engine::Vec3& p) const override { return {p.x, p.y}; }
  engine::Rect getVisibleRect() const override { return {0, 0, 100, 100}; }
  bool culling = true;
};

TEST_F(RendererOrderTest, ThreeDCommandsDrawBetweenNegativeAndZeroOrdersWithDepth) {
  FixedDepthView view;
  // The view must be in place before the init calls below, because they compute the depth.
  engine::SceneView::setInstance(&view);
  // Added first but expected last: 2D commands of order zero wait for the 3D ones.
  renderer->addCommand(marker("2d zero", 0.0f));
  renderer->addCommand(marker("negative", -1.0f));
  engine::Mat4 near, far, middle;
  engine::Mat4::createTranslation(0, 0, -1, &near);
  engine::Mat4::createTranslation(0, 0, -9, &far);
  engine::Mat4::createTranslation(0, 0, -5, &middle);
  auto* nearGlass = custom3D("near glass", true);
  auto* farGlass = custom3D("far glass", true);
  auto* wall = custom3D("wall", false);
  // This second init supplies the transform and the 3D flag. The transparency and the callback set
  // by custom3D stay as they were.
  nearGlass->init(0.0f, near, engine::RenderCommand::FLAGS_RENDER_AS_3D);
  farGlass->init(0.0f, far, engine::RenderCommand::FLAGS_RENDER_AS_3D);
  wall->init(0.0f, middle, engine::RenderCommand::FLAGS_RENDER_AS_3D);
  // The depth sort puts the greatest depth first.
  EXPECT_FLOAT_EQ(farGlass->getDepth(), -9.0f);
  renderer->addCommand(nearGlass);
  renderer->addCommand(farGlass);
  renderer->addCommand(wall);
  renderer->render();
  // The view lives on this test's stack, so it has to be unregistered before the test returns.
  engine::SceneView::setInstance(nullptr);
  // The opaque wall comes first although its depth of -5 lies between the other two. The
  // transparent commands follow by falling depth, -1 before -9, and do not write depth.
  EXPECT_EQ(order, (std::vector<std::string>{"negative", "wall write", "near glass nowrite",
                                             "far glass nowrite", "2d zero"}));
  // The depth state used for the 3D commands must not leak out of render.
  EXPECT_FALSE(renderer->getDepthTest());
  EXPECT_FALSE(renderer->getDepthWrite());
  // The 3D draws tested depth and culled back faces.
  const auto passes = device->log.matching("setCullMode");
  EXPECT_EQ(passes, (std::vector<std::string>{"setCullMode 1", "setCullMode 1", "setCullMode 1"}));
  // The first recorded state belongs to the wall, the only one of the three that writes depth.
  EXPECT_EQ(device->log.matching("setDepthStencilState").front(), "setDepthStencilState 1 1 0");
}

// Group commands take their queue ids from the director's renderer.
class RendererGroupTest : public RendererOrderTest {
 protected:
  // With a renderer of the fixture's own, the group's id would name a queue in a different
  // renderer.
  engine::Renderer* makeRenderer() override { return engine::Director::getInstance()->getRenderer(); }
  // The base version is not called: ownRenderer stays empty here, so it would have nothing to
  // release.
  void TearDown() override {
    // The director's renderer lets go of the device's objects before the device goes.
    engine::Director::getInstance()->end();
    engine::Director::getInstance()->mainLoop();
    engine::PoolManager::destroyInstance();
  }
};

TEST_F(RendererGroupTest, GroupQueueDrawsWithDepthAndCullingOffAndRestoresOuterState) {
  engine::GroupCommand group;
  group.init(0.0f);
  ASSERT_GT(group.getRenderQueueID(), 0);
  // Depth is switched on outside so that both the change inside the group and the return to the
  // old state can be seen.
  renderer->setDepthTest(true);
  renderer->setDepthWrite(true);

  renderer->addCommand(marker("before", 0.0f));
  // The group command goes into the outer queue before pushGroup. Added after it, the command
  // would land in its own queue and nothing outside would reach it.
  renderer->addCommand(&group);
  renderer->pushGroup(group.getRenderQueueID());
  auto* inside = marker("inside", 0.0f);
  // Replaces the function that marker installed, to report the depth state at the moment the
  // command runs.
  inside->func = [this] {
    order.push_back(std::string("inside test=") + (renderer->getDepthTest() ? "on" : "off") +
                    " write=" + (renderer->getDepthWrite() ? "on" : "off"));
  };
  renderer->addCommand(inside);
  auto& sprite = mesh(newTexture());
  renderer->addCommand(sprite.init(0));
  renderer->popGroup();
  auto* after = marker("after", 0.0f);
  after->func = [this] {
    order.push_back(std::string("after test=") + (renderer->getDepthTest() ? "on" : "off") +
                    " write=" + (renderer->getDepthWrite() ? "on" : "off"));
  };
  renderer->addCommand(after);
  renderer->render();

  // The group's commands run at the place of the group command, between its neighbours in the
  // outer queue.
  EXPECT_EQ(order,
            (std::vector<std::string>{"before", "inside test=off write=off", "after test=on write=on"}));
  // The sprite inside the group is the only draw, so one entry is expected, with culling off.
  EXPECT_EQ(device->log.matching("setCullMode"), (std::vector<std::string>{"setCullMode 0"}));
  EXPECT_EQ(device->log.matching("setDepthStencilState"),
            (std::vector<std::string>{"setDepthStencilState none"}));
  EXPECT_TRUE(renderer->getDepthTest());
  EXPECT_TRUE(renderer->getDepthWrite());
}

TEST_F(RendererGroupTest, GroupIdsAreReusedAfterACommandIsDestroyed) {
  int firstId = 0;
  {
    engine::GroupCommand first;
    firstId = first.getRenderQueueID();
    engine::GroupCommand second;
    EXPECT_NE(second.getRenderQueueID(), firstId);
    // The id is taken at construction; init must not draw a new one, or the old queue would be
    // lost.
    first.init(1.0f);
    EXPECT_EQ(first.getRenderQueueID(), firstId);
  }
  // Counted after both ids are free, so an unchanged count shows that the next command took an
  // existing queue.
  const auto queues = renderer->getRenderQueueCount();
  engine::GroupCommand again;
  // Destroyed last, the first command's id is on top of the free list.
  EXPECT_EQ(again.getRenderQueueID(), firstId);
  EXPECT_EQ(renderer->getRenderQueueCount(), queues);
}

TEST_F(RendererOrderTest, CallbacksAndCustomCommandsFlushPendingTriangles) {
  auto* sheet = newTexture();
  // These triangles must be drawn before the callback runs, or the callback would act on a frame
  // that lacks them.
  renderer->addCommand(mesh(sheet).init(0));
  renderer->addCommand(marker("callback", 0.0f));
  renderer->addCommand(mesh(sheet).init(0));
  auto* lines = custom3D("lines", false);
  // Back to 2D, so the command keeps its place by insertion instead of moving ahead of the
  // triangles.
  lines->set3D(false);
  lines->setDrawType(engine::CustomCommand::DrawType::ARRAY);
  lines->setPrimitiveType(be::PrimitiveType::LINE);
  lines->setVertexDrawInfo(2, 8);
  lines->setAfterCallback([this] { order.push_back("lines done"); });
  renderer->addCommand(lines);
  renderer->render();
  // The flush between the two quads splits the draw but not the buffer: the second continues at
  // byte 12. The lines start at vertex 2 and take 8.
  EXPECT_EQ(draws(),
            (std::vector<std::string>{"drawElements 3 0 6 0", "drawElements 3 0 6 12", "drawArrays 1 2 8"}));
  EXPECT_EQ(order, (std::vector<std::string>{"callback", "lines nowrite", "lines done"}));
  // The callback issues no draw and adds nothing: three batches, and 6 + 6 + 8 = 20 vertices.
  EXPECT_EQ(renderer->getDrawnBatches(), 3u);
  EXPECT_EQ(renderer->getDrawnVertices(), 20u);
}

TEST_F(RendererOrderTest, EveryDrawFollowsTheBackendCallingOrder) {
  // Sets a reference value while the stencil test stays off, so the depth and stencil state is
  // still recorded as none.
  renderer->setStencilCompareFunction(be::CompareFunction::EQUAL, 1, 255);
  renderer->addCommand(mesh(newTexture()).init(0));
  renderer->render();
  // The whole log is compared, so any added, missing or moved call fails. Uploads come before the
  // pass begins, and the pipeline and buffers are set before the draw.
  EXPECT_EQ(
      device->log.calls,
      (std::vector<std::string>{
          "updateSubData vb0 0 96", "updateSubData ib0 0 12", "beginRenderPass 0 0 0 0 0",
          "setViewport 0 0 0 0", "setCullMode 0", "setWinding 1", "setScissorRect 0 0 0 0 0",
          "pipelineUpdate 1 1 5", "setDepthStencilState none", "setRenderPipeline", "setVertexBuffer vb0",
          "setIndexBuffer ib0", "setProgramState", "drawElements 3 0 6 0", "endRenderPass"}));
  EXPECT_EQ(device->lastCommandBuffer->getStencilReferenceValueFront(), 1u);
}

TEST_F(RendererOrderTest, ClearRunsInOrderAndStoresColourOnlyWhenRun) {
  // The low global order puts the clear ahead of ordinary commands. It is only queued here: the
  // flags can be read at once, the colour not until render.
  renderer->clear(engine::ClearFlag::COLOR | engine::ClearFlag::STENCIL, engine::Color4F(0.5f, 0.25f, 0, 1),
                  1.0f, 3, -10000.0f);
  EXPECT_EQ(renderer->getClearFlag(), engine::ClearFlag::COLOR | engine::ClearFlag::STENCIL);
  EXPECT_FLOAT_EQ(renderer->getClearColor().r, 0.0f);
  renderer->render();
  EXPECT_FLOAT_EQ(renderer->getClearColor().r, 0.5f);
  // A clear is a render pass with no draw in it.
  EXPECT_EQ(device->log.calls, (std::vector<std::string>{"beginRenderPass 1 0 1 0 1", "endRenderPass"}));
  const auto& pass = device->lastCommandBuffer->lastRenderPass;
  EXPECT_FLOAT_EQ(pass.clearStencilValue, 3.0f);
  EXPECT_FLOAT_EQ(pass.clearColorValue[1], 0.25f);
  // After the render these read zero again, although a stencil value of 3 went into the pass.
  EXPECT_EQ(renderer->getClearDepth(), 0.0f);
  EXPECT_EQ(renderer->getClearStencil(), 0u);
}

// Bytes the C allocator has handed out and not had back.
size_t heapInUse() { return mallinfo2().uordblks; }

TEST_F(RendererOrderTest, ClearsNeverRunAreFreedWithTheirQueues) {
  // No group command refers to this queue, so render never gets to the clears put into it.
  const int unvisitedQueue = renderer->createRenderQueue();
  const struct {
    const char* name;
    std::function<void(engine::Renderer*)> frame;
  } cases[] = {
      {"drawn",
       [](engine::Renderer* r) {
         r->clear(engine::ClearFlag::COLOR, engine::Color4F(1, 0, 0, 1), 1.0f, 0, 0.0f);
         r->render();
       }},
      {"in a group no command reaches",
       [unvisitedQueue](engine::Renderer* r) {
         // Between push and pop the clear goes to the unvisited queue, so render alone has to
         // dispose of it without running it.
         r->pushGroup(unvisitedQueue);
         r->clear(engine::ClearFlag::COLOR, engine::Color4F(1, 0, 0, 1), 1.0f, 0, 0.0f);
         r->popGroup();
         r->render();
       }},
      {"queues cleaned without a render",
       [](engine::Renderer* r) {
         r->clear(engine::ClearFlag::ALL, engine::Color4F(1, 0, 0, 1), 1.0f, 0, 0.0f);
         r->clean();
       }},
      {"renderer destroyed before its render",
       [](engine::Renderer*) {
         // A second renderer that is neither initialised nor rendered; its destructor has to free
         // the queued clear.
         engine::Renderer doomed;
         doomed.clear(engine::ClearFlag::ALL, engine::Color4F(1, 0, 0, 1), 1.0f, 0, 0.0f);
       }},
  };
  // A leaked command costs at least its own size per frame; what the renderer
  // keeps for reuse (queue capacity) stops growing after the first frames.
  constexpr int kFrames = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ten frames let the reusable storage reach its lasting size before the first measurement.
    for (int i = 0; i < 10; ++i) c.frame(renderer);
    device->log.clear();
    // The log's own memory would count as heap in use, so it is emptied and shrunk before both
    // measurements.
    device->log.calls.shrink_to_fit();
    const size_t before = heapInUse();
    for (int i = 0; i < kFrames; ++i) {
      c.frame(renderer);
      device->log.clear();
    }
    device->log.calls.shrink_to_fit();
    const size_t after = heapInUse();
    // The limit is a quarter of a command per frame, 500 commands' worth over 2000 frames. A leak
    // of one command per frame is four times that, which leaves room for small allocator noise.
    EXPECT_LT(after, before + kFrames * sizeof(engine::CallbackCommand) / 4)
        << after - before << " bytes kept";
  }
}

TEST_F(RendererOrderTest, CaptureCommandHandsItsFunctionToTheCommandBuffer) {
  engine::CaptureScreenCallbackCommand capture;
  capture.init(1.0f);
  bool called = false;
  capture.func = [&called](const unsigned char*, int, int) { called = true; };
  renderer->addCommand(&capture);
  renderer->render();
  EXPECT_EQ(device->log.calls, (std::vector<std::string>{"setFrameBufferOnly 0", "captureScreen"}));
  // Rendering only passes the function on; it has not been called at this point.
  ASSERT_EQ(device->lastCommandBuffer->captures.size(), 1u);
  // The test plays the part of the device that finishes the capture. Null pixels are fine because
  // the lambda ignores its arguments.
  device->lastCommandBuffer->captures.front()(nullptr, 1, 1);
  EXPECT_TRUE(called);
}

TEST_F(RendererOrderTest, RenderTargetWithoutColourTextureKeepsColourAttachmentNeeded) {
  auto* texture = newTexture();
  renderer->setRenderTarget(engine::RenderTargetFlag::ALL, texture, texture, texture);
  EXPECT_EQ(renderer->getDepthAttachment(), texture);
  // The flags name only the colour target, so the depth and stencil textures passed along are
  // ignored and the earlier depth attachment is dropped.
  renderer->setRenderTarget(engine::RenderTargetFlag::COLOR, nullptr, texture, texture);
  EXPECT_EQ(renderer->getColorAttachment(), nullptr);
  EXPECT_EQ(renderer->getDepthAttachment(), nullptr);
  renderer->addCommand(mesh(texture).init(0));
  renderer->render();
  const auto& pass = device->lastCommandBuffer->lastRenderPass;
  // A null colour texture must not be taken to mean that no colour output is wanted.
  EXPECT_TRUE(pass.needColorAttachment);
  EXPECT_EQ(pass.colorAttachmentsTexture, nullptr);
  EXPECT_FALSE(pass.depthTestEnabled);
}

TEST_F(RendererOrderTest, StencilStateReadsBackTheFrontFace) {
  renderer->setStencilCompareFunction(be::CompareFunction::EQUAL, 1, 255);
  renderer->setStencilOperation(be::StencilOperation::KEEP, be::StencilOperation::ZERO,
                                be::StencilOperation::REPLACE);
  renderer->setStencilWriteMask(0x0F);
  EXPECT_EQ(renderer->getStencilCompareFunction(), be::CompareFunction::EQUAL);
  EXPECT_EQ(renderer->getStencilReferenceValue(), 1u);
  // The setters take one value for both faces and the getters return the front one; the back face
  // is checked below through the descriptor.
  EXPECT_EQ(renderer->getStencilReadMask(), 255u);
  EXPECT_EQ(renderer->getStencilWriteMask(), 0x0Fu);
  EXPECT_EQ(renderer->getStencilPassDepthFailureOperation(), be::StencilOperation::ZERO);
  EXPECT_EQ(renderer->getStencilDepthPassOperation(), be::StencilOperation::REPLACE);
  // Without the stencil test no descriptor would be set for this draw, and there would be no back
  // face to inspect.
  renderer->setStencilTest(true);
  renderer->addCommand(mesh(newTexture()).init(0));
  renderer->render();
  ASSERT_NE(device->lastCommandBuffer->lastDepthStencil, nullptr);
  EXPECT_EQ(device->lastCommandBuffer->lastDepthStencil->backFaceStencil.readMask, 255u);
}

TEST_F(RendererOrderTest, VisibilityCullsOnlyUnderTheDefaultCamera) {
  const engine::Size size(10, 10);
  engine::Mat4 offscreen;
  engine::Mat4::createTranslation(500, 500, 0, &offscreen);
  // With no view installed there is nothing to cull against, so everything counts as visible.
  EXPECT_TRUE(renderer->checkVisibility(offscreen, size));  // No scene runs.

  FixedDepthView view;
  engine::SceneView::setInstance(&view);
  EXPECT_FALSE(renderer->checkVisibility(offscreen, size));
  EXPECT_TRUE(renderer->checkVisibility(engine::Mat4::IDENTITY, size));
  // A node just outside the edge still counts while its half size overlaps.
  engine::Mat4 edge;
  // Ten units wide at x = -10, the node reaches exactly to 0 and touches the visible rectangle. At
  // -11 it ends at -1 and is culled.
  engine::Mat4::createTranslation(-10, 0, 0, &edge);
  EXPECT_TRUE(renderer->checkVisibility(edge, size));
  engine::Mat4::createTranslation(-11, 0, 0, &edge);
  EXPECT_FALSE(renderer->checkVisibility(edge, size));
  // Under another camera the screen rectangle says nothing about what is seen, so the same far
  // node is reported visible.
  view.culling = false;
  EXPECT_TRUE(renderer->checkVisibility(offscreen, size));
  engine::SceneView::setInstance(nullptr);
}

}  // namespace

namespace {

TEST_F(RendererOrderTest, ViewportAndScissorReachEveryPass) {
  renderer->setViewPort(10, 20, 300, 200);
  renderer->setScissorTest(true);
  // The fractional x has to arrive unrounded, as 1.5 in the log.
  renderer->setScissorRect(1.5f, 2.0f, 30.0f, 40.0f);
  renderer->addCommand(mesh(newTexture()).init(0));
  renderer->render();
  EXPECT_EQ(device->log.matching("setViewport"), (std::vector<std::string>{"setViewport 10 20 300 200"}));
  EXPECT_EQ(device->log.matching("setScissorRect"),
            (std::vector<std::string>{"setScissorRect 1 1.5 2 30 40"}));
  EXPECT_TRUE(renderer->getScissorTest());
  // The rectangle is stored as x, y, width and height, so element 3 is the height.
  EXPECT_EQ(renderer->getScissorRect()[3], 40.0f);
}

}  // namespace
