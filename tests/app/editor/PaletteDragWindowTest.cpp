// Blocks dragged out of the palette onto the scripts canvas in a real 1280 ×
// 800 window, through the window's own mouse entry points: the point of the
// block the pointer pressed stays under the pointer while the copy is dragged
// and after it is dropped, whatever scale the canvas draws at (the mouse
// wheel zooms it first), and a copy dropped under a hat joins its script.

// The fixture first: it brings epoxy, which must come before GLFW's GL header.
#include "app/editor/EditorSceneFixture.h"
// GLFW after epoxy.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

using engine::Vec2;

struct Zoom {
  const char* what;
  // Wheel steps over the canvas before the drag (each changes the scale by
  // 0.25; a step towards the user zooms in).
  int wheelSteps;
};

void PrintTo(const Zoom& zoom, std::ostream* out) { *out << zoom.what; }

class PaletteDragWindowTest : public ShippedLibrarySceneTest, public ::testing::WithParamInterface<Zoom> {
 protected:
  void SetUp() override {
    ShippedLibrarySceneTest::SetUp();
    useFreshPlayer("palette-drag");
    // A few blocks, all in sight in the palette.
    fixture.attributes = R"("showblocks":["~onStart","@forwardN","turnLeftN","@say"])";
    // One hat where the canvas's first view shows it.
    fixture.programs[kCatId] = {
        R"({"attributes":{"type":"program","x":-440,"y":-820},"program":[{"call":"~onStart","callArgs":[]}]})"};
    open();
    tapInList(cat);
    settle();
    ASSERT_EQ(editor->getEditingState(), 1);
    frames(2);
    GLFWwindow* window = view->getWindow();
    // The wheel keeps the point under the pointer: the hat stays in sight.
    const engine::Rect hatBox = worldBox(hat()->getSprite(PEBlock::FRAME_SPRITE));
    mouseTo(Vec2(hatBox.getMinX(), hatBox.getMinY()));
    for (int i = 0; i < std::abs(GetParam().wheelSteps); ++i) {
      view->onGLFWMouseScrollCallback(window, 0, GetParam().wheelSteps > 0 ? 1 : -1);
      frame();
    }
    frames(2);
  }

  PEBlock* paletteBlock(const std::string& name) const {
    for (PEBlock* block : editor->getBlockPicker()->getShownList()) {
      if (block->getName() == name) return block;
    }
    return nullptr;
  }
  // The point of the block (from its top left, in the block's own units)
  // under a point of the window.
  static Vec2 pointOfBlock(PEBlock* block, const Vec2& world) {
    engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
    return frame->getParent()->convertToNodeSpace(world) - Vec2(block->getX(), block->getY());
  }
  PEBlock* hat() const {
    for (PEBlock* program : cat->getPrograms()) {
      if (program->getName() == "~onStart") return program;
    }
    return nullptr;
  }
  // Where a child presses a palette block: 9 points from its left edge,
  // halfway down its first row.
  static Vec2 pressPoint(PEBlock* block) {
    const engine::Rect box = worldBox(block->getSprite(PEBlock::FRAME_SPRITE));
    return Vec2(box.getMinX() + 9, box.getMaxY() - 14);
  }
  // Presses at `from` and drags in frames of small moves to `to`; `during`
  // runs at the move halfway there.
  void drag(const Vec2& from, const Vec2& to, const std::function<void(const Vec2&)>& during) {
    mouseTo(from);
    leftButton(GLFW_PRESS);
    frame();
    constexpr int kSteps = 24;
    for (int i = 1; i <= kSteps; ++i) {
      const Vec2 at = from + (to - from) * (static_cast<float>(i) / kSteps);
      mouseTo(at);
      frame();
      if (i == kSteps / 2) during(at);
    }
    leftButton(GLFW_RELEASE);
    frames(2);
  }
};

TEST_P(PaletteDragWindowTest, ThePressedPointStaysUnderThePointerThroughDragAndDrop) {
  const std::set<PEBlock*> before(cat->getPrograms().begin(), cat->getPrograms().end());
  PEBlock* block = paletteBlock("@forwardN");
  ASSERT_NE(block, nullptr);
  const engine::Rect canvas = worldBox(editor->getScriptsCanvas());
  const Vec2 to = canvas.origin + Vec2(canvas.size.width * 0.7f, canvas.size.height * 0.3f);
  const Vec2 from = pressPoint(block);
  const Vec2 pressed = pointOfBlock(block, from);
  drag(from, to, [&](const Vec2& at) {
    ASSERT_NE(editor->draggedChain, nullptr);
    const Vec2 held = pointOfBlock(editor->draggedChain, at);
    EXPECT_NEAR(held.x, pressed.x, 1.0f);
    EXPECT_NEAR(held.y, pressed.y, 1.0f);
    screenshot(std::string("palette-drag-") + GetParam().what);
  });
  ASSERT_EQ(cat->getPrograms().size(), before.size() + 1);
  PEBlock* dropped = nullptr;
  for (PEBlock* program : cat->getPrograms()) {
    if (before.count(program) == 0) dropped = program;
  }
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->getName(), "@forwardN");
  ASSERT_NE(dropped->getSprite(PEBlock::FRAME_SPRITE), nullptr);
  const Vec2 held = pointOfBlock(dropped, to);
  EXPECT_NEAR(held.x, pressed.x, 1.0f);
  EXPECT_NEAR(held.y, pressed.y, 1.0f);
  screenshot(std::string("palette-drop-") + GetParam().what);
}

TEST_P(PaletteDragWindowTest, ACopyDroppedUnderTheHatJoinsItsScript) {
  PEBlock* block = paletteBlock("@forwardN");
  ASSERT_NE(block, nullptr);
  ASSERT_NE(hat(), nullptr);
  ASSERT_EQ(hat()->getNext(), nullptr);
  // Dropped with the copy's top left a little below the hat's bottom left.
  const Vec2 from = pressPoint(block);
  const Vec2 pressed = pointOfBlock(block, from);
  PEBlock* top = hat();
  engine::Node* inner = top->getSprite(PEBlock::FRAME_SPRITE)->getParent();
  const Vec2 to = inner->convertToWorldSpace(Vec2(top->getX() + 2, top->getY() - top->getHeight() - 2) + pressed);
  drag(from, to, [](const Vec2&) {});
  ASSERT_NE(hat()->getNext(), nullptr);
  EXPECT_EQ(hat()->getNext()->getName(), "@forwardN");
}

INSTANTIATE_TEST_SUITE_P(Zooms, PaletteDragWindowTest,
                         ::testing::Values(Zoom{"FirstView", 0}, Zoom{"ZoomedIn", -2}, Zoom{"ZoomedOut", 2}),
                         [](const ::testing::TestParamInfo<Zoom>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace editortest
