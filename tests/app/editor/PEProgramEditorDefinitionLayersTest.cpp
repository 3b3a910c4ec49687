// The definition dialog's parts, without opening it: its size, the "+" entries
// and the rows each role sees, the header parts the entries make, and the
// parameter names an OK gives a header's inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Label.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEMenu.h"

namespace editortest {
namespace {

// The kinds are plain ints because the case tables, `definition()` and `blockDialogSize` all pass
// them as numbers beside the role.
constexpr int ACTION = static_cast<int>(PEBlockKind::ACTION);
constexpr int FUNCTION = static_cast<int>(PEBlockKind::FUNCTION);
constexpr int VARIABLE = static_cast<int>(PEBlockKind::VARIABLE);

// In the programming scene, whose art the buttons are made of.
class DefinitionLayersTest : public EditorSceneTest {
 protected:
  void SetUp() override {
    EditorSceneTest::SetUp();
    open();
    user = AppDelegate::getInstance()->getCurrentUser();
  }
  void TearDown() override {
    // The user belongs to the app delegate, not to this fixture, so the permission and the lesson
    // number that the scope row test changes are put back to false and 1 before the base class
    // takes the scene down.
    user->setMakeLocalVariable(false);
    user->setLessonNo(1);
    EditorSceneTest::TearDown();
  }

