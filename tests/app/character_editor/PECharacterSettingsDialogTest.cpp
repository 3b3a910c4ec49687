// The "Sprite Settings" dialog: its rows per kind of character and role, the
// grid size's clamp, the pickable characters' text both ways, block limits
// that only a whole JSON object changes, OK applying and the close button discarding.
#include <gtest/gtest.h>

#include "app/character_editor/CharacterListFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "engine/2d/MenuItem.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"

namespace listtest {
namespace {

class CharacterSettingsDialogTest : public CharacterListTest {
 protected:
  // Opens the dialog of the character and answers its box.
  PEDialogBox* open(PECharacter* character) {
    // The dialog takes no argument and works on the selected character, so the selection has to
    // come first.
    list->selectCharacter(character);
    list->showSettingsDialog();
    frame();
    return PEDialogBox::openDialogBoxes.empty() ? nullptr : PEDialogBox::openDialogBoxes.back();
  }
  // Answers the first scrolling layer directly inside the box's content, or null. The null case
  // lets a test tell the settings dialog from a box without rows.
  static PEScrollingLayer* rowsOf(PEDialogBox* box) {
    for (engine::Node* child : box->contentLayer->getChildren()) {
      if (auto* rows = dynamic_cast<PEScrollingLayer*>(child)) return rows;
    }
    return nullptr;
  }
  // Rows are found by their node name, which is the row's English title. Null means that the row
  // is absent or is not an input box.
  static PEInputBox* control(PEDialogBox* box, const std::string& row) {
    PEScrollingLayer* rows = rowsOf(box);
    return rows != nullptr ? dynamic_cast<PEInputBox*>(rows->innerNode->getChildByName(row)) : nullptr;
  }
  // Lists the rows from top to bottom. Since y grows upwards and the sort is ascending, y is
  // negated: a row at -30 gets the key 30 and comes before one at -90. The box must have a
  // scrolling layer, as it is used unchecked.
  static std::vector<std::string> rowNames(PEDialogBox* box) {
    std::vector<std::pair<float, std::string>> found;
    for (engine::Node* child : rowsOf(box)->innerNode->getChildren()) {
      if (dynamic_cast<PEInputBox*>(child) != nullptr) found.emplace_back(-child->getPositionY(), child->getName());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (const auto& [y, name] : found) names.push_back(name);
    return names;
  }
  static void tapOk(PEDialogBox* box) {
    auto* ok = dynamic_cast<PEButton*>(box->contentLayer->getChildByName("OK"));
    ASSERT_NE(ok, nullptr);
    ok->tap();
  }
};

TEST_F(CharacterSettingsDialogTest, RowsFollowTheKindOfCharacterAndTheRole) {
  loadFixture();
  struct Case {
    const char* what;
    bool useBackdrop;
    int role;
    std::vector<std::string> rows;
    // Each row takes 60: three rows make 180, four 240, five 300 and six 360.
    float contentHeight;
  } cases[] = {
      {"backdrop, teacher", true, 1, {"Show to student", "Grid size", "Enable call counts"}, 180},
      {"sprite, teacher", false, 1, {"Show to student", "Enable dragging", "Enable call counts", "Show Sprite Frame"}, 240},
      {"backdrop, developer", true, 2,
       {"Show to student", "Grid size", "Enable call counts", "Pickable Sprites", "Max blocks"}, 300},
      {"sprite, developer", false, 2,
       {"Show to student", "Enable dragging", "Enable call counts", "Show Sprite Frame", "Pickable Sprites", "Max blocks"},
       360},
  };
  for (const Case& c : cases) {
    // The role is set before the dialog opens, because the rows shown depend on it.
    setRole(c.role);
    PEDialogBox* box = open(c.useBackdrop ? backdrop : cat);
    ASSERT_NE(box, nullptr) << c.what;
    EXPECT_EQ(rowNames(box), c.rows) << c.what;
    PEScrollingLayer* rows = rowsOf(box);
    EXPECT_EQ(rows->getScrollRect().size.height, c.contentHeight) << c.what;
    // Scrolling is on only when the rows are taller than the layer that shows them.
    EXPECT_EQ(rows->verticalScrollEnabled, c.contentHeight > rows->getContentSize().height) << c.what;
    // An inner node as high as the layer itself is the scroll position at the top, so the first
    // row is in view.
    EXPECT_EQ(rows->innerNode->getPositionY(), rows->getContentSize().height) << c.what;
    frames(2);
    screenshot(std::string("character_settings_") + (c.useBackdrop ? "backdrop_" : "sprite_") +
               std::to_string(c.role));
    // Closed before the next case, so the last open box is again the one just asked for.
    box->closeButton->tap();
    frame();
  }
}

TEST_F(CharacterSettingsDialogTest, GridSizeIsClampedWhenTheKeyboardClosesAndStoredOnOk) {
  setRole(1);
  loadFixture();
  editor->gridSize = 20;
  PEDialogBox* box = open(backdrop);
  PEInputBox* grid = control(box, "Grid size");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getText(), "20");
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"250", "100"}, {"-5", "0"}, {"", "0"}, {"42", "42"}, {"1.5", "1.5"}, {" 7", "7"}};
  for (const Case& c : cases) {
    // Setting the text does not clamp it; that happens when the keyboard closes, so the handler is
    // called by hand. The limits are 0 and 100, empty text becomes 0, a fraction in range stays as
    // typed and a leading space is dropped.
    grid->setText(c.typed);
    grid->onKeyboardDismissed();
    EXPECT_EQ(grid->getText(), c.shown) << c.typed;
  }
  grid->setText("250");
  grid->onKeyboardDismissed();
  tapOk(box);
  EXPECT_EQ(editor->gridSize, 100);
  // A text that is not a whole number is read by its leading number.
  box = open(backdrop);
  // The keyboard handler is left out here, so OK itself has to make a number of the raw text:
  // "12abc" gives 12.
  control(box, "Grid size")->setText("12abc");
  tapOk(box);
  EXPECT_EQ(editor->gridSize, 12);
}

