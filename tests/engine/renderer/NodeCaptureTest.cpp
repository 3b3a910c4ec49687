// Node capture through the director's frame on the GPU: the node's subtree is
// rendered off screen at the start of the next frame and read back as an image.
#include "MetalFixture.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Director.h"
#include "engine/base/UtilsCapture.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Image.h"

namespace metaltest {
namespace {

struct Captured {
  bool called = false;
  int width = 0;
  int height = 0;
  bool allRed = false;
};

// The image is the callback's: it is released once read.
std::function<void(engine::Image*)> recordInto(Captured& captured) {
  return [&captured](engine::Image* image) {
    captured.called = true;
    if (image == nullptr) return;
    captured.width = image->getWidth();
    captured.height = image->getHeight();
    captured.allRed = true;
    const unsigned char* p = image->getData();
    for (int i = 0; i < captured.width * captured.height; ++i, p += 4) {
      if (p[0] != 255 || p[1] != 0 || p[2] != 0 || p[3] != 255) captured.allRed = false;
    }
    image->release();
  };
}

class NodeCaptureTest : public MetalDirectorTest {
 protected:
  void SetUp() override {
    MetalDirectorTest::SetUp();
    if (HasFatalFailure()) return;
    drawOneUnitAPixel();
  }

  void frameUntilCalled(const Captured& captured) {
    frameUntil([&captured] { return captured.called; });
  }

  // A red 100 x 60 box, owned by the test.
  engine::LayerColor* redBox() {
    auto* box = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 100, 60);
    box->retain();
    return box;
  }
};

TEST_F(NodeCaptureTest, CapturesTheWholeBoxAtFullAndHalfScale) {
  struct Case {
    float scale;
    int width;
    int height;
  };
  for (const Case& c : {Case{1.0f, 100, 60}, Case{1.0000001f, 100, 60}, Case{0.5f, 50, 30}}) {
    engine::LayerColor* box = redBox();
    box->setPosition(engine::Vec2(7, 9));
    Captured captured;
    engine::utils::captureNode(box, recordInto(captured), c.scale);
    frameUntilCalled(captured);
    ASSERT_TRUE(captured.called) << c.scale;
    EXPECT_EQ(captured.width, c.width) << c.scale;
    EXPECT_EQ(captured.height, c.height) << c.scale;
    EXPECT_TRUE(captured.allRed) << c.scale;
    EXPECT_EQ(box->getPosition(), engine::Vec2(7, 9));
    box->release();
  }
}

TEST_F(NodeCaptureTest, ASecondRequestWhileOneWaitsIsDropped) {
  engine::LayerColor* box = redBox();
  Captured first;
  Captured dropped;
  engine::utils::captureNode(box, recordInto(first), 1.0f);
  engine::utils::captureNode(box, recordInto(dropped), 1.0f);
  frameUntilCalled(first);
  EXPECT_TRUE(first.called);
  EXPECT_FALSE(dropped.called);
  // Once the first has run, the node can be captured again.
  Captured again;
  engine::utils::captureNode(box, recordInto(again), 1.0f);
  frameUntilCalled(again);
  EXPECT_TRUE(again.called);
  box->release();
}

TEST_F(NodeCaptureTest, TheNodeSurvivesItsOwnerLettingGoBeforeTheCapture) {
  engine::LayerColor* box = redBox();
  const uint32_t owned = box->getReferenceCount();
  Captured captured;
  engine::utils::captureNode(box, recordInto(captured), 1.0f);
  EXPECT_EQ(box->getReferenceCount(), owned + 1);
  box->release();
  frameUntilCalled(captured);
  ASSERT_TRUE(captured.called);
  EXPECT_EQ(captured.width, 100);
  EXPECT_TRUE(captured.allRed);
}

}  // namespace
}  // namespace metaltest
