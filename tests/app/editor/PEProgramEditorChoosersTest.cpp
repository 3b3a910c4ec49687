// The pop-up choosers of value arguments: their rows by role and project, what
// a choice writes into the tapped block, its program and its history record,
// and the listeners a message or key choice moves.
#include <algorithm>

#include "app/editor/ValueEditorFixture.h"
#include "engine/2d/Label.h"
#include "projects/PEProjectRef.h"
#include "script/PEVariable.h"
#include "shell/AppDelegate.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"

namespace editortest {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;
using PEProgramEditorChoosersTest = ValueEditorTest;

// True if the block is registered under exactly this event for the character. Messages are
// registered under their bare name, keys under the event name, a colon and the key literal.
bool listensFor(PECharacter* character, const std::string& event, PEBlock* listener) {
  return PEListenerManager::getInstance()->getCharacterListeners(character, event).count(listener) > 0;
}

TEST_F(PEProgramEditorChoosersTest, MessageRowsHideThePrefixAndAtNamesFromStudentsOnly) {
  openValues();
  // These join "hello", the message of the fixture's own listener. The expected rows are in byte
  // order, where "." sorts before "@" and both before letters, and the entry for a new message
  // comes last.
  for (const char* name : {".secret", "@internal", "zeta"})
    PEListenerManager::getInstance()->retainMessageName(name);
  const std::pair<std::string, std::string> newMessage{"@newmessage", "New Message..."};
  // Role 0 is the student, 1 the teacher and 2 the developer. The developer case uses the prefix
  // "z" to show that "zeta" stays listed, as the prefix counts for students only.
  const struct {
    int role;
    const char* prefix;
    Rows expected;
  } cases[] = {
      {0, ".", {{"hello", "hello"}, {"zeta", "zeta"}, newMessage}},
      // An empty prefix hides nothing; "@" names stay hidden.
      {0, "", {{".secret", ".secret"}, {"hello", "hello"}, {"zeta", "zeta"}, newMessage}},
      {1,
       ".",
       {{".secret", ".secret"},
        {"@internal", "@internal"},
        {"hello", "hello"},
        {"zeta", "zeta"},
        newMessage}},
      {2,
       "z",
       {{".secret", ".secret"},
        {"@internal", "@internal"},
        {"hello", "hello"},
        {"zeta", "zeta"},
        newMessage}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::to_string(each.role) + " '" + each.prefix + "'");
    setRole(each.role);
    editor->hiddenMessagePrefix = each.prefix;
    // Role and prefix are set before the tap because the chooser is opened anew for each case and
    // its rows have to reflect them.
    tapAndOpen(listener->getValueArgument(0), &PEProgramEditor::onTouchEndedValueMessage);
    EXPECT_EQ(rows(), each.expected);
    PESelectBox::close();
  }
}

TEST_F(PEProgramEditorChoosersTest, AMessageChoiceMovesItsListenerAndFillsTheRecord) {
  openValues();
  PEListenerManager::getInstance()->retainMessageName("zeta");
  // Without this starting point, the later check that "hello" has lost its listener would prove
  // nothing.
  ASSERT_TRUE(listensFor(cat, "hello", listener));
  PEBlock* value = listener->getValueArgument(0);
  // The tap creates the history record and the choice completes it. The pointer is kept to show
  // that the same record receives both the old and the new value.
  PEHistoryRecord* pushed = tapValue(value);
  editor->onTouchEndedValueMessage();
  endTap();
  choose("zeta");
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  EXPECT_EQ(value->getValue()->getText(), "zeta");
  // rfind with position 0 can match only at the start, so this tests for a prefix. The new name
  // has to stand in the listener's own call, with the blocks after it still attached.
  EXPECT_EQ(text(listener).rfind("~onMessage(zeta,);@pick(", 0), 0u) << text(listener);
  EXPECT_TRUE(listensFor(cat, "zeta", listener));
  // Registering the new name isn't enough: if the old entry stayed, the program would still be
  // listed as a listener for "hello".
  EXPECT_FALSE(listensFor(cat, "hello", listener));
  ASSERT_EQ(record(), pushed);
  EXPECT_EQ(pushed->fromValue, picojson::value("hello"));
  EXPECT_EQ(pushed->toValue, picojson::value("zeta"));
}

TEST_F(PEProgramEditorChoosersTest, TheNewMessageDialogStartsWithMessageAndListensUnderTheTypedName) {
  openValues();
  PEBlock* value = listener->getValueArgument(0);
  // An empty value makes the dialog fall back on "Message" as its start text.
  value->setValueText("");
  tapAndOpen(value, &PEProgramEditor::onTouchEndedValueMessage);
  choose("@newmessage");
  ASSERT_NE(editor->dialogBox, nullptr);
  ASSERT_NE(editor->inputBox, nullptr);
  EXPECT_EQ(editor->inputBox->getText(), "Message");
  // Opening the dialog writes nothing. The value changes only once the dialog is confirmed.
  EXPECT_EQ(value->getValue()->getText(), "");
  frame();
  screenshot("new-message-dialog");

  editor->inputBox->setText("Go home");
  // Calling the callback with 0 confirms the dialog. It closes, stores the typed name, registers
  // the listener under it and makes the name known to the listener manager.
  editor->dialogCallback(0);
  EXPECT_EQ(editor->dialogBox, nullptr);
  EXPECT_EQ(value->getValue()->getText(), "Go home");
  EXPECT_TRUE(listensFor(cat, "Go home", listener));
  EXPECT_TRUE(PEListenerManager::getInstance()->hasMessageName("Go home"));
  EXPECT_EQ(record()->toValue, picojson::value("Go home"));

  // A current name is the start text; over another dialog nothing opens.
  tapAndOpen(value, &PEProgramEditor::onTouchEndedValueMessage);
  choose("@newmessage");
  ASSERT_NE(editor->inputBox, nullptr);
  EXPECT_EQ(editor->inputBox->getText(), "Go home");
  editor->endDialog();
  // Occupies the editor with an unrelated dialog. The picker must then return false and leave both
  // that dialog and the value as they are.
  ASSERT_TRUE(editor->beginDialog("Busy", "", [](int) {}, {"OK"}));
  PEDialogBox* busy = editor->dialogBox;
  EXPECT_FALSE(editor->onSelectPickerNewMessage(value, "Go home"));
  EXPECT_EQ(editor->dialogBox, busy);
  EXPECT_EQ(value->getValue()->getText(), "Go home");
}

TEST_F(PEProgramEditorChoosersTest, CharacterRowsFollowPickableCharactersForStudentsAndSendForTheBackdrop) {
  openValues();
  ASSERT_NE(editor->background, nullptr);
  const std::string backdrop = PEValue::makeCharacterLiteral(editor->background->getId());
  const std::string catRow = PEValue::makeCharacterLiteral(kCatId);
  const std::string dogRow = PEValue::makeCharacterLiteral(kDogId);
  // For a student, the pickable list decides both the rows and their order: {dog, 999, cat} gives
  // dog, then cat, and 999 is dropped because no such character exists. An empty list means no
  // restriction. The send slot adds the backdrop for a teacher, but not for a student whose list
  // lacks it.
  const struct {
    const char* name;
    int role;
    std::vector<int32_t> pickable;
    bool send;
    std::vector<std::string> expected;
  } cases[] = {
      {"teacher", 1, {}, false, {catRow, dogRow}},
      {"teacher, send", 1, {}, true, {backdrop, catRow, dogRow}},
      {"teacher ignores the pickable list", 1, {kDogId}, false, {catRow, dogRow}},
      {"student without a list", 0, {}, false, {catRow, dogRow}},
      {"student with a list", 0, {kDogId, 999, kCatId}, false, {dogRow, catRow}},
      {"student with a list, send", 0, {kDogId}, true, {dogRow}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    setRole(each.role);
    cat->pickableCharacters = each.pickable;
    // The same handler serves both slots. It has to tell from the tapped block whether the
    // backdrop may be offered.
    tapAndOpen(each.send ? sendSlot() : slot(CHARACTER), &PEProgramEditor::onTouchEndedValueCharacter);
    EXPECT_EQ(rowValues(), each.expected);
    PESelectBox::close();
  }
  // The state of the last case still holds here: a student with only the dog pickable. The loop
  // compared row values, so this checks the text shown to the user.
  tapAndOpen(slot(CHARACTER), &PEProgramEditor::onTouchEndedValueCharacter);
  EXPECT_EQ(rows()[0].second, "Dog");
}

TEST_F(PEProgramEditorChoosersTest, AChoiceSetsTheLiteralOfItsTypeAndOneWithoutThePrefixLeavesTheValue) {
  openValues();
  // Two of the wrong values are bare ids without a prefix, and two carry the prefix of another
  // type. Both kinds must be rejected, although the id behind the prefix is the right one.
  const struct {
    PickSlot slot;
    const char* chosen;
    const char* wrong;
  } cases[] = {
      {CHARACTER, "@character:10000002", "10000002"},
      {POSE, "@pose:10000004", "@sound:10000004"},
      {SOUND, "@sound:10000007", "@pose:10000007"},
      {PROJECT, "@project:20000009", "20000009"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.chosen);
    PEBlock* value = slot(each.slot);
    const std::string before = value->getValue()->getText();
    // The tap supplies the record, and the choice is then passed straight to the handler. That way
    // a value can be tried that no chooser row offers.
    PEHistoryRecord* pushed = tapValue(value);
    endTap();
    editor->onSelectPicker(nullptr, value, each.wrong);
    EXPECT_EQ(value->getValue()->getText(), before);
    // Still written, and the record holds the unchanged value.
    EXPECT_EQ(pushed->toValue, value->getValue()->getJson());
    // A record that no choice has completed has a null toValue, so this shows that the rejected
    // choice still completed it.
    EXPECT_FALSE(pushed->toValue.is<picojson::null>());

    // A second tap gives the valid choice a record of its own.
    pushed = tapValue(value);
    endTap();
    editor->onSelectPicker(nullptr, value, each.chosen);
    EXPECT_EQ(value->getValue()->getText(), each.chosen);
    EXPECT_NE(text(pick).find(each.chosen), std::string::npos) << text(pick);
    EXPECT_EQ(pushed->toValue, picojson::value(std::string(each.chosen)));
  }
  // Anything but a VALUE block only closes the box.
  tapAndOpen(slot(CHARACTER), &PEProgramEditor::onTouchEndedValueCharacter);
  ASSERT_NE(PESelectBox::getCurrent(), nullptr);
  // The listener's text includes the pick block that follows it, so comparing it covers the block
  // passed below as well.
  const std::string program = text(listener);
  editor->onSelectPicker(nullptr, pick, "@character:10000003");
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  EXPECT_EQ(text(listener), program);
}

TEST_F(PEProgramEditorChoosersTest, PoseRowsAreTheCharactersPosesAndACharacterWithoutSoundsOpensNothing) {
  openValues();
  tapAndOpen(slot(POSE), &PEProgramEditor::onTouchEndedValuePose);
  EXPECT_EQ(rowValues(), std::vector<std::string>{"@pose:10000004"});
  PESelectBox::close();
  // The sound part of the test depends on the cat having no sounds, so the precondition is checked
  // rather than assumed.
  ASSERT_TRUE(cat->getSounds().empty());
  PEHistoryRecord* pushed = tapValue(slot(SOUND));
  editor->onTouchEndedValueSound();
  endTap();
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  // The tap pushed a record, but as no chooser opened, nothing completed it.
  EXPECT_TRUE(pushed->toValue.is<picojson::null>());
}

// Adds variable definitions and a block with a variable slot to the opened value editor. The
// labels run against the ids ($a is "beta", $b is "alpha"), so sorting by label can be told from
// sorting by id.
class VariableChooserTest : public ValueEditorTest {
 protected:
  void openVariables() {
    openValues();
    // The last entry is the action for making new variables. The palette cases name it by its
    // definition id, and whether the palette holds it changes which variables a student is
    // offered.
    cat->loadProgramsFromJson(parse(R"([
      {"attributes":{"blockType":"defineVariable","definitionId":"$a","label":"beta"}},
      {"attributes":{"blockType":"defineVariable","definitionId":"$b","label":"alpha"}},
      {"attributes":{"blockType":"defineVariable","definitionId":"$c","label":".hidden","hideLevel":"1"}},
      {"attributes":{"blockType":"defineVariable","definitionId":"$d","label":"dev","hideLevel":"2"}},
      {"attributes":{"blockType":"defineAction","definitionId":"defineVariable","group":"New"},
       "input":[{"type":"inLabel","value":"new variable"}]}])"),
                              false);
    // The first argument is the variable slot, left empty. The second, "1", must survive a choice
    // in the first.
    setter = addProgram(R"({"call":"@setVariable","callArgs":["","1"]})", 500);
    ASSERT_NE(setter, nullptr);
    ASSERT_NE(setter->getValueArgument(0), nullptr);
    ASSERT_EQ(setter->getValueArgument(0)->getValue()->getInputType(), PEInputType::VARIABLE);
  }
  // Gives the shown texts only, so the expected lists don't depend on the form of the rows' keys.
  static std::vector<std::string> rowTexts() {
    std::vector<std::string> texts;
    for (const auto& row : rows()) texts.push_back(row.second);
    return texts;
  }
  PEBlock* setter = nullptr;
};

TEST_F(VariableChooserTest, RowsFollowThePaletteListAndHideLevelsSortedByLabel) {
  openVariables();
  // A teacher misses only "dev", of level 2, and a developer sees everything despite the palette
  // list. For a student without a list, ".hidden" is held back by the prefix, not by its level 1:
  // with an empty prefix it appears. A palette without "defineVariable" is taken as it stands, so
  // {"~loop", "$a", "$c"} gives "beta", ".hidden" in palette order, unfiltered by prefix. With
  // "defineVariable" in it, the sorted and filtered list returns.
  const struct {
    const char* name;
    int role;
    const char* prefix;
    std::vector<std::string> palette;
    std::vector<std::string> expected;
  } cases[] = {
      {"teacher", 1, ".", {}, {".hidden", "alpha", "beta"}},
      {"developer", 2, ".", {"$a"}, {".hidden", "alpha", "beta", "dev"}},
      {"student, no palette list", 0, ".", {}, {"alpha", "beta"}},
      {"student, empty prefix", 0, "", {}, {".hidden", "alpha", "beta"}},
      {"student, palette without new variables", 0, ".", {"~loop", "$a", "$c"}, {"beta", ".hidden"}},
      {"student, palette offering new variables", 0, ".", {"$a", "defineVariable", "$b"}, {"alpha", "beta"}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    setRole(each.role);
    editor->hiddenMessagePrefix = each.prefix;
    // An empty array stands for no palette list, so the same call also clears the list of the case
    // before.
    picojson::array palette;
    for (const std::string& name : each.palette) palette.emplace_back(name);
    cat->setShowBlocks(picojson::value(palette));
    tapAndOpen(setter->getValueArgument(0), &PEProgramEditor::onTouchEndedValueVariable);
    EXPECT_EQ(rowTexts(), each.expected);
    PESelectBox::close();
  }
}

TEST_F(VariableChooserTest, AChoiceReplacesTheSlotWithAFreshCopyOfTheDefinition) {
  openVariables();
  setRole(1);
  PEBlock* slotBlock = setter->getValueArgument(0);
  tapAndOpen(slotBlock, &PEProgramEditor::onTouchEndedValueVariable);
  ASSERT_EQ(rows().size(), 3u);
  // The rows are sorted by label, so index 1 is "alpha", after ".hidden". Its key is read from the
  // row because that is what choosing expects.
  const std::string key = rows()[1].first;
  EXPECT_EQ(rows()[1].second, "alpha");
  choose(key);
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
  // The chosen variable block takes the place of the value block, so slotBlock is no longer used.
  // getValueArgument(0) doesn't find the new block either, as it now returns the "1". The argument
  // line is therefore walked past its labels.
  PEBlock* first = setter->getArgumentLine();
  while (first != nullptr && first->is(PEBlockKind::LABEL)) first = first->getNext();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->is(PEBlockKind::VARIABLE));
  ASSERT_NE(first->getVariable(), nullptr);
  EXPECT_EQ(first->getVariable()->getLabel(), "alpha");
  // The slot must hold a copy. Putting the definition itself there would tie the palette entry to
  // this program.
  EXPECT_NE(first, cat->findDefinition("$b"));
  EXPECT_GT(first->getId(), 0);
  // The copy has to be registered with the character under its own id, or a lookup by id would
  // miss it.
  EXPECT_EQ(cat->getBlockById(first->getId()), first);
  EXPECT_FALSE(first->isDeleteMode());
  EXPECT_TRUE(first->areSpritesCreated());
  EXPECT_NE(text(setter).find("$b"), std::string::npos) << text(setter);
  EXPECT_EQ(setter->getValueArgument(0)->getValue()->getText(), "1");
}

TEST_F(PEProgramEditorChoosersTest, ProjectRowsShowTheLikeBadgeOfLikedWorksAndAThumbnailWhenThereIsOne) {
  openValues();
  PEProjectRef* own = PEProjectRef::create(20000005, "Mine");
  PEProjectRef* liked = PEProjectRef::create(30000010, "Liked");
  PEProjectRef* plain = PEProjectRef::create(30000011, "Plain");
  // The references are held by the test while the chooser is open over several frames, and
  // released at its end.
  for (PEProjectRef* each : {own, liked, plain}) each->retain();
  liked->liked = true;
  // A shared project's row carries both ids, its own and the shared one:
  // "@project:20000005:30000012".
  own->sharedProjectId = 30000012;
  // Only the own project gets a thumbnail file, so the three rows cover thumbnail, badge and
  // neither.
  EditorProject::writePng(
      AppDelegate::getInstance()->getProjectFolder(20000005, "projects") + "/thumbnail.png", 34, 24,
      engine::Color3B(200, 200, 0));
  // getProjects returns a reference to the editor's map, so this copy is needed to restore it
  // after the test has replaced its contents.
  std::map<int, PEProjectRef*> saved = editor->getProjects();
  editor->getProjects() = {{20000005, own}, {30000010, liked}, {30000011, plain}};
  tapAndOpen(slot(PROJECT), &PEProgramEditor::onTouchEndedValueProject);
  EXPECT_EQ(rows(), (Rows{{"@project:20000005:30000012", PEValue::projectDisplayName(20000005, "Mine")},
                          {"@project:30000010", PEValue::projectDisplayName(30000010, "Liked")},
                          {"@project:30000011", PEValue::projectDisplayName(30000011, "Plain")}}));
  // Collects whatever a row holds besides its label, which makes an added picture countable
  // without knowing its type.
  const auto icons = [](PESelectBoxItem* item) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : item->getChildren()) {
      if (child != item->getLabel()) found.push_back(child);
    }
    return found;
  };
  // The own project: only its thumbnail; the liked work: only the badge (it
  // has no thumbnail file); the other work: nothing.
  ASSERT_NE(row("@project:20000005:30000012"), nullptr);
  EXPECT_EQ(icons(row("@project:20000005:30000012")).size(), 1u);
  const auto badge = icons(row("@project:30000010"));
  ASSERT_EQ(badge.size(), 1u);
  // The badge is a node with a single child, and the scale of 0.7 applies to that child, not to
  // the node itself.
  ASSERT_EQ(badge[0]->getChildrenCount(), 1u);
  EXPECT_FLOAT_EQ(badge[0]->getChildren().at(0)->getScale(), 0.7f);
  EXPECT_TRUE(icons(row("@project:30000011")).empty());
  expectChooserOnScreen();
  screenshot("project-chooser");
  choose("@project:30000010");
  EXPECT_EQ(slot(PROJECT)->getValue()->getText(), "@project:30000010");
  // The old map goes back before the releases, so the editor's map no longer holds the test's
  // references when they are given up.
  editor->getProjects() = saved;
  for (PEProjectRef* each : {own, liked, plain}) each->release();
}

TEST_F(PEProgramEditorChoosersTest, SelectRowsAreTheTextOptionsAndStopProcessorTakesItsSubtypeFromTheChoice) {
  openValues();
  tapAndOpen(slot(SELECT), &PEProgramEditor::onTouchEndedValueSelect);
  EXPECT_EQ(rows(), (Rows{{"a", "Apple"}, {"b", "Banana"}}));
  // A choice is made by the option's key, but the value takes the option's text: "b" gives
  // "Banana".
  choose("b");
  EXPECT_EQ(slot(SELECT)->getValue()->getText(), "Banana");
  EXPECT_EQ(record()->toValue, slot(SELECT)->getValue()->getJson())
      << record()->toValue.serialize() << " / " << slot(SELECT)->getValue()->getJson().serialize();

  // The stop block is the second one after pick in the fixture's program.
  PEBlock* stop = pick->getNext()->getNext();
  // Only "other" gives subtype 4; "this" and "all" both give 5. "other" is repeated at the end to
  // show that the subtype also changes back from 5.
  const struct {
    const char* key;
    const char* shown;
    int subtype;
  } cases[] = {{"other", "other scripts", 4},
               {"this", "this script", 5},
               {"all", "all", 5},
               {"other", "other scripts", 4}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.key);
    tapAndOpen(stopSlot(), &PEProgramEditor::onTouchEndedValueSelect);
    ASSERT_EQ(rows().size(), 3u);
    choose(each.key);
    EXPECT_EQ(stop->getSubtype(), each.subtype);
    EXPECT_EQ(stopSlot()->getValue()->getText(), each.shown);
    // A new subtype may change the block's look, so its sprites have to exist again after the
    // choice.
    EXPECT_TRUE(stop->areSpritesCreated());
  }
  // Another select slot leaves its holder's subtype alone.
  EXPECT_EQ(pick->getSubtype(), 0);
}

