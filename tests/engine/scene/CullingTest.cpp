// Nodes that leave the visible part of the scene are not drawn, and they are
// drawn again once they come back, whether they moved themselves or were
// carried by a parent. Whole director frames on a recording device, so the
// default camera is the one visiting.
#include <functional>
#include <string>

#include "SceneFrameFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"

namespace scenetest {
namespace {

// A face every machine of ours has; the label only needs some glyphs.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A 32-point square sprite over a texture of the recording device.
engine::Node* squareSprite() { return engine::Sprite::createWithTexture(squareTexture()); }

struct CulledKind {
  const char* name;
  std::function<engine::Node*()> make;
};

class CullingTest : public SceneFrameTest, public ::testing::WithParamInterface<CulledKind> {
 protected:
  // The draw calls of one whole frame.
  size_t drawsInFrame() {
    device->log.clear();
    frame();
    return device->log.matching("draw").size();
  }
};

TEST_P(CullingTest, ANodeOutsideTheViewIsSkippedUntilItComesBack) {
  TracedScene* scene = runFirst("scene");
  auto* carrier = engine::Node::create();
  scene->addChild(carrier);
  engine::Node* node = GetParam().make();
  ASSERT_NE(node, nullptr);
  carrier->addChild(node);
  node->setPosition(640.0f, 400.0f);

  const size_t inView = drawsInFrame();
  ASSERT_GT(inView, 0u);

  // Moved by itself, well past the right edge.
  node->setPosition(3000.0f, 400.0f);
  EXPECT_EQ(drawsInFrame(), 0u);
  node->setPosition(640.0f, 400.0f);
  EXPECT_EQ(drawsInFrame(), inView);

  // Carried out and back by its parent: its own transform never changes.
  carrier->setPosition(0.0f, -3000.0f);
  EXPECT_EQ(drawsInFrame(), 0u);
  EXPECT_EQ(drawsInFrame(), 0u);
  carrier->setPosition(0.0f, 0.0f);
  EXPECT_EQ(drawsInFrame(), inView);

  // Its centre outside but an edge still showing: it is drawn.
  node->setPosition(-node->getContentSize().width * 0.4f, 400.0f);
  EXPECT_EQ(drawsInFrame(), inView);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CullingTest,
    ::testing::Values(CulledKind{"sprite", squareSprite},
                      CulledKind{"label",
                                 [] {
                                   return static_cast<engine::Node*>(
                                       engine::Label::createWithTTF("Culled", kFont, 24.0f));
                                 }}),
    [](const ::testing::TestParamInfo<CulledKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenetest
