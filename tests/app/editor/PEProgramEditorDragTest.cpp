// Dragging blocks on the scripts canvas of the programming scene, driven by
// synthetic touches through the window: taking blocks out of the palette,
// previews and connections, argument slots, shaking, deleting on the palette,
// tapping to run, and undo and redo of all of it.
#include <algorithm>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "editor/PEConnectionPlace.h"
#include "script/PEVariable.h"
#include "stage/PEHistoryRecord.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

class DragTest : public EditorSceneTest {
 protected:
  // Opens the project with the code view on Cat's scripts: the programs are put
  // on the canvas one under another, the palette lists Cat's blocks.
  void openScripts() {
    // The fixture's definitions are the developer's: a developer's palette lists them.
    setRole(2);
    open();
    openCodeView(cat);
    editor->getBlockPicker()->setCharacter(cat, false);
    editor->getBlockPicker()->refresh(false);
    canvas = editor->getScriptsCanvas();
    inner = canvas->innerNode;
    inner->setScale(1);
    // The content's origin near the canvas' top-left corner.
    inner->setPosition(inner->getPosition() + (engine::Vec2(360, 480) - inner->convertToWorldSpace(engine::Vec2::ZERO)));
    // The palette's last blocks scrolled into view.
    engine::Node* list = editor->getBlockPicker()->blocksArea->innerNode;
    list->setPositionY(list->getPositionY() + 320);
    float y = -20;
    float far = -20;
    for (PEBlock* program : sortedPrograms(cat)) {
      // The include library's programs lie out of the way.
      if (program->isBuiltIn()) {
        program->setPosition(engine::Vec2(3000, far));
        far -= chainHeight(program) + 20;
      } else {
        program->setPosition(engine::Vec2(40, y));
        y -= chainHeight(program) + 60;
      }
      show(program);
    }
    frame();
  }

  // The canvas keeps no sprite of the characters once the scene goes, as
  // closing the code view leaves it.
  void TearDown() override {
    if (editor != nullptr) {
      editor->clearEditing();
      for (PECharacter* who : {cat, dog}) {
        for (PEBlock* program : who->getPrograms()) program->detachSpritesRecursive();
      }
    }
    EditorSceneTest::TearDown();
  }

  static float chainHeight(PEBlock* program) {
    float height = 0;
    for (PEBlock* block = program; block != nullptr; block = block->getNext()) height += block->getHeight();
    return height;
  }

  void show(PEBlock* program) {
    program->measure();
    program->addToLayer(inner, true);
    editor->topDepth = program->layout(editor->topDepth + 1);
  }

  // The character's programs, "~onStart" first, then by their text.
  static std::vector<PEBlock*> sortedPrograms(PECharacter* who) {
    std::vector<PEBlock*> list(who->getPrograms().begin(), who->getPrograms().end());
    std::sort(list.begin(), list.end(), [](PEBlock* a, PEBlock* b) {
      return PEBlock::toText(a, true) < PEBlock::toText(b, true);
    });
    return list;
  }

  // Every program as compact text with its position, in a stable order.
  static std::vector<std::string> scripts(PECharacter* who) {
    std::vector<std::string> texts;
    for (PEBlock* program : who->getPrograms()) {
      texts.push_back(PEBlock::toText(program, true) + " @" + std::to_string(static_cast<int>(program->getX())) +
                      "," + std::to_string(static_cast<int>(program->getY())));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
  }

  PEBlock* programNamed(const std::string& name) const {
    for (PEBlock* program : cat->getPrograms()) {
      if (program->getName() == name) return program;
    }
    return nullptr;
  }

  // A point on the block (inside its top-left corner) in the scene's space.
  engine::Vec2 on(PEBlock* block, const engine::Vec2& offset = engine::Vec2(6, -6)) const {
    engine::Node* parent = block->getSprite(PEBlock::FRAME_SPRITE) != nullptr
                               ? block->getSprite(PEBlock::FRAME_SPRITE)->getParent()
                               : inner;
    return parent->convertToWorldSpace(engine::Vec2(block->getX(), block->getY()) + offset);
  }
  engine::Vec2 canvasPoint(const engine::Vec2& content) const { return inner->convertToWorldSpace(content); }

  PEBlock* paletteBlock(const std::string& name) const {
    for (PEBlock* block : editor->getBlockPicker()->getShownList()) {
      if (block->getName() == name) return block;
    }
    return nullptr;
  }

  // A finger down, moved through the points with a frame after each, kept down.
  void hold(const engine::Vec2& from, const std::vector<engine::Vec2>& path) {
    began(toWindow(from));
    frame();
    for (const engine::Vec2& p : path) {
      moved(toWindow(p));
      frame();
    }
  }
  void release(const engine::Vec2& at) {
    ended(toWindow(at));
    frame();
  }
  static std::vector<engine::Vec2> line(const engine::Vec2& from, const engine::Vec2& to, int steps) {
    std::vector<engine::Vec2> points;
    for (int i = 1; i <= steps; ++i) points.push_back(from + (to - from) * (static_cast<float>(i) / steps));
    return points;
  }
  // Drags the block by the offset through the canvas.
  void dragBy(PEBlock* block, const engine::Vec2& offset) {
    const engine::Vec2 from = on(block);
    drag(from, from + offset);
  }
  // Drags the block so that its top-left lands on the content point.
  void dragTo(PEBlock* block, const engine::Vec2& content) {
    const engine::Vec2 from = on(block);
    drag(from, canvasPoint(content + engine::Vec2(6, -6)), 10);
  }

  PEScrollingLayer* canvas = nullptr;
  engine::Node* inner = nullptr;
};

TEST_F(DragTest, PaletteBlockShowsItsPreviewUnderAProgramAndConnectsOnRelease) {
  openScripts();
  PEBlock* stop = programNamed("~onStop");
  ASSERT_NE(stop, nullptr);
  const size_t programCount = cat->getPrograms().size();
  PEBlock* last = stop->getLastInChain();
  PEBlock* drum = paletteBlock("@playDrum");
  ASSERT_NE(drum, nullptr);
  const engine::Vec2 grip = on(drum, engine::Vec2(0.7f * drum->getWidth(), -0.7f * drum->getHeight()));
  // The copy's top-left goes where the program's last block ends.
  const engine::Vec2 end = canvasPoint(engine::Vec2(last->getX(), last->getY() - last->getHeight()) +
                                       engine::Vec2(0.7f * drum->getWidth(), -0.7f * drum->getHeight()));
  hold(grip, line(grip, end, 12));
  ASSERT_NE(editor->draggedChain, nullptr);
  ASSERT_NE(editor->previewChain, nullptr);
  EXPECT_EQ(editor->hoverTarget, last);
  EXPECT_EQ(last->getNext(), editor->previewChain);
  EXPECT_NE(PEBlock::toText(stop, true).find("@playDrum"), std::string::npos);
  frame();
  screenshot("canvas-drag");
  release(end);
  EXPECT_EQ(editor->draggedChain, nullptr);
  EXPECT_EQ(editor->previewChain, nullptr);
  ASSERT_NE(last->getNext(), nullptr);
  EXPECT_EQ(last->getNext()->getName(), "@playDrum");
  EXPECT_NE(last->getNext()->getId(), 0);
  EXPECT_EQ(cat->getPrograms().size(), programCount);
  EXPECT_EQ(cat->historyIndex, 0);
}

}  // namespace
}  // namespace editortest
