// The definition dialog in the programming scene, driven by touches on its
// "+" menu, its header parts, OK and close: a new block gets its DEFINE program
// with unique parameter names, an edit keeps the program's body and place, a
// new variable reaches every instance, closing drops a new definition, and a
// second dialog is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "engine/2d/Label.h"
#include "script/PEVariable.h"
#include "stage/PEInstance.h"
#include "ui/PEDialogBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PEMenu.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"

namespace editortest {
namespace {

using engine::Vec2;

// The dialog and getKind use plain integers for block kinds, so the enum values are cast once
// here.
constexpr int ACTION = static_cast<int>(PEBlockKind::ACTION);
constexpr int VARIABLE = static_cast<int>(PEBlockKind::VARIABLE);

// Depth first, starting with the node itself. The first match wins, and null means that no node
// below has the tag.
engine::Node* findByTag(engine::Node* node, int tag) {
  if (node->getTag() == tag) return node;
  for (engine::Node* child : node->getChildren()) {
    if (engine::Node* found = findByTag(child, tag)) return found;
  }
  return nullptr;
}

// A node's position is given in its parent's space, so the parent does the conversion and the node
// must have one. The result is the centre only for nodes anchored at their middle.
Vec2 worldCentre(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// The kinds of the parts of a line, and the names of its variables.
std::vector<int> kindsOf(PEBlock* line) {
  std::vector<int> kinds;
  for (PEBlock* part = line; part != nullptr; part = part->getNext()) kinds.push_back(part->getKind());
  return kinds;
}
std::vector<std::string> variableNamesOf(PEBlock* line) {
  std::vector<std::string> names;
  // Parts without a variable, such as labels, are skipped, so the result can be shorter than the
  // line.
  for (PEBlock* part = line; part != nullptr; part = part->getNext()) {
    if (part->getVariable() != nullptr) names.push_back(part->getVariable()->getName());
  }
  return names;
}

// Drives the dialog mostly by touches, as a user would. The helpers look up each part by its tag
// in the dialog's content layer, so a dialog has to be open when they are called.
class DefinitionDialogTest : public EditorSceneTest {
 protected:
  void openCat(int role) {
    // 0 is the student, 1 the teacher and 2 the developer. The role decides which entries and rows
    // a dialog offers when it opens.
    setRole(role);
    open();
    openCodeView(cat);
  }
  // Read from the editor on each call, as it becomes null once the dialog closes. Tests therefore
  // check it before going on.
  PEDialogBox* dialog() const { return editor->blockDialog; }
  // Taps the "+" entry of that tag in the open dialog.
  void tapEntry(int tag) {
    engine::Node* item = findByTag(dialog()->contentLayer, tag);
    // A fatal assertion in a helper leaves only the helper. The test itself carries on and is
    // marked as failed.
    ASSERT_NE(item, nullptr) << tag;
    tap(worldCentre(item));
  }
  void tapOk() {
    auto* ok = dynamic_cast<PEButton*>(findByTag(dialog()->contentLayer, PEProgramEditor::kBlockDialogOkTag));
    ASSERT_NE(ok, nullptr);
    tap(ok);
  }
  // Row buttons stand at their left edge: the tap goes a little inside.
  void tapRow(int tag) {
    engine::Node* button = findByTag(dialog()->contentLayer, tag);
    ASSERT_NE(button, nullptr);
    tap(button->getParent()->convertToWorldSpace(button->getPosition() + Vec2(8, 0)));
  }
  // Taps the middle of a block shown in the dialog.
  void tapBlock(PEBlock* block) {
    // A block's x is its left edge and its y its top edge, with the block extending downwards. A
    // block at (20, 100) of size 60 by 30 is tapped at (50, 85).
    tap(dialog()->contentLayer->convertToWorldSpace(
        Vec2(block->getX() + block->getWidth() / 2, block->getY() - block->getHeight() / 2)));
  }
  // Opens a new block definition, gives it a label and inputs, and presses OK.
  PEBlock* defineBlock(const std::vector<int>& entries) {
    editor->beginBlockDialogCreate(ACTION);
    frame();
    // Has to be fetched before OK, because the editor forgets the definition when the dialog
    // closes.
    PEBlock* definition = editor->getBlockDialogDefinition();
    // Null tells the caller that no dialog opened, so callers check the result before using it.
    if (definition == nullptr) return nullptr;
    for (int tag : entries) tapEntry(tag);
    tapOk();
    frame();
    return definition;
  }
  // Finding a function by key gives one program even if there were several. Counting them reveals
  // a duplicate left behind by an edit.
  int programsNamed(const std::string& key) const {
    int count = 0;
    for (PEBlock* program : cat->getPrograms()) count += program->getName() == key ? 1 : 0;
    return count;
  }
};

TEST_F(DefinitionDialogTest, NewBlockWithALabelAndThreeInputsBecomesADefineProgram) {
  openCat(0);
  editor->beginBlockDialogCreate(ACTION);
  frame();
  ASSERT_NE(dialog(), nullptr);
  PEBlock* definition = editor->getBlockDialogDefinition();
  ASSERT_NE(definition, nullptr);
  // The key is generated when the dialog opens and stays the same through OK, so it can be used
  // for the lookups afterwards.
  const std::string key = definition->getName();
  EXPECT_EQ(key.rfind("def", 0), 0u);
  EXPECT_EQ(dialog()->titleLabel->getString(), "Create block");
  EXPECT_EQ(dialog()->frameLayer->getContentSize(), engine::Size(550, 280));
  // A student is offered the first five entries only.
  EXPECT_NE(findByTag(dialog()->contentLayer, 1114), nullptr);
  EXPECT_EQ(findByTag(dialog()->contentLayer, 1115), nullptr);
  EXPECT_EQ(findByTag(dialog()->contentLayer, PEProgramEditor::kGroupRowTag), nullptr);

  // Empties the list of sound requests, so that the four counted below come from the four taps,
  // one each.
  PEAudio::takeRequests();
  // The tags add a label, two number inputs and a text input, in this order. The number entry is
  // used twice to force a name clash.
  for (int tag : {1110, 1112, 1112, 1111}) tapEntry(tag);
  EXPECT_EQ(PEAudio::takeRequests().size(), 4u);
  const int LABEL = static_cast<int>(PEBlockKind::LABEL);
  const int VALUE = static_cast<int>(PEBlockKind::VALUE);
  EXPECT_EQ(kindsOf(definition->getArgumentLine()), (std::vector<int>{LABEL, VALUE, VALUE, VALUE}));
  // Every part is shown in the dialog with its delete button.
  for (PEBlock* part = definition->getArgumentLine(); part != nullptr; part = part->getNext()) {
    EXPECT_EQ(part->getSpriteParent(), dialog()->contentLayer);
    EXPECT_TRUE(part->isDeleteMode());
  }
  frames(2);
  screenshot("definition-dialog");

  // A touch on an input opens the keyboard on its value label.
  PEBlock* number = definition->getArgumentLine()->getNext();
  tapBlock(number);
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
  EXPECT_EQ(PEKeyboard::getCurrent()->getDelegate(), editor);
  // The keyboard is put away before OK is tapped, so the tap meets the dialog alone.
  PEKeyboard::dismissCurrent(0);
  frames(2);

  tapOk();
  frame();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(editor->getBlockDialogDefinition(), nullptr);
  // The definition built in the dialog is itself registered, not a copy of it.
  EXPECT_EQ(cat->findDefinition(key), definition);
  PEBlock* program = cat->findFunction(key);
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->is(PEBlockKind::DEFINE));
  EXPECT_EQ(cat->getPrograms().count(program), 1u);
  // Where the definition has a VALUE part for an input, its program has a VARIABLE part, through
  // which the body can read that input.
  EXPECT_EQ(kindsOf(program->getArgumentLine()), (std::vector<int>{LABEL, VARIABLE, VARIABLE, VARIABLE}));
  // The second "Number" becomes "Number(2)". Names must be unique, as two parameters of the same
  // name couldn't be told apart in the body.
  EXPECT_EQ(variableNamesOf(program->getArgumentLine()), (std::vector<std::string>{"Number", "Number(2)", "Text"}));
  EXPECT_EQ(variableNamesOf(definition->getArgumentLine()), (std::vector<std::string>{"Number", "Number(2)", "Text"}));
  // Walks both lines in step. Each input and its reporter must share one variable object, not
  // merely the same name, so that a later rename reaches both. The assertion inside stops the walk
  // if the program's line is shorter.
  for (PEBlock *input = definition->getArgumentLine(), *reporter = program->getArgumentLine(); input != nullptr;
       input = input->getNext(), reporter = reporter->getNext()) {
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(reporter->getVariable(), input->getVariable());
  }
  for (PEBlock* part = definition->getArgumentLine(); part != nullptr; part = part->getNext()) {
    EXPECT_FALSE(part->isDeleteMode());
  }
  EXPECT_NE(program->getId(), 0);
  // The project file keeps the definition with its parameters.
  const std::string text = editor->serializeProject();
  EXPECT_NE(text.find("\"definitionId\":\"" + key + "\""), std::string::npos);
  // In the project file a parameter's name carries the prefix "$_".
  EXPECT_NE(text.find("$_Number(2)"), std::string::npos);
}

TEST_F(DefinitionDialogTest, EditingADefinitionKeepsTheBodyAndPlaceOfItsProgram) {
  openCat(1);
  PEBlock* definition = defineBlock({1112});
  ASSERT_NE(definition, nullptr);
  const std::string key = definition->getName();
  PEBlock* before = cat->findFunction(key);
  ASSERT_NE(before, nullptr);
  // Any block will do as a body. Its pointer is compared later to show that the body was moved
  // over, not copied.
  PEBlock* body = PEBlock::create(PEBlockKind::ACTION, PEBlock::FLOW);
  body->setName("@setBreakPoint");
  before->insertNext(body);
  // An unmistakable place, so that the rebuilt program can be seen to stand exactly where the old
  // one stood.
  before->setPosition(Vec2(120, -80));

  editor->beginBlockDialogUpdate(definition);
  frame();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->titleLabel->getString(), "Edit block");
  // A teacher's dialog is 410 high, against 280 for a student, to make room for the extra rows.
  EXPECT_EQ(dialog()->frameLayer->getContentSize(), engine::Size(550, 410));
  tapEntry(1111);
  tapOk();
  frame();