TEST_F(PEProgramEditorChoosersTest, AKeyChoiceMovesKeyListenersToTheNewKey) {
  openValues();
  for (const char* event : {"~onKeyPressed", "~onKeyReleased"}) {
    SCOPED_TRACE(event);
    // The raw string is split to insert the event name, giving
    // {"call":"~onKeyPressed","callArgs":["@keycode:Space"]} in the first round.
    PEBlock* keyListener =
        addProgram(R"({"call":")" + std::string(event) + R"(","callArgs":["@keycode:Space"]})", 600);
    ASSERT_NE(keyListener, nullptr);
    // The key is part of the event name, as in "~onKeyPressed:@keycode:Space". A changed key
    // therefore means another registration, not just another value.
    const std::string prefix = std::string(event) + ":";
    ASSERT_TRUE(listensFor(cat, prefix + "@keycode:Space", keyListener));
    tapAndOpen(keyListener->getValueArgument(0), &PEProgramEditor::onTouchEndedValueKey);
    // Checks only that the wanted key is offered, so the test doesn't depend on the full list of
    // keys.
    const auto values = rowValues();
    ASSERT_NE(std::find(values.begin(), values.end(), "@keycode:LeftArrow"), values.end());
    choose("@keycode:LeftArrow");
    EXPECT_TRUE(listensFor(cat, prefix + "@keycode:LeftArrow", keyListener));
    EXPECT_FALSE(listensFor(cat, prefix + "@keycode:Space", keyListener));
    EXPECT_EQ(keyListener->getValueArgument(0)->getValue()->getText(), "@keycode:LeftArrow");
    EXPECT_EQ(record()->toValue, picojson::value("@keycode:LeftArrow"));
  }
}