TEST_F(CharacterSettingsDialogTest, OkAppliesTheFlagsAndTheCloseButtonDiscardsThem) {
  setRole(1);
  loadFixture();
  PEDialogBox* box = open(cat);
  // Three of the rows state the opposite of their flag: "Yes" here means that invisibleOnPalet,
  // noManualMove or noSpriteFrame is false. Only the call counts row has the same sense as its
  // flag.
  EXPECT_EQ(control(box, "Show to student")->getText(), "Yes");
  EXPECT_EQ(control(box, "Enable dragging")->getText(), "Yes");
  EXPECT_EQ(control(box, "Enable call counts")->getText(), "No");
  EXPECT_EQ(control(box, "Show Sprite Frame")->getText(), "Yes");
  // Every row is turned to its other answer, so a single value applied in spite of the close
  // button would show below.
  for (const char* row : {"Show to student", "Enable dragging", "Show Sprite Frame"}) control(box, row)->setText("No");
  control(box, "Enable call counts")->setText("Yes");
  box->closeButton->tap();
  frame();
  EXPECT_FALSE(cat->invisibleOnPalet);
  EXPECT_FALSE(cat->noManualMove);
  EXPECT_FALSE(cat->enableCallCounts);
  EXPECT_FALSE(cat->noSpriteFrame);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());

  // The discarded box is not used again; a new one is opened and given the same answers, so the
  // only difference is the button that ends it.
  box = open(cat);
  for (const char* row : {"Show to student", "Enable dragging", "Show Sprite Frame"}) control(box, row)->setText("No");
  control(box, "Enable call counts")->setText("Yes");
  tapOk(box);
  frame();
  EXPECT_TRUE(cat->invisibleOnPalet);
  EXPECT_TRUE(cat->noManualMove);
  EXPECT_TRUE(cat->enableCallCounts);
  EXPECT_TRUE(cat->noSpriteFrame);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  // The character stays in the list.
  EXPECT_EQ(list->getShownCharacters().size(), 3u);

  // The rows open as the flags now are.
  box = open(cat);
  EXPECT_EQ(control(box, "Show to student")->getText(), "No");
  EXPECT_EQ(control(box, "Enable dragging")->getText(), "No");
  EXPECT_EQ(control(box, "Enable call counts")->getText(), "Yes");
  EXPECT_EQ(control(box, "Show Sprite Frame")->getText(), "No");
  // The Yes/No box offers its two answers instead of the keyboard.
  control(box, "Show to student")->onTap();
  frame();
  frames(2);
  screenshot("character_settings_yes_no");
  // The answer box is closed here so that it does not stay open after the test.
  PESelectBox::close();
}

