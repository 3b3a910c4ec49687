/*
 * Checks the fixed tables and small rules behind a block: sizes by kind, names and colours by
 * category, and who gets to see it. Most tests run rows of inputs and expected results through one
 * loop, with a trace or message naming the row that failed. Visibility and the width of an empty
 * part also depend on the current user, so those tests change that user before asking the block.
 * The last tests cover the static maps that blocks share and the handler a clone takes with it.
 */
#include <gtest/gtest.h>

#include "BlockFixture.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"

namespace {

using blocktest::BlockTest;

// Adds a reset of the current user to the common fixture, for the tests below that change it.
class PEBlockTablesTest : public BlockTest {
 protected:
  // The user is reached through AppDelegate and is not owned by a test, so a role, lesson or list
  // setting left behind would change the results of later ones. A test that alters another user
  // setting should reset it here too.
  void TearDown() override {
    PEUser* user = AppDelegate::getInstance()->getCurrentUser();
    user->forceRole(0);
    user->setLessonNo(0);
    user->setShowVAList(false);
    BlockTest::TearDown();
  }
};

// Sizes fall into three groups: 60 by 35 for statement-like kinds, 35 by 35 for FUNCTION and 12 by
// 12 for the small parts. Size does not tell whether a value is returned: LABEL and ADD_VALUE are
// as small as VALUE but return none.
TEST_F(PEBlockTablesTest, KindsGiveMinimumSizesAndWhetherTheyReturnAValue) {
  struct Case {
    PEBlockKind kind;
    float width, height;
    bool returnsValue;
  };
  const Case cases[] = {
      {PEBlockKind::ACTION, 60, 35, false},     {PEBlockKind::FUNCTION, 35, 35, true},
      {PEBlockKind::VALUE, 12, 12, true},       {PEBlockKind::VARIABLE, 12, 12, true},
      {PEBlockKind::LOOP, 60, 35, false},       {PEBlockKind::IF, 60, 35, false},
      {PEBlockKind::IFELSE, 60, 35, false},     {PEBlockKind::DEFINE, 60, 35, false},
      {PEBlockKind::LISTENER, 60, 35, false},   {PEBlockKind::LABEL, 12, 12, false},
      {PEBlockKind::LABEL_ELSE, 12, 12, false}, {PEBlockKind::LABEL_IMG, 12, 12, false},
      {PEBlockKind::ADD_VALUE, 12, 12, false},  {PEBlockKind::NEW, 60, 35, false},
  };
  for (const Case& c : cases) {
    // One category for the whole table, so the expected colour is the same in each row and does
    // not depend on the kind.
    PEBlock* block = make(c.kind, "", PEBlock::PEN);
    SCOPED_TRACE(block->getKind());
    EXPECT_EQ(block->getMinimumSize().width, c.width);
    EXPECT_EQ(block->getMinimumSize().height, c.height);
    EXPECT_EQ(block->returnsValue(), c.returnsValue);
    EXPECT_EQ(block->getCategory(), PEBlock::PEN);
    EXPECT_EQ(block->getColor(), engine::Color3B(50, 100, 255));
    EXPECT_EQ(block->getBaseColor(), engine::Color3B(50, 100, 255));
    EXPECT_STREQ(block->className(), "PEBlock");
  }
  PEBlock* fresh = make(PEBlockKind::ACTION);
  EXPECT_EQ(fresh->getDefinitionOrder(), -1);
  EXPECT_EQ(fresh->getSpacingX(), 6);
  EXPECT_EQ(fresh->getTextColor(), engine::Color3B(255, 255, 255));
  EXPECT_EQ(fresh->getId(), 0);
}

// Each row is checked both ways, number to name and name to number. Titles are separate from
// names: category 2 is "Flow" by name but "Control" on screen.
TEST_F(PEBlockTablesTest, CategoryNamesColoursAndTitles) {
  struct Case {
    int category;
    const char* name;
    const char* title;
    engine::Color3B color;
  };
  const Case cases[] = {
      {0, "Internal", "", {255, 255, 255}},         {1, "Message", "Events", {255, 160, 160}},
      {2, "Flow", "Control", {255, 160, 22}},       {3, "Motion", "Motion", {255, 255, 60}},
      {4, "Angle", "Angle", {204, 255, 153}},       {5, "Character", "Sprites", {77, 173, 50}},
      {6, "Operator", "Operator", {255, 96, 96}},   {7, "Sensing", "Sensing", {44, 220, 255}},
      {8, "Variable", "Variable", {220, 128, 255}}, {9, "New", "New", {220, 128, 255}},
      {10, "Pen", "Pen", {50, 100, 255}},           {11, "Music", "Music", {18, 189, 140}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PEBlock::getCategoryName(c.category), c.name);
    EXPECT_EQ(PEBlock::getCategoryFromName(c.name), c.category);
    EXPECT_EQ(PEBlock::getCategoryColor(c.category), c.color) << c.name;
    // Category 0 has no title, so its row expects an empty string and not a translated one.
    EXPECT_EQ(PEBlock::getCategoryTitle(c.category), c.title[0] ? tr(c.title) : "") << c.name;
  }
  // The lookup is case-sensitive, and an unknown name gives 0, the same number as "Internal". A
  // caller cannot tell the two apart by the result.
  EXPECT_EQ(PEBlock::getCategoryFromName("motion"), 0);
  EXPECT_EQ(PEBlock::getCategoryFromName(""), 0);
  EXPECT_EQ(PEBlock::getCategoryName(12), "");
  EXPECT_EQ(PEBlock::getCategoryTitle(12), "");
  EXPECT_EQ(PEBlock::getCategoryTitle(-1), "");

  // An unknown category draws black, and stays black once in the table.
  PEBlock* odd = make(PEBlockKind::ACTION, "", 42);
  EXPECT_EQ(odd->getColor(), engine::Color3B(0, 0, 0));
  EXPECT_EQ(PEBlock::getCategoryColor(42), engine::Color3B(0, 0, 0));
  // Asking for an unknown number must leave the known entries as they were.
  EXPECT_EQ(PEBlock::getCategoryColor(3), engine::Color3B(255, 255, 60));
}

// A block without a colour of its own follows its category. Once setColor has been used, a change
// of category moves the base colour alone.
TEST_F(PEBlockTablesTest, SetCategoryKeepsAColourOfItsOwn) {
  PEBlock* plain = make(PEBlockKind::ACTION, "", PEBlock::MOTION);
  plain->setCategory(PEBlock::SENSING);
  EXPECT_EQ(plain->getColor(), engine::Color3B(44, 220, 255));
  EXPECT_EQ(plain->getBaseColor(), engine::Color3B(44, 220, 255));

  PEBlock* coloured = make(PEBlockKind::ACTION, "", PEBlock::MOTION);
  coloured->setColor(engine::Color3B(1, 2, 3));
  coloured->setCategory(PEBlock::PEN);
  EXPECT_EQ(coloured->getColor(), engine::Color3B(1, 2, 3));
  EXPECT_EQ(coloured->getBaseColor(), engine::Color3B(50, 100, 255));
}

TEST_F(PEBlockTablesTest, HideLevelNames) {
  EXPECT_EQ(PEBlock::getHideLevelName(0), tr("Student"));
  EXPECT_EQ(PEBlock::getHideLevelName(1), tr("Teacher"));
  EXPECT_EQ(PEBlock::getHideLevelName(2), tr("Developer"));
  // Numbers outside 0 to 2 share one name, negative ones included.
  for (int level : {3, 4, -1}) EXPECT_EQ(PEBlock::getHideLevelName(level), tr("Hide"));
}

// The rows fit one rule: a block is hidden when its hide level is above the user's role and not
// below the level asked about. With role 0 and hide level 1 it is hidden for level 1 (1 > 0, 1 >=
// 1) but shown for level 2.
TEST_F(PEBlockTablesTest, IsHiddenForByRoleAndLevel) {
  struct Case {
    int role, hideLevel, level;
    bool hidden;
  };
  const Case cases[] = {
      {0, 0, 0, false}, {0, 1, 1, true},  {0, 2, 1, true}, {0, 1, 2, false}, {1, 1, 1, false},
      {1, 2, 2, true},  {2, 2, 2, false}, {2, 3, 0, true}, {0, 3, 0, true},  {0, 0, 1, false},
  };
  PEBlock* block = make(PEBlockKind::ACTION);
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  for (const Case& c : cases) {
    user->forceRole(c.role);
    block->setHideLevel(c.hideLevel);
    EXPECT_EQ(block->isHiddenFor(c.level), c.hidden) << c.role << "/" << c.hideLevel << "/" << c.level;
  }
}

// Width 0 needs everything at once: role 0, a lesson below 10, the list setting off, kind
// ADD_VALUE and an empty input. The first row meets all of these, and each later row breaks one
// and gets the normal 12.
TEST_F(PEBlockTablesTest, AnEmptyAddValuePartTakesNoRoomForStudentsWithoutValueLists) {
  struct Case {
    int role;
    int lesson;
    const char* showList;
    PEBlockKind kind;
    const char* value;
    float width;
  };
  const Case cases[] = {
      {0, 9, "", PEBlockKind::ADD_VALUE, "", 0},     {0, 10, "", PEBlockKind::ADD_VALUE, "", 12},
      {0, 0, "1", PEBlockKind::ADD_VALUE, "", 12},   {1, 0, "", PEBlockKind::ADD_VALUE, "", 12},
      {0, 0, "", PEBlockKind::ADD_VALUE, "$_x", 12}, {0, 0, "", PEBlockKind::VALUE, "", 12},
  };
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  for (const Case& c : cases) {
    user->forceRole(c.role);
    // Lessons 9 and 10 in the first two rows sit on either side of the limit.
    user->setLessonNo(c.lesson);
    user->setShowVAList(std::string(c.showList) == "1");
    PEBlock* block = make(c.kind);
    block->setInputValue(c.value);
    EXPECT_EQ(block->getInputValue(), c.value);
    EXPECT_EQ(block->getMinimumSize().width, c.width) << c.role << " " << c.lesson << " " << c.showList;
  }
}

TEST_F(PEBlockTablesTest, TintCountdownsForgetDestroyedBlocks) {
  PEBlock* kept = make(PEBlockKind::ACTION);
  // Made directly instead of through the fixture's make, so no one else holds it and the drain
  // below destroys it, while "kept" survives.
  PEBlock* gone = PEBlock::create(PEBlockKind::ACTION, 3);
  PEBlock::getTintCountdowns()[kept] = 10;
  PEBlock::getTintCountdowns()[gone] = 4;
  PEObject::drainAutoreleasePool();
  // The map is keyed by raw pointer, so a destroyed block has to take its entry with it; a new
  // block at the same address could otherwise inherit the countdown. The old pointer serves as a
  // key here and is not dereferenced.
  EXPECT_EQ(PEBlock::getTintCountdowns().count(gone), 0u);
  EXPECT_EQ(PEBlock::getTintCountdowns().at(kept), 10);
  PEBlock::clearTintCountdowns();
  EXPECT_TRUE(PEBlock::getTintCountdowns().empty());

  // The caches are shared by all blocks, so one entry in each is enough to show that a single call
  // empties both.
  PEBlock::getTextSizeCache()["hello"] = engine::Size(30, 14);
  PEBlock::getImageSizeCache()["a.png"] = engine::Size(8, 8);
  PEBlock::clearSizeCaches();
  EXPECT_TRUE(PEBlock::getTextSizeCache().empty());
  EXPECT_TRUE(PEBlock::getImageSizeCache().empty());
}

// The clone gets its own copy of the handler. The lambda captures the counter by reference, so a
// call through the clone is seen in the same variable.
TEST_F(PEBlockTablesTest, BreakPointHandlersAreCopiedWithTheBlock) {
  PEBlock* hat = make(PEBlockKind::LISTENER, "~onStart");
  int calls = 0;
  hat->setBreakPointHandler([&calls](PEProcessor*, PEBlock*) { return ++calls > 0; });
  PEBlock* copy = hat->clone();
  ASSERT_TRUE(copy->getBreakPointHandler());
  // A null processor is fine here because the lambda ignores both arguments. The first call raises
  // the counter to 1 and so returns true.
  EXPECT_TRUE(copy->getBreakPointHandler()(nullptr, copy));
  EXPECT_EQ(calls, 1);
  // Assigning null removes the handler, and the getter's result then tests as false.
  hat->setBreakPointHandler(nullptr);
  EXPECT_FALSE(hat->getBreakPointHandler());
}

}  // namespace