TEST_F(PEProgramEditorChoosersTest, BlockRowsAreTheLabelledNamesInUseOncePerNameInNameOrder) {
  openValues();
  tapAndOpen(slot(BLOCK), &PEProgramEditor::onTouchEndedValueBlock);
  const Rows found = rows();
  ASSERT_FALSE(found.empty());
  std::vector<std::string> names;
  for (const auto& [name, label] : found) {
    names.push_back(name);
    EXPECT_FALSE(label.empty());
    // The label shown must be the one the character gives for that name, so rows and definitions
    // can't drift apart.
    EXPECT_EQ(label, cat->getDefinitionLabel(name));
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // is_sorted accepts equal neighbours, so duplicates need this second check. In a sorted list
  // equal names stand side by side, which is why comparing neighbours is enough.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  // These names occur in the fixture's programs. They cover actions as well as event blocks.
  for (const char* used : {"~loop", "@pick", "~onMessage", "~onStart"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), used), names.end()) << used;
  }
  choose("~loop");
  EXPECT_EQ(slot(BLOCK)->getValue()->getText(), "~loop");
}

TEST_F(PEProgramEditorChoosersTest, ARowTappedInTheOpenChooserSetsTheValue) {
  openValues();
  PEListenerManager::getInstance()->retainMessageName("zeta");
  tapAndOpen(listener->getValueArgument(0), &PEProgramEditor::onTouchEndedValueMessage);
  expectChooserOnScreen();
  screenshot("message-chooser");
  PESelectBoxItem* zeta = row("zeta");
  ASSERT_NE(zeta, nullptr);
  // The row extends downwards from its origin, so half its height is subtracted. For a row 40 high
  // the point is (10, -20) in the row's own space, then converted to the world space that touches
  // use.
  const engine::Vec2 at = zeta->convertToWorldSpace(engine::Vec2(10, -zeta->getContentSize().height / 2));
  // Near the row's left end: the scene's Play button lies over its right end here.
  tap(at);
  // The other tests pass the choice in by code. Here the touch itself has to reach the row, set
  // the value and close the box.
  EXPECT_EQ(listener->getValueArgument(0)->getValue()->getText(), "zeta");
  EXPECT_EQ(PESelectBox::getCurrent(), nullptr);
}

}  // namespace
}  // namespace editortest