  PEUser* user = nullptr;
  // Makes a fresh block on each call, so one case cannot change the definition of another. A
  // variable also needs its PEVariable, since tests reach through `getVariable()`; it starts in
  // instance scope, which the scope row shows as "Instance variable".
  static PEBlock* definition(int kind) {
    PEBlock* block = PEBlock::create(kind, PEBlock::NEW);
    block->setName("def1");
    if (kind == VARIABLE) {
      PEVariable* variable = PEVariable::create("def1", static_cast<int>(PEVariableScope::INSTANCE));
      variable->setLabel("Variable");
      block->setVariable(variable);
    }
    return block;
  }
  // The tags of the layer's children, menus counted as their items.
  static std::vector<int> tagsOf(engine::Node* layer) {
    std::vector<int> tags;
    for (engine::Node* child : layer->getChildren()) {
      // A menu gives the tags of its items in place of its own, so the "+" entries appear in the
      // list as if they were direct children.
      if (dynamic_cast<PEMenu*>(child) != nullptr) {
        for (engine::Node* item : child->getChildren()) tags.push_back(item->getTag());
      } else if (child->getTag() != -1) {
        // Children tagged -1 count as untagged and are left out. The tags keep the order of the
        // children, so comparing the lists checks the order of the rows as well.
        tags.push_back(child->getTag());
      }
    }
    return tags;
  }
  // Gives an empty string when the tag is missing, is not a PEButton or holds no Label, so a
  // lookup that fails shows up as a text mismatch instead of a crash.
  static std::string buttonText(engine::Node* layer, int tag) {
    auto* button = dynamic_cast<PEButton*>(layer->getChildByTag(tag));
    auto* label = button != nullptr ? dynamic_cast<engine::Label*>(button->getNode()) : nullptr;
    return label != nullptr ? label->getString() : "";
  }
};

TEST_F(DefinitionLayersTest, DialogSizeByKindAndRole) {
  // Each height is written as a sum of its parts: an action comes to 140 + 120 + 20 = 280 for role
  // 0 and 180 + 120 + 110 = 410 for roles 1 and 2. The closing 110 and 80 are the option layer
  // heights that OptionRowsByKind expects, so both tables must change together.
  const struct {
    int kind;
    int role;
    float width;
    float height;
  } cases[] = {
      // Students: the mandatory layer, 120 and 20 for the missing rows.
      {ACTION, 0, 550, 140 + 120 + 20},
      {FUNCTION, 0, 550, 140 + 120 + 20},
      {VARIABLE, 0, 450, 60 + 120 + 20},
      // Teachers and developers: the option rows instead.
      {ACTION, 1, 550, 180 + 120 + 110},
      {FUNCTION, 1, 550, 180 + 120 + 80},
      {VARIABLE, 1, 450, 60 + 120 + 110},
      {ACTION, 2, 550, 180 + 120 + 110},
      {FUNCTION, 2, 550, 180 + 120 + 80},
      {VARIABLE, 2, 450, 60 + 120 + 110},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " role " + std::to_string(c.role));
    EXPECT_EQ(PEProgramEditor::blockDialogSize(c.kind, c.role), engine::Size(c.width, c.height));
  }
}

TEST_F(DefinitionLayersTest, MandatoryLayerOffersThePlusEntriesByRole) {
  // Role 0 gets five entries; roles 1 and 2 get these and six more. The tags are the ones
  // `createHeaderPart` turns into header parts.
  const std::vector<int> basic = {1110, 1111, 1112, 1113, 1114};
  const std::vector<int> all = {1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119, 1120};
  const struct {
    int role;
    int kind;
    float height;
    std::vector<int> entries;
  } cases[] = {
      {0, ACTION, 140, basic}, {0, FUNCTION, 140, basic}, {1, ACTION, 180, all},
      {1, FUNCTION, 180, all}, {2, ACTION, 180, all},     {2, FUNCTION, 180, all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " role " + std::to_string(c.role));
    // The role is forced on the user because `createBlockDialogMandatoryLayer` is not given one,
    // while `blockDialogMenuTags` takes it as an argument.
    user->forceRole(c.role);
    EXPECT_EQ(PEProgramEditor::blockDialogMenuTags(c.role), c.entries);
    engine::Layer* layer = editor->createBlockDialogMandatoryLayer(definition(c.kind), 550);
    EXPECT_EQ(layer->getContentSize(), engine::Size(550, c.height));
    // The OK button must come before the entries, as `tagsOf` reports the children in order.
    std::vector<int> expected = {PEProgramEditor::kBlockDialogOkTag};
    expected.insert(expected.end(), c.entries.begin(), c.entries.end());
    EXPECT_EQ(tagsOf(layer), expected);
    auto* ok = dynamic_cast<PEButton*>(layer->getChildByTag(PEProgramEditor::kBlockDialogOkTag));
    ASSERT_NE(ok, nullptr);
    // OK keeps 24 from the right edge, which is x = 526 in a layer 550 wide.
    EXPECT_EQ(ok->getPosition(), engine::Vec2(550 - 24, 30));
  }
}

TEST_F(DefinitionLayersTest, ScopeRowOfAVariableByRoleAndPermission) {
  // For role 0 either the permission or a lesson above 998 is enough to show the row; 998 and 999
  // test both sides of that limit. Roles 1 and 2 see it with neither.
  const struct {
    const char* name;
    int role;
    bool makeLocal;
    int lesson;
    bool shown;
  } cases[] = {
      {"student", 0, false, 1, false},
      {"student allowed local variables", 0, true, 1, true},
      {"student past lesson 998", 0, false, 999, true},
      {"student at lesson 998", 0, false, 998, false},
      {"teacher", 1, false, 1, true},
      {"developer", 2, false, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three settings are written for every row because the user outlives the loop. Otherwise
    // the permission of the second row would still hold in the lesson rows and show the button
    // there.
    user->forceRole(c.role);
    user->setMakeLocalVariable(c.makeLocal);
    user->setLessonNo(c.lesson);
    engine::Layer* layer = editor->createBlockDialogMandatoryLayer(definition(VARIABLE), 450);
    // The layer stays 60 high whether or not the scope row is in it.
    EXPECT_EQ(layer->getContentSize(), engine::Size(450, 60));
    std::vector<int> expected = {PEProgramEditor::kBlockDialogOkTag};
    if (c.shown) expected.push_back(PEProgramEditor::kScopeRowTag);
    EXPECT_EQ(tagsOf(layer), expected);
    if (c.shown) {
      EXPECT_EQ(buttonText(layer, PEProgramEditor::kScopeRowTag), "Instance variable");
    }
  }
  PEBlock* local = definition(VARIABLE);
  local->getVariable()->setScope(static_cast<int>(PEVariableScope::LOCAL));
  // Role 1 makes sure the row is shown; without the row, `buttonText` would return an empty
  // string.
  user->forceRole(1);
  EXPECT_EQ(buttonText(editor->createBlockDialogMandatoryLayer(local, 450), PEProgramEditor::kScopeRowTag),
            "Local variable");
}

TEST_F(DefinitionLayersTest, OptionRowsByKind) {
  user->forceRole(2);
  PEBlock* action = definition(ACTION);
  PEBlock* last = definition(ACTION);
  // The RETURN subtype is what turns the 1127 row from "Yes" to "No", and hide level 1 turns the
  // level from "Student" to "Teacher".
  last->setSubtype(static_cast<int>(PELoopType::RETURN));
  last->setHideLevel(1);
  PEBlock* variable = definition(VARIABLE);
  variable->getVariable()->setPersistent(true);
  PEBlock* transient = definition(VARIABLE);
  const struct {
    const char* name;
    PEBlock* definition;
    float height;
    std::vector<int> rows;
    std::string level;
    // A lastTag of 0 means there is no third row whose text could be checked, as for the reporter.
    int lastTag;
    std::string lastText;
  } cases[] = {
      {"action", action, 110, {1123, 1124, 1127}, "Student", 1127, "Yes"},
      {"action ending its chain", last, 110, {1123, 1124, 1127}, "Teacher", 1127, "No"},
      {"reporter", definition(FUNCTION), 80, {1123, 1124}, "Student", 0, ""},
      {"persistent variable", variable, 110, {1123, 1124, 1125}, "Student", 1125, "Yes"},
      {"variable", transient, 110, {1123, 1124, 1125}, "Student", 1125, "No"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Layer* layer = editor->createBlockDialogOptionLayer(c.definition, 550);
    EXPECT_EQ(layer->getContentSize().height, c.height);
    EXPECT_EQ(tagsOf(layer), c.rows);
    EXPECT_EQ(buttonText(layer, PEProgramEditor::kHideLevelRowTag), c.level);
    if (c.lastTag != 0) {
      EXPECT_EQ(buttonText(layer, c.lastTag), c.lastText);
    }
    // Rows lie 30 apart from the top edge; every button carries the definition.
    float y = c.height;
    for (int tag : c.rows) {
      engine::Node* button = layer->getChildByTag(tag);
      // Buttons sit in the middle of their 30 high rows: in a layer of 110 they lie at 95, 65 and
      // 35, which leaves 20 free below the last row.
      EXPECT_EQ(button->getPositionY(), y - 15);
      EXPECT_EQ(button->getUserData(), c.definition);
      y -= 30;
    }
  }
}

TEST_F(DefinitionLayersTest, PlusEntriesMakeTheirHeaderParts) {
  // Three of the tags give a SELECT input, so the type alone cannot tell them apart; the text
  // does, and the option counts further down separate instruments from drums.
  const struct {
    int tag;
    PEBlockKind kind;
    PEInputType type;
    std::string text;
  } cases[] = {
      {1111, PEBlockKind::VALUE, PEInputType::TEXT, "Text"},
      {1112, PEBlockKind::VALUE, PEInputType::NUMBER, "Number"},
      {1113, PEBlockKind::VALUE, PEInputType::CHARACTER, "Sprite"},
      {1114, PEBlockKind::VALUE, PEInputType::VARIABLE, "Variable"},
      {1115, PEBlockKind::VALUE, PEInputType::ANGLE, "0"},
      {1116, PEBlockKind::VALUE, PEInputType::SELECT, ""},
      {1117, PEBlockKind::VALUE, PEInputType::POSE, ""},
      {1118, PEBlockKind::VALUE, PEInputType::NOTE, "60"},
      {1119, PEBlockKind::VALUE, PEInputType::SELECT, "01-piano"},
      {1120, PEBlockKind::VALUE, PEInputType::SELECT, "01-snare"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    PEBlock* part = PEProgramEditor::createHeaderPart(c.tag);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->is(c.kind));
    ASSERT_NE(part->getValue(), nullptr);
    EXPECT_EQ(part->getValue()->getInputType(), c.type);
    EXPECT_EQ(part->getValue()->getText(), c.text);
  }
  // The label entry stands outside the table because its text is read from the block itself and
  // not from a value.
  PEBlock* label = PEProgramEditor::createHeaderPart(1110);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->is(PEBlockKind::LABEL));
  EXPECT_EQ(label->getLabelTextField(), "Label");
  // The tags just outside 1110 to 1120 give null, so both ends of the range are tested.
  EXPECT_EQ(PEProgramEditor::createHeaderPart(1121), nullptr);
  EXPECT_EQ(PEProgramEditor::createHeaderPart(1109), nullptr);
  // Notes, instruments and drums take the synthesizer's templates: every
  // instrument and drum is an option, and the input is named as the template.
  EXPECT_EQ(PEProgramEditor::createHeaderPart(1119)->getValue()->getOptions().size(), 14u);
  EXPECT_EQ(PEProgramEditor::createHeaderPart(1120)->getValue()->getOptions().size(), 20u);
  // The names are compared through `tr()`, so the test does not depend on the language in use.
  EXPECT_EQ(PEProgramEditor::createHeaderPart(1118)->getInputLabel(), tr("Note"));
  EXPECT_EQ(PEProgramEditor::createHeaderPart(1119)->getInputLabel(), tr("Instrument"));
  EXPECT_EQ(PEProgramEditor::createHeaderPart(1120)->getInputLabel(), tr("Drum"));
}

TEST_F(DefinitionLayersTest, ParameterNamesAreUniqueWithinTheHeader) {
  // A repeated name gets its number from (2) on, while an empty one is numbered from (1). In the
  // last case the third input finds both "n" and "n(2)" taken and becomes "n(3)".
  const struct {
    const char* name;
    std::vector<std::string> inputs;
    std::vector<std::string> expected;
  } cases[] = {
      {"distinct", {"a", "b"}, {"a", "b"}},
      {"twice", {"n", "n"}, {"n", "n(2)"}},
      {"three times", {"n", "x", "n", "n"}, {"n", "x", "n(2)", "n(3)"}},
      {"empty", {""}, {"(1)"}},
      {"empty twice", {"", ""}, {"(1)", "(2)"}},
      // A typed name that a numbered one would repeat is skipped over.
      {"typed like a numbered one", {"n", "n(2)", "n"}, {"n", "n(2)", "n(3)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both kinds are tried because their inputs hang in different places: a reporter's among its
    // children, an action's in its argument line.
    for (int kind : {ACTION, FUNCTION}) {
      PEBlock* header = definition(kind);
      // In an action this label leads the argument line, so the naming has to pass over parts that
      // are not inputs.
      header->appendArgument(PEProgramEditor::createHeaderPart(1110));
      for (const std::string& input : c.inputs) {
        PEBlock* part = PEProgramEditor::createHeaderPart(1111);
        part->getValue()->setText(input);
        if (kind == FUNCTION) {
          header->appendChild(part);
        } else {
          header->appendArgument(part);
        }
      }
      // This call has to come before the walk below: besides returning the names, it writes them
      // into the inputs.
      EXPECT_EQ(PEProgramEditor::makeParameters(header), c.expected);
      PEBlock* line = kind == FUNCTION ? header->getChildren() : header->getArgumentLine();
      size_t index = 0;
      for (PEBlock* part = line; part != nullptr; part = part->getNext()) {
        if (!part->is(PEBlockKind::VALUE)) continue;
        // Stops before `expected` is read past its end if there are too many inputs; the check
        // after the loop catches too few.
        ASSERT_LT(index, c.expected.size());
        ASSERT_NE(part->getVariable(), nullptr);
        EXPECT_EQ(part->getVariable()->getName(), c.expected[index]);
        EXPECT_EQ(part->getVariable()->getScope(), static_cast<int>(PEVariableScope::LOCAL));
        // The input's value refers to its parameter by the name with "$_" in front, so the second
        // "n" holds "$_n(2)" while its label stays "n(2)".
        EXPECT_EQ(part->getInputValue(), "$_" + c.expected[index]);
        EXPECT_EQ(part->getInputLabel(), c.expected[index]);
        ++index;
      }
      EXPECT_EQ(index, c.expected.size());
    }
  }
  // A name given as the input's label wins over its text.
  PEBlock* header = definition(ACTION);
  PEBlock* part = PEProgramEditor::createHeaderPart(1112);
  // The part arrives with the text "Number", so a result of "speed" can only come from this label.
  part->setInputLabel("speed");
  header->appendArgument(part);
  EXPECT_EQ(PEProgramEditor::makeParameters(header), std::vector<std::string>{"speed"});
}

}  // namespace
}  // namespace editortest