TEST_F(CharacterSettingsDialogTest, PickableSpritesReadAndWriteNamesAndIds) {
  setRole(2);
  loadFixture();
  // 42 belongs to no character, so it is missing from the text. Each name found is followed by a
  // comma, the last one too.
  cat->pickableCharacters = {10000002, 42, 10000003};
  PEDialogBox* box = open(cat);
  // Unknown ids are left out; hidden characters count.
  EXPECT_EQ(control(box, "Pickable Sprites")->getText(), "Dog,Ghost,");
  // The trailing comma adds no entry. In "10000002, Dog" the name keeps its leading space and
  // matches nobody; had it matched, the id would appear twice, as it does for "Cat,Cat". Unknown
  // names and unknown numbers such as 77 are dropped.
  struct Case {
    const char* text;
    std::vector<int32_t> ids;
  } cases[] = {
      {"Dog,Ghost,", {10000002, 10000003}},
      {"10000002, Dog", {10000002}},
      {"1,Cat,Cat,Nobody,77", {1, 10000001, 10000001}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(list->parsePickableText(c.text), c.ids) << c.text;
  control(box, "Pickable Sprites")->setText("Ghost,10000001");
  tapOk(box);
  // The ids follow the order of the text, names and numbers mixed, and replace the old list
  // entirely, the unknown 42 included.
  EXPECT_EQ(cat->pickableCharacters, (std::vector<int32_t>{10000003, 10000001}));
}

TEST_F(CharacterSettingsDialogTest, MaxBlocksChangeOnlyForAWholeJsonObject) {
  setRole(2);
  loadFixture();
  // The limit is given as the text "3" and is kept as the number 3, yet the dialog shows it in
  // quotes again.
  cat->setMaxBlocks(parseJson(R"({"move":"3"})"));
  PEDialogBox* box = open(cat);
  EXPECT_EQ(control(box, "Max blocks")->getText(), R"({"move":"3"})");
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  // A cut object, an array, plain words and an empty text must each leave the limit of 3 for
  // "move" as it was.
  for (const char* invalid : {R"({"move":"5")", "[1]", "nonsense", ""}) {
    control(box, "Max blocks")->setText(invalid);
    tapOk(box);
    EXPECT_EQ(cat->getMaxBlocks(), (std::map<std::string, int32_t>{{"move", 3}})) << invalid;
    // OK ends the dialog, so each round needs a new one. The box opened in the last round is the
    // one used after the loop.
    box = open(cat);
  }
  PELog_SetEnabled(false);
  EXPECT_NE(log.text().find("parseJson failed"), std::string::npos);
  control(box, "Max blocks")->setText(R"({"turn":"2"})");
  tapOk(box);
  // The new object replaces the old limits instead of adding to them: "move" is gone.
  EXPECT_EQ(cat->getMaxBlocks(), (std::map<std::string, int32_t>{{"turn", 2}}));
  // With no limits the text is an empty object.
  cat->setMaxBlocks(parseJson("{}"));
  box = open(cat);
  EXPECT_EQ(control(box, "Max blocks")->getText(), "{}");
}

TEST_F(CharacterSettingsDialogTest, TheMenuEntryOpensTheDialogOnTheNextUpdate) {
  setRole(1);
  loadFixture();
  list->showCharacterMenu(cat);
  PEDialogBox* menu = PEDialogBox::openDialogBoxes.back();
  // Without a sender the menu just closes and no entry is carried out.
  list->onMenuTapped(nullptr);
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  list->showCharacterMenu(cat);
  menu = PEDialogBox::openDialogBoxes.back();
  // The handler goes by the sender's tag alone, so an item that was never part of the menu will
  // do.
  auto* item = engine::MenuItem::create();
  item->setTag(PECharacterPickerLayer::SPRITE_SETTINGS);
  list->onMenuTapped(item);
  // The menu is already gone while the dialog is still to come; it opens in the update that the
  // next frame runs.
  EXPECT_TRUE(PEDialogBox::openDialogBoxes.empty());
  frame();
  ASSERT_EQ(PEDialogBox::openDialogBoxes.size(), 1u);
  EXPECT_NE(PEDialogBox::openDialogBoxes.back(), menu);
  // Having rows shows that the new box is the settings dialog, not just some other box.
  EXPECT_NE(rowsOf(PEDialogBox::openDialogBoxes.back()), nullptr);
}

}  // namespace
}  // namespace listtest
