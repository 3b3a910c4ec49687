// A block keeps every label and value on show through a value edit, its undo
// and its redo, and after a note is picked in the note dialog: the number of
// "move 10 steps" typed on the on-screen keyboard through the window's keys,
// Undo and Redo clicked, and a note chosen on the note picker, each checked
// by the texts the block shows on the canvas.

// The fixture first: it brings epoxy, which must come before GLFW's GL header.
#include "app/editor/EditorSceneFixture.h"
// GLFW after epoxy.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "engine/2d/Label.h"
#include "sound/PENotePicker.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEKeyboard.h"

namespace editortest {
namespace {

using engine::Vec2;

class ValueEditLabelsTest : public ShippedLibrarySceneTest {
 protected:
  void SetUp() override {
    ShippedLibrarySceneTest::SetUp();
    useFreshPlayer("value-labels");
    // The picker renders its notes before it plays them: here in place.
    PENotePicker::workerStarter = [](std::function<void()> work) { work(); };
    fixture.attributes = R"("showblocks":["~onStart","@forwardN","@playNote"])";
    fixture.programs[kCatId] = {
        R"({"attributes":{"type":"program","x":-440,"y":-820},"program":[{"call":"~onStart","callArgs":[]},)"
        R"({"call":"@forwardN","callArgs":["10"]},{"call":"@playNote","callArgs":["60","1"]}]})"};
    fixture.write();
    // The player's copy of the library is the shipped one, whatever bundle
    // the engine's file lookup last remembered.
    const std::string includes = AppDelegate::getInstance()->getUserDataFolder("") + "/include/";
    for (const char* name : {"default.json", "default-ja.json"}) {
      EditorProject::writeText(includes + name,
                               EditorProject::readText(std::string(HALCY_BUILD_RESOURCES_DIR) + "include/" + name));
    }
    openScene();
    tapInList(cat);
    settle();
    ASSERT_EQ(editor->getEditingState(), 1);
    frames(2);
  }

  void TearDown() override {
    PENotePicker::workerStarter = defaultStarter;
    ShippedLibrarySceneTest::TearDown();
  }
  std::function<void(std::function<void()>)> defaultStarter = PENotePicker::workerStarter;

  void press(int key) {
    view->onGLFWKeyCallback(view->getWindow(), key, 0, GLFW_PRESS, 0);
    view->onGLFWKeyCallback(view->getWindow(), key, 0, GLFW_RELEASE, 0);
    frame();
  }

  // The named step of the cat's own program. The include library's hidden
  // definitions sit among the programs too, their headers named as the calls,
  // and the set's order is that of their addresses.
  PEBlock* step(const std::string& name) const {
    for (PEBlock* program : cat->getPrograms()) {
      if (program->isBuiltIn()) continue;
      for (PEBlock* block = program; block != nullptr; block = block->getNext()) {
        if (block->getName() == name) return block;
      }
    }
    return nullptr;
  }
  static PEBlock* valueOf(PEBlock* block, int index) {
    int seen = 0;
    for (PEBlock* part = block->getArgumentLine(); part != nullptr; part = part->getNext()) {
      if (part->is(PEBlockKind::VALUE) && seen++ == index) return part;
    }
    return nullptr;
  }
  // The texts the block's line shows, in order: each part's label on show
  // in the scene, or "" for a part that shows none.
  static std::vector<std::string> shownTexts(PEBlock* block) {
    std::vector<std::string> texts;
    for (PEBlock* part = block->getArgumentLine(); part != nullptr; part = part->getNext()) {
      std::string text;
      for (engine::Node* node : {part->getSprite(PEBlock::LABEL_SPRITE), part->getValueLabel()}) {
        auto* label = dynamic_cast<engine::Label*>(node);
        if (label != nullptr && label->getScene() != nullptr && label->isVisible()) text = label->getString();
      }
      texts.push_back(text);
    }
    return texts;
  }
};

TEST_F(ValueEditLabelsTest, ValueEditsUndoRedoAndANotePickKeepEveryLabel) {
  PEBlock* move = step("@forwardN");
  ASSERT_NE(move, nullptr);
  ASSERT_EQ(shownTexts(move), (std::vector<std::string>{"move", "10", "steps"}));
  PEBlock* number = valueOf(move, 0);
  ASSERT_NE(number, nullptr);
  clickOn(number->getSprite(PEBlock::FRAME_SPRITE));
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
  press(GLFW_KEY_BACKSPACE);
  press(GLFW_KEY_BACKSPACE);
  press(GLFW_KEY_2);
  press(GLFW_KEY_5);
  press(GLFW_KEY_ENTER);
  frames(30);
  EXPECT_EQ(PEKeyboard::getCurrent(), nullptr);
  EXPECT_EQ(shownTexts(move), (std::vector<std::string>{"move", "25", "steps"}));

  ASSERT_TRUE(editor->getUndoButton()->isEnabled());
  clickOn(editor->getUndoButton());
  EXPECT_EQ(shownTexts(move), (std::vector<std::string>{"move", "10", "steps"}));
  ASSERT_TRUE(editor->getRedoButton()->isEnabled());
  clickOn(editor->getRedoButton());
  EXPECT_EQ(shownTexts(move), (std::vector<std::string>{"move", "25", "steps"}));
  screenshot("value-edit-redone");

  // The note dialog on the next block.
  PEBlock* note = step("@playNote");
  ASSERT_NE(note, nullptr);
  const std::vector<std::string> before = shownTexts(note);
  ASSERT_EQ(before.size(), 4u);
  ASSERT_EQ(before[0], "start");
  ASSERT_EQ(before[2], "for");
  clickOn(valueOf(note, 0)->getSprite(PEBlock::FRAME_SPRITE));
  PEDialogBox* box = editor->dialogBox;
  ASSERT_NE(box, nullptr);
  PENotePicker* picker = nullptr;
  PEButton* ok = nullptr;
  for (engine::Node* child : box->contentLayer->getChildren()) {
    if (auto* found = dynamic_cast<PENotePicker*>(child)) picker = found;
    if (auto* button = dynamic_cast<PEButton*>(child)) ok = button;
  }
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(ok, nullptr);
  // The key of E, low on it where no black key lies over it, then OK.
  frames(3);
  const int base = picker->getBaseNote();
  engine::ui::Scale9Sprite* key = nullptr;
  for (engine::ui::Scale9Sprite* each : picker->getKeys()) {
    const engine::Vec2 middle = each->getPosition();
    if (picker->noteAt(middle) == base + 4) key = each;
  }
  ASSERT_NE(key, nullptr);
  const engine::Rect keyBox = worldBox(key);
  clickAt(Vec2(keyBox.getMidX(), keyBox.getMinY() + keyBox.size.height * 0.2f));
  EXPECT_EQ(picker->getNote(), base + 4);
  clickOn(ok);
  frames(10);
  const std::vector<std::string> after = shownTexts(note);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], "start");
  EXPECT_FALSE(after[1].empty());
  EXPECT_NE(after[1], before[1]);
  EXPECT_EQ(after[2], "for");
  EXPECT_EQ(after[3], before[3]);
  screenshot("value-note-picked");
}

}  // namespace
}  // namespace editortest
