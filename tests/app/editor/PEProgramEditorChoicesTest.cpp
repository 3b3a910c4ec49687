// The choices of the definition dialog's rows: what each writes into the
// block being defined and shows on the row's button.
#include "app/editor/ValueEditorFixture.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "script/PEVariable.h"
#include "ui/PEButton.h"
#include "ui/PESelectBoxItem.h"

namespace editortest {
namespace {

// Each test gets an open editor, a variable and a loop definition loaded into the cat, and a loose
// button, so the choice handlers can be called directly without a definition dialog.
class PEProgramEditorChoicesTest : public ValueEditorTest {
 protected:
  void SetUp() override {
    ValueEditorTest::SetUp();
    open();
    cat->loadProgramsFromJson(parse(R"([
      {"attributes":{"blockType":"defineVariable","definitionId":"$score","label":"Score"}},
      {"attributes":{"blockType":"defineLoop","definitionId":"@repeatAll","group":"Flow"},
       "input":[{"type":"inLabel","value":"again"}]}])"),
                              false);
    variable = cat->findDefinition("$score");
    loop = cat->findDefinition("@repeatAll");
    // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
    // these pointers unchecked.
    ASSERT_TRUE(variable && loop && variable->getVariable());
    button = PEButton::createWithText(engine::Size(160, 40), "", 16, "?", engine::Color3B(2, 182, 135),
                                      engine::Color3B::WHITE);
    // The handlers fall back on this user data when they are passed no block, as the persistence
    // test does at its end.
    button->setUserData(variable);
    editor->addChild(button);
  }
  // Searches depth first and returns the first text that isn't empty. A label ends the descent at
  // its own node, and an empty one lets the search go on with its siblings.
  static std::string findLabel(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
    for (engine::Node* child : node->getChildren()) {
      const std::string text = findLabel(child);
      if (!text.empty()) return text;
    }
    return "";
  }

  PEBlock* variable = nullptr;
  PEBlock* loop = nullptr;
  PEButton* button = nullptr;
};

TEST_F(PEProgramEditorChoicesTest, HideLevelChoicesNameTheLevelAndSetOnlyLevelsZeroToThree) {
  // The order of the cases matters, because they share one block. "7" and "-1" are out of range,
  // so the level stays at the 2 left by the "2" case, while the button shows "Hide" for both.
  const struct {
    const char* row;
    const char* shown;
    int level;
  } cases[] = {{"1", "Teacher", 1},   {"3", "Hide", 3}, {"0", "Student", 0},
               {"2", "Developer", 2}, {"7", "Hide", 2}, {"-1", "Hide", 2}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.row);
    editor->onSelectHideLevel(button, variable, each.row);
    EXPECT_EQ(findLabel(button), each.shown);
    EXPECT_EQ(variable->getHideLevel(), each.level);
  }
}

TEST_F(PEProgramEditorChoicesTest, VariableChoicesSetPersistenceAndScopeWithItsPrefix) {
  editor->onSelectVarPersistent(button, variable, "Yes");
  EXPECT_TRUE(variable->getVariable()->isPersistent());
  EXPECT_EQ(findLabel(button), "Yes");
  editor->onSelectVarPersistent(button, variable, "No");
  EXPECT_FALSE(variable->getVariable()->isPersistent());

  editor->onSelectVarType(button, variable, "Local variable (valid within connected blocks)");
  EXPECT_EQ(findLabel(button), "Local variable");
  EXPECT_EQ(variable->getVariable()->getScope(), 1003);
  // Kept while the scope is local, to be compared with the name after the change to instance
  // scope.
  const std::string localName = variable->getName();
  editor->onSelectVarType(button, variable, "Instance variable (valid within this sprite)");
  EXPECT_EQ(findLabel(button), "Instance variable");
  EXPECT_EQ(variable->getVariable()->getScope(), 1002);
  // The block's name follows the scope's prefix.
  EXPECT_NE(variable->getName(), localName);

  // Without an object the block is the button's user data.
  editor->onSelectVarPersistent(button, nullptr, "Yes");
  // The last choice before this was "No", so true can only come from the call without a block.
  EXPECT_TRUE(variable->getVariable()->isPersistent());
}

TEST_F(PEProgramEditorChoicesTest, LoopAndGroupChoicesChangeSubtypeAndCategory) {
  // "No" comes first so that "Yes" has a subtype of 5 to turn back into 0.
  editor->onSelectLoopType(button, loop, "No");
  EXPECT_EQ(loop->getSubtype(), 5);
  EXPECT_EQ(findLabel(button), "No");
  editor->onSelectLoopType(button, loop, "Yes");
  EXPECT_EQ(loop->getSubtype(), 0);

  // The group row passes the category's name, which the handler has to map back to the category
  // number.
  const std::string pen = PEBlock::getCategoryName(PEBlock::PEN);
  editor->onSelectGroup(button, loop, pen);
  EXPECT_EQ(loop->getCategory(), PEBlock::PEN);
  EXPECT_NE(dynamic_cast<engine::Sprite*>(button->getNode()), nullptr);

  // An icon row carries its name only as its value. Its text stays empty, so the name isn't shown
  // beside the picture.
  PESelectBoxItem* row = PEProgramEditor::createIconRow("Pen", engine::Sprite::create(), 40);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->getValue(), "Pen");
  EXPECT_EQ(row->getText(), "");
  EXPECT_EQ(row->getChildrenCount(), 2u);
}

}  // namespace
}  // namespace editortest
