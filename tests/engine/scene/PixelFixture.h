// Scene-graph nodes drawn for real: the director's renderer on the Metal
// backend over the GPU layer, drawing a frame into a 64 × 64 target texture
// that is then read back, so a node's pixels can be checked exactly.
#pragma once

#include "engine/2d/Node.h"
#include "engine/renderer/MetalFixture.h"
#include "engine/renderer/Renderer.h"

namespace scenetest {

namespace be = engine::backend;

class PixelTest : public metaltest::MetalDirectorTest {
 protected:
  static constexpr int kSide = 64;

  PixelTest() : MetalDirectorTest(kSide, kSide) {}

  void SetUp() override {
    MetalDirectorTest::SetUp();
    if (HasFatalFailure()) return;
    drawOneUnitAPixel();
    renderer = director->getRenderer();
    target = newTexture(kSide, kSide, be::PixelFormat::RGBA8888, be::TextureUsage::RENDER_TARGET);
  }

  // One frame of the tree over a cleared target; its pixels, top row first.
  metaltest::Image drawFrame(engine::Node* root, metaltest::Rgba background = metaltest::kBlack) {
    renderer->beginFrame();
    renderer->setRenderTarget(engine::RenderTargetFlag::COLOR, target, nullptr, nullptr);
    renderer->setViewPort(0, 0, kSide, kSide);
    renderer->clear(
        engine::ClearFlag::COLOR,
        {background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, background.a / 255.0f}, 1.0f, 0,
        -1000.0f);
    root->visit(renderer, engine::Mat4::IDENTITY, 0);
    renderer->render();
    renderer->endFrame();
    return readBack(target);
  }

  engine::Renderer* renderer = nullptr;
  be::TextureMTL* target = nullptr;
};

}  // namespace scenetest