  PEBlock* after = cat->findFunction(key);
  ASSERT_NE(after, nullptr);
  // OK builds a new DEFINE program from the edited definition instead of changing the old one.
  // Body and position therefore have to be carried over, and the old program has to go, which the
  // count of one confirms.
  EXPECT_NE(after, before);
  EXPECT_EQ(programsNamed(key), 1);
  EXPECT_EQ(after->getNext(), body);
  EXPECT_EQ(Vec2(after->getX(), after->getY()), Vec2(120, -80));
  EXPECT_EQ(variableNamesOf(after->getArgumentLine()), (std::vector<std::string>{"Number", "Text"}));
  // Unlike the program, the definition keeps its identity when it is edited.
  EXPECT_EQ(cat->findDefinition(key), definition);
}

TEST_F(DefinitionDialogTest, NewVariableReachesEveryInstanceOfTheCharacter) {
  openCat(0);
  // The second instance is created before the dialog opens, so OK has to add the variable to
  // instances that already exist.
  PEInstance* second = cat->createInstance(editor->stage);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(cat->getInstances().size(), 2u);
  editor->beginBlockDialogCreate(VARIABLE);
  frame();
  ASSERT_NE(dialog(), nullptr);
  PEBlock* definition = editor->getBlockDialogDefinition();
  EXPECT_EQ(dialog()->titleLabel->getString(), "Create variable");
  EXPECT_EQ(dialog()->frameLayer->getContentSize(), engine::Size(450, 200));
  ASSERT_NE(definition->getVariable(), nullptr);
  EXPECT_EQ(definition->getVariable()->getScope(), static_cast<int>(PEVariableScope::INSTANCE));
  EXPECT_EQ(definition->getVariable()->getLabel(), "Variable");
  EXPECT_TRUE(definition->getVariable()->isPersistent());
  const std::string key = definition->getName();
  // Instances store their variables under the name without the scope prefix, while the
  // definition's key includes it.
  const std::string name = PEVariable::stripPrefix(key);
  tapOk();
  frame();

  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(cat->findDefinition(key), definition);
  for (PEInstance* instance : cat->getInstances()) EXPECT_EQ(instance->getVariables().count(name), 1u);
  // Instance scope ends at the character: the dog's instance must not receive the cat's variable.
  EXPECT_EQ(dogInstance()->getVariables().count(name), 0u);
  // Unlike a new block, a new variable adds no program.
  EXPECT_EQ(programsNamed(key), 0);
}

TEST_F(DefinitionDialogTest, ClosingWithoutOkDropsANewDefinitionAndKeepsAnExistingOne) {
  openCat(0);
  editor->beginBlockDialogCreate(ACTION);
  frame();
  ASSERT_NE(dialog(), nullptr);
  PEBlock* dropped = editor->getBlockDialogDefinition();
  // Copied now, because the definition is dropped on closing and its pointer must not be used
  // after that.
  const std::string droppedKey = dropped->getName();
  // Gives the definition a part, so the test covers dropping one that has already been worked on.
  tapEntry(1110);
  ASSERT_NE(dialog()->closeButton, nullptr);
  tap(dialog()->closeButton);
  frame();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(cat->findDefinition(droppedKey), nullptr);
  EXPECT_EQ(programsNamed(droppedKey), 0);

  PEBlock* kept = defineBlock({1112});
  ASSERT_NE(kept, nullptr);
  const std::string key = kept->getName();
  PEBlock* program = cat->findFunction(key);
  editor->beginBlockDialogUpdate(kept);
  frame();
  ASSERT_NE(dialog(), nullptr);
  tap(dialog()->closeButton);
  frame();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(cat->findDefinition(key), kept);
  // The same program pointer shows that closing rebuilds nothing, whereas OK would replace the
  // program.
  EXPECT_EQ(cat->findFunction(key), program);
  // Back where it is shown outside the dialog: in the palette, if anywhere.
  for (engine::Node* node = kept->getSpriteParent(); node != nullptr; node = node->getParent()) {
    // Climbs from the sprites' parent towards the root. Reaching the palette is right, and so is
    // having no parent at all, which means the definition isn't shown. A root reached without
    // passing the palette means the sprites were left elsewhere.
    if (node == editor->getBlockPicker()) break;
    ASSERT_NE(node->getParent(), nullptr) << "the definition's sprites stand outside the palette";
  }
  // Delete buttons belong to the open dialog only, so closing has to take them off again.
  for (PEBlock* part = kept->getArgumentLine(); part != nullptr; part = part->getNext()) {
    EXPECT_FALSE(part->isDeleteMode());
  }
}

TEST_F(DefinitionDialogTest, SecondDialogIsRefusedWithALogLine) {
  openCat(2);
  // The capture is set up before logging is switched on, so the refusal's line is sure to be
  // caught.
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  editor->beginBlockDialogCreate(ACTION);
  frame();
  PEDialogBox* first = dialog();
  ASSERT_NE(first, nullptr);
  PEBlock* definition = editor->getBlockDialogDefinition();
  // The list of open boxes is shared by all dialogs, so the count before and after shows whether a
  // second box was added.
  const size_t open = PEDialogBox::openDialogBoxes.size();

  // A different kind is asked for, so that a dialog wrongly replaced would show in the definition
  // as well.
  editor->beginBlockDialogCreate(VARIABLE);
  frame();
  EXPECT_EQ(dialog(), first);
  EXPECT_EQ(editor->getBlockDialogDefinition(), definition);
  EXPECT_EQ(PEDialogBox::openDialogBoxes.size(), open);
  EXPECT_NE(log.text().find("Already editing " + PEBlock::toText(definition, false)), std::string::npos)
      << log.text();
  PELog_SetEnabled(false);
}

TEST_F(DefinitionDialogTest, RowButtonsOpenTheirChoosersAtTheRow) {
  openCat(2);
  const std::vector<std::string> groups = {"Message", "Flow", "Motion", "Angle", "Character",
                                           "Operator", "Sensing", "New", "Pen", "Music"};
  // An empty list of values stands for the group names above. A developer is offered the hide
  // levels 0 to 2; level 3 isn't among the rows.
  const struct {
    int kind;
    int tag;
    std::vector<std::string> values;
  } cases[] = {
      {ACTION, PEProgramEditor::kGroupRowTag, {}},
      {ACTION, PEProgramEditor::kHideLevelRowTag, {"0", "1", "2"}},
      {ACTION, PEProgramEditor::kHasNextRowTag, {"Yes", "No"}},
      {VARIABLE, PEProgramEditor::kScopeRowTag,
       {"Local variable (valid within connected blocks)", "Instance variable (valid within sprite)"}},
      {VARIABLE, PEProgramEditor::kPersistentRowTag, {"Yes", "No"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    editor->beginBlockDialogCreate(c.kind);
    frame();
    ASSERT_NE(dialog(), nullptr);
    auto* button = dynamic_cast<PEButton*>(findByTag(dialog()->contentLayer, c.tag));
    ASSERT_NE(button, nullptr);
    // The button carries the definition as user data, which lets a choice find its block when none
    // is passed along.
    EXPECT_EQ(button->getUserData(), editor->getBlockDialogDefinition());
    tapRow(c.tag);
    PESelectBox* box = PESelectBox::getCurrent();
    ASSERT_NE(box, nullptr);
    std::vector<std::string> values;
    // The scrolling node may hold other children than rows, so the cast picks out the items. Their
    // order is compared too.
    for (engine::Node* row : box->getScrollingLayer()->innerNode->getChildren()) {
      if (auto* item = dynamic_cast<PESelectBoxItem*>(row)) values.push_back(item->getValue());
    }
    EXPECT_EQ(values, c.values.empty() ? groups : c.values);
    if (c.tag == PEProgramEditor::kGroupRowTag) {
      frames(2);
      screenshot("definition-dialog-group");
    }
    // The chooser lies over the dialog, so it is closed before the close button is tapped.
    PESelectBox::close();
    frame();
    tap(dialog()->closeButton);
    frame();
    EXPECT_EQ(dialog(), nullptr);
  }
  // A teacher is offered the levels up to the own role: Student and Teacher.
  setRole(1);
  editor->beginBlockDialogCreate(ACTION);
  frame();
  tapRow(PEProgramEditor::kHideLevelRowTag);
  ASSERT_NE(PESelectBox::getCurrent(), nullptr);
  EXPECT_EQ(PESelectBox::getCurrent()->getScrollingLayer()->innerNode->getChildrenCount(), 2u);
  PESelectBox::close();
}

// Every caption and button of the dialog stands inside its frame, clear of
// the edges: the rows' labels ("Scope:", "Group:" and the others) and the OK
// button as well as the block, for a teacher, who has every row.
TEST_F(DefinitionDialogTest, TheRowsAndOkStandClearOfTheFramesEdges) {
  openCat(1);
  for (const int kind : {VARIABLE, ACTION, static_cast<int>(PEBlockKind::FUNCTION)}) {
    SCOPED_TRACE(kind);
    editor->beginBlockDialogCreate(kind);
    frame();
    ASSERT_NE(dialog(), nullptr);
    frames(2);
    screenshot("definition-dialog-rows-" + std::to_string(kind));
    engine::Node* frameLayer = dialog()->frameLayer;
    const engine::Size box = frameLayer->getContentSize();
    // The list serves as a stack of nodes still to visit. The walk needs no particular order,
    // since each node is checked on its own.
    std::vector<engine::Node*> open{dialog()->contentLayer};
    int checked = 0;
    while (!open.empty()) {
      engine::Node* node = open.back();
      open.pop_back();
      // Children are added before the filter below, so captions and buttons inside plain container
      // nodes are reached as well.
      for (engine::Node* child : node->getChildren()) open.push_back(child);
      const bool caption = dynamic_cast<engine::Label*>(node) != nullptr;
      if (!caption && dynamic_cast<PEButton*>(node) == nullptr) continue;
      if (!node->isVisible() || node->getParent() == nullptr) continue;
      // The bounding box is in the parent's space, so its corners go through world space into the
      // frame's space. In a frame 550 wide, x must lie between 8 and 542.
      const engine::Rect bounds = node->getBoundingBox();
      const Vec2 low = frameLayer->convertToNodeSpace(
          node->getParent()->convertToWorldSpace(Vec2(bounds.getMinX(), bounds.getMinY())));
      const Vec2 high = frameLayer->convertToNodeSpace(
          node->getParent()->convertToWorldSpace(Vec2(bounds.getMaxX(), bounds.getMaxY())));
      const std::string what = caption ? static_cast<engine::Label*>(node)->getString() : "a button";
      EXPECT_GE(low.x, 8) << "\"" << what << "\" touches the dialog's left edge";
      EXPECT_LE(high.x, box.width - 8) << "\"" << what << "\" touches the dialog's right edge";
      ++checked;
    }
    // Guards against a walk that finds hardly anything, in which case the checks above would pass
    // without having tested the dialog.
    EXPECT_GT(checked, 3);
    tap(dialog()->closeButton);
    frame();
    ASSERT_EQ(dialog(), nullptr);
  }
}

TEST_F(DefinitionDialogTest, SelectInputsAndVariablesAreEditedOnTheKeyboard) {
  openCat(1);
  editor->beginBlockDialogCreate(ACTION);
  frame();
  tapEntry(1116);
  // Only one entry was tapped, so the select input is the first part of the line.
  PEBlock* select = editor->getBlockDialogDefinition()->getArgumentLine();
  ASSERT_NE(select, nullptr);
  // Options are separated by line breaks. They are set before the tap, so that the label has two
  // lines to show when the keyboard opens.
  select->getValue()->setOptionLines("red\nblue");
  tapBlock(select);
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
  auto* label = dynamic_cast<engine::Label*>(select->getValueLabel());
  ASSERT_NE(label, nullptr);
  // The options are shown one a line for editing.
  EXPECT_EQ(label->getString(), select->getValue()->getOptionLines());
  PEKeyboard::dismissCurrent(0);
  frames(2);
  tap(dialog()->closeButton);
  frame();

  editor->beginBlockDialogCreate(VARIABLE);
  frame();
  // For a variable the definition itself is the block to tap, as its own label is edited rather
  // than a part in an argument line.
  PEBlock* variable = editor->getBlockDialogDefinition();
  tapBlock(variable);
  ASSERT_NE(PEKeyboard::getCurrent(), nullptr);
  EXPECT_EQ(PEKeyboard::getCurrent()->getDelegate(), editor);
  PEKeyboard::dismissCurrent(0);
  frames(2);
}

}  // namespace
}  // namespace editortest
