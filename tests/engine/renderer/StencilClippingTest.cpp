// Nested stencil clipping on the GPU: a clipping node inside another draws its
// children only where both stencil shapes are, or, inverted, where the inner
// shape is not.
#include <functional>
#include <memory>
#include <vector>

#include "MetalFixture.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/StencilStateManager.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CaptureScreenCallbackCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ProgramType.h"

namespace metaltest {
namespace {

// Records a frame as renderer commands, runs it and reads the pixels back. The renderer is handed
// the addresses of the commands, so the fixture owns them, together with the quads and managers
// they refer to, until the frame has run.
class StencilClippingTest : public MetalTest {
 protected:
  void SetUp() override {
    MetalTest::SetUp();
    renderer = engine::Director::getInstance()->getRenderer();
    renderer->init();
    renderer->setViewPort(0, 0, kWidth, kHeight);
    white = textureOf(1, 1, {kWhite});
  }
  void TearDown() override {
    managers.clear();
    engine::Director::getInstance()->end();
    engine::Director::getInstance()->mainLoop();
    engine::PoolManager::destroyInstance();
    MetalTest::TearDown();
  }

  // A quad of one colour, queued as a sprite would queue it.
  void drawRect(const engine::V3F_C4B_T2F_Quad& corners) {
    // The command is given this quad's address. The quad has its own heap allocation, so growth of
    // the vector moves the owning pointers but leaves the quad where it is.
    quads.push_back(std::make_unique<engine::V3F_C4B_T2F_Quad>(corners));
    sprites.push_back(std::make_unique<engine::QuadCommand>());
    auto* state = newState(be::ProgramType::POSITION_TEXTURE_COLOR);
    state->setTexture(state->getUniformLocation(be::Uniform::TEXTURE), 0, white);
    auto& command = *sprites.back();
    command.getPipelineDescriptor().programState = state;
    command.init(0, white, engine::BlendFunc::DISABLE, quads.back().get(), 1, engine::Mat4::IDENTITY, 0);
    renderer->addCommand(&command);
  }

  void queue(std::function<void()> fn) {
    callbacks.push_back(std::make_unique<engine::CallbackCommand>());
    callbacks.back()->init(0);
    callbacks.back()->func = std::move(fn);
    renderer->addCommand(callbacks.back().get());
  }

  // One clipping node's visit, as its owner makes it.
  void clip(const engine::V3F_C4B_T2F_Quad& stencil, bool inverted, const std::function<void()>& children) {
    // onBeforeVisit runs at once, while commands are still being recorded; the other two steps are
    // queued and run in render(), in sequence with the draws around them. A clip() nested in
    // children() therefore records its whole sequence between this level's onAfterDrawStencil and
    // onAfterVisit. The queued lambdas hold a raw pointer, so the manager must outlive the frame.
    managers.push_back(std::make_unique<engine::StencilStateManager>());
    engine::StencilStateManager* manager = managers.back().get();
    manager->setInverted(inverted);
    manager->onBeforeVisit(0);
    drawRect(stencil);
    queue([manager] { manager->onAfterDrawStencil(); });
    children();
    queue([manager] { manager->onAfterVisit(); });
  }

  Image renderFrame() {
    Image image;
    // Order 1000 puts the capture behind the draws, which are queued with order 0. The callback
    // fills a local by reference, so it has to be delivered before this method returns.
    capture.init(1000);
    capture.func = [&](const unsigned char* bytes, int width, int height) {
      image = imageOf(bytes, static_cast<size_t>(width), static_cast<size_t>(height));
    };
    renderer->addCommand(&capture);
    renderer->render();
    renderer->endFrame();
    return image;
  }

  engine::Renderer* renderer = nullptr;
  be::TextureMTL* white = nullptr;
  std::vector<std::unique_ptr<engine::StencilStateManager>> managers;
  std::vector<std::unique_ptr<engine::V3F_C4B_T2F_Quad>> quads;
  std::vector<std::unique_ptr<engine::QuadCommand>> sprites;
  std::vector<std::unique_ptr<engine::CallbackCommand>> callbacks;
  engine::CaptureScreenCallbackCommand capture;
};

TEST_F(StencilClippingTest, NestedClippingShowsChildrenWhereEveryEnclosingShapeIs) {
  for (const bool inverted : {false, true}) {
    SCOPED_TRACE(inverted ? "inner level inverted" : "inner level plain");
    renderer->beginFrame();
    // Order -100 puts the clear ahead of the draws. Clearing the stencil as well keeps the second
    // pass of the loop from starting on the first pass's stencil values.
    renderer->clear(engine::ClearFlag::COLOR | engine::ClearFlag::STENCIL, {0, 0, 0, 1}, 1.0f, 0, -100);
    // Outer shape: the left six columns. Inner shape: the right six columns
    // of the top three rows.
    clip(quad(0, 0, 6, 6), false, [&] {
      drawRect(quad(0, 0, 8, 6, kGreen));
      clip(quad(2, 3, 8, 6), inverted, [&] { drawRect(quad(0, 0, 8, 6, kRed)); });
    });
    // Drawn after both levels have ended: no clipping is left over.
    drawRect(quad(7, 0, 8, 1, kBlue));
    const Image image = renderFrame();
    ASSERT_EQ(image.width, kWidth);

    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Image rows count down from the top while quad coordinates go up: the inner quad's y
        // range 3 to 6 is rows 0 to 2, and the blue quad's 0 to 1 is the last row.
        const bool inOuter = x < 6;
        const bool inInner = x >= 2 && y < 3;
        Rgba expected = kBlack;
        if (x == 7 && y == kHeight - 1) {
          expected = kBlue;
        } else if (inOuter) {
          // Pixel (3, 1) is in both shapes: red when plain, green when inverted. Pixel (0, 0) is
          // in the outer shape only, and swaps the other way. Pixel (6, 0) is in the inner shape
          // only and stays black in both passes.
          expected = inInner != inverted ? kRed : kGreen;
        }
        EXPECT_EQ(image.at(x, y), expected) << "pixel " << x << ", " << y;
      }
    }
    EXPECT_EQ(engine::StencilStateManager::getLayer(), -1);
    EXPECT_FALSE(renderer->getStencilTest());
  }
}

}  // namespace
}  // namespace metaltest
