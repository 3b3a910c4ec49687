// The block palette in a real window: which blocks each mode offers, the
// switch between one column and category tabs, the tabs themselves, and the
// second palette's editing of the chosen list by code and by synthetic touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/AppWindowFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Touch.h"
#include "online/PEUser.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "stage/PECharacter.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PEJsonUtils.h"

namespace {

using engine::Vec2;

struct Definition {
  std::string name;
  std::string group;
  std::string type = "defineAction";
};

// Definition entries with one label each, in the order given.
std::string library(const std::vector<Definition>& definitions) {
  std::string json = "[";
  for (const Definition& d : definitions) {
    if (json.size() > 1) json += ",";
    json += R"({"attributes":{"blockType":")" + d.type + R"(","definitionId":")" + d.name + R"(","group":")" +
            d.group + R"("},"input":[{"type":"inLabel","value":")" + (d.name[0] == '@' ? d.name.substr(1) : d.name) + R"("}]})";
  }
  return json + "]";
}

// n actions "@b00" … spread over Motion, Flow and Pen, in definition order.
std::vector<Definition> actions(int n) {
  static const char* const kGroups[] = {"Motion", "Flow", "Pen"};
  std::vector<Definition> list;
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "@b%02d", i);
    list.push_back({name, kGroups[i % 3]});
  }
  return list;
}

std::vector<std::string> names(const std::vector<PEBlock*>& blocks) {
  std::vector<std::string> out;
  for (PEBlock* block : blocks) out.push_back(block->getName());
  return out;
}

class PEBlockPickerLayerTest : public uitest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    PEBlock::clearSizeCaches();
  }
  void TearDown() override {
    for (PEBlockPickerLayer* palette : palettes) {
      palette->removeFromParent();
      palette->release();
    }
    frame();
    for (PECharacter* character : characters) character->release();
    PEListenerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
    AppDelegate::getInstance()->getCurrentUser()->forceRole(0);
    PEBlock::clearSizeCaches();
    AppWindowTest::TearDown();
  }

  PECharacter* character(const std::vector<Definition>& definitions) {
    PECharacter* c = PECharacter::create(10000001 + static_cast<int>(characters.size()), "Cat");
    c->retain();
    c->loadProgramsFromJson(parseJson(library(definitions)), false);
    PEObject::drainAutoreleasePool();
    characters.push_back(c);
    return c;
  }

  // A palette of the size in the window's lower-left corner.
  PEBlockPickerLayer* palette(bool editButtons, float width = 400) {
    PEBlockPickerLayer* p = PEBlockPickerLayer::create(nullptr, engine::Size(width, kHeight), false, editButtons);
    p->retain();
    scene->addChild(p);
    palettes.push_back(p);
    return p;
  }

  // The window point over the middle of the left part of a shown block.
  Vec2 onBlock(PEBlockPickerLayer* p, PEBlock* block) const {
    return p->blocksArea->innerNode->convertToWorldSpace(
        Vec2(block->getX() + 15, block->getY() - block->getHeight() / 2));
  }
  Vec2 onTab(PEBlockPickerLayer* p, int category) const {
    PEButton* tab = p->getTabButton(category);
    return tab->getParent()->convertToWorldSpace(tab->getPosition());
  }

  void tap(const Vec2& point) {
    began(point);
    frame();
    ended(point);
    frame();
  }

  std::vector<PECharacter*> characters;
  std::vector<PEBlockPickerLayer*> palettes;
};

TEST_F(PEBlockPickerLayerTest, TwentyBlocksShareOneColumnAndTwentyOneBringTheTabs) {
  for (int count : {20, 21}) {
    SCOPED_TRACE(count);
    PEBlockPickerLayer* p = palette(false);
    p->setCharacter(character(actions(count)), false);
    p->refresh(false);
    EXPECT_EQ(p->getShownSet().size(), static_cast<size_t>(count));
    if (count == 20) {
      EXPECT_EQ(p->getShownList().size(), 20u);
      EXPECT_FLOAT_EQ(p->tabBar->getPositionX(), -10200.0f);
      EXPECT_FLOAT_EQ(p->blocksArea->getPositionX(), 0.0f);
    } else {
      // Category 1 is selected and holds nothing; the Motion tab shows 7 blocks.
      EXPECT_TRUE(p->getShownList().empty());
      EXPECT_FLOAT_EQ(p->tabBar->getPositionX(), 0.0f);
      EXPECT_FLOAT_EQ(p->blocksArea->getPositionX(), 92.0f);
      EXPECT_FLOAT_EQ(p->blocksArea->getContentSize().width, 400.0f - 92.0f);
      p->currentCategory = PEBlock::MOTION;
      p->refresh(false);
      EXPECT_EQ(p->getShownList().size(), 7u);
      for (PEBlock* block : p->getShownSet()) {
        const bool shown = block->getCategory() == PEBlock::MOTION;
        EXPECT_EQ(block->getSprite(PEBlock::FRAME_SPRITE)->isVisible(), shown) << block->getName();
      }
      // Tabs exist for the three categories only, stacked from the top.
      EXPECT_NE(p->getTabButton(PEBlock::MOTION), nullptr);
      EXPECT_EQ(p->getTabButton(PEBlock::MESSAGE), nullptr);
      EXPECT_FLOAT_EQ(p->getTabButton(PEBlock::FLOW)->getPositionY(), -29.0f);
      EXPECT_FLOAT_EQ(p->getTabButton(PEBlock::MOTION)->getPositionY(), -71.0f);
      EXPECT_FLOAT_EQ(p->tabBar->getScrollRect().size.height, 29.0f + 42.0f * 3);
    }
  }
}

TEST_F(PEBlockPickerLayerTest, ModesChooseByListLevelTableOrEveryDefinition) {
  // Sound and pose blocks are left out without sounds and with fewer than two
  // pose images; mode 2 shows them anyway.
  std::vector<Definition> defs = {{"@forward", "Motion"}, {"@playSound", "Music"}, {"@nextPose", "Character"},
                                  {"@setPoseImage", "Character"}, {"@say", "Character"}, {"@jump", "Motion"}};
  PECharacter* cat = character(defs);
  struct Case {
    const char* label;
    int mode;
    picojson::value blockNames;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"mode 0 without names shows every definition by order, unfiltered", 0, picojson::value(),
       {"@forward", "@playSound", "@nextPose", "@setPoseImage", "@say", "@jump"}},
      {"names are looked up, also with a leading @", 0, parseJson(R"(["jump","forward","nothing","@playSound"])"),
       {"@jump", "@forward"}},
      {"mode 1 follows the content-level table (\"@say\" only here), then the rest by definition order", 1, picojson::value(),
       {"@say", "@forward", "@jump"}},
      {"mode 2 shows every definition unfiltered", 2, picojson::value(),
       {"@forward", "@playSound", "@nextPose", "@setPoseImage", "@say", "@jump"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PEBlockPickerLayer* p = palette(false);
    p->setBlockNames(c.blockNames);
    p->mode = c.mode;
    p->setCharacter(cat, false);
    p->refresh(false);
    EXPECT_EQ(names(p->getShownList()), c.expected);
  }
  // The "@" retry answers to the name it was asked by.
  EXPECT_EQ(palettes[1]->findBlock("jump")->getCallName(), "jump");
}

TEST_F(PEBlockPickerLayerTest, BlockNamesKeepOnlyTextsOfAnArray) {
  PEBlockPickerLayer* p = palette(false);
  picojson::array mixed = {picojson::value("a"), picojson::value(1.0), picojson::value(),
                           picojson::value(picojson::object{{"x", picojson::value("y")}}),
                           picojson::value(picojson::array{picojson::value("b")}), picojson::value("c"),
                           picojson::value(true)};
  p->setBlockNames(picojson::value(mixed));
  EXPECT_EQ(p->getBlockNames(), (std::vector<std::string>{"a", "c"}));
  p->setBlockNames(parseJson(R"({"a":"b"})"));
  EXPECT_TRUE(p->getBlockNames().empty());
}

TEST_F(PEBlockPickerLayerTest, ChosenListWithNewBlockAppendsTheRestAndTrashEmptiesTheSecondPalette) {
  std::vector<Definition> defs = {{"@forward", "Motion"}, {"@say", "Character"}, {"@add", "New", "defineNew"},
                                  {"@jump", "Motion"}};
  PECharacter* cat = character(defs);
  cat->setShowBlocks(parseJson(R"(["@say","@add"])"));
  PEBlockPickerLayer* first = palette(false);
  first->setCharacter(cat, false);
  first->refresh(false);
  // The NEW block brings every other definition after the chosen ones, by name.
  EXPECT_EQ(names(first->getShownList()), (std::vector<std::string>{"@say", "@add", "@forward", "@jump"}));

  PEBlockPickerLayer* second = palette(true);
  second->setBlockNames(parseJson(R"(["jump","forward"])"));
  PECharacter* plain = character({{"@forward", "Motion"}, {"@jump", "Motion"}, {"@say", "Character"}});
  second->setCharacter(plain, true);
  // Without a chosen list of its own the second palette starts from the names,
  // with copies of the definitions.
  EXPECT_EQ(names(second->chosenList), (std::vector<std::string>{"@jump", "@forward"}));
  EXPECT_EQ(plain->getDefinitions().count(second->chosenList[0]), 0u);
  second->refresh(false);
  EXPECT_FALSE(second->getOkButton()->isEnabled());

  second->getTrashButton()->tap();
  EXPECT_TRUE(second->chosenList.empty());
  EXPECT_TRUE(second->getShownList().empty());
  EXPECT_TRUE(second->isModified());
  EXPECT_TRUE(second->getOkButton()->isEnabled());

  // Inserting: unknown and already chosen names are refused.
  EXPECT_FALSE(second->insertChosenBlock("nothing", nullptr));
  EXPECT_TRUE(second->insertChosenBlock("say", nullptr));
  EXPECT_FALSE(second->insertChosenBlock("@say", nullptr));
  EXPECT_TRUE(second->insertChosenBlock("jump", nullptr));
  second->refresh(false);
  EXPECT_EQ(names(second->getShownList()), (std::vector<std::string>{"@say", "@jump"}));
  // Before the first block lower than the touch point.
  const Vec2 between = onBlock(second, second->getShownList()[1]) + Vec2(0, second->getShownList()[1]->getHeight());
  engine::Touch touch;
  touch.setTouchInfo(0, between.x, kHeight - between.y);
  EXPECT_TRUE(second->insertChosenBlock("forward", &touch));
  EXPECT_EQ(names(second->chosenList), (std::vector<std::string>{"@say", "@forward", "@jump"}));

  int done = 0;
  second->doneCallback = [&done] { ++done; };
  second->getOkButton()->tap();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(second->isModified());
  EXPECT_FALSE(second->getOkButton()->isEnabled());

  // Emptied and modified: the first palette offers nothing until confirmed
  // or reloaded.
  PEBlockPickerLayer* emptied = palette(true);
  emptied->setCharacter(plain, true);
  emptied->getTrashButton()->tap();
  emptied->mode = 0;
  EXPECT_TRUE(emptied->getShownSet().empty());
  emptied->setCharacter(plain, true);
  emptied->refresh(false);
  EXPECT_EQ(emptied->getShownList().size(), 3u);
}

TEST_F(PEBlockPickerLayerTest, VariableBlocksShowUnderTheSharedTabWhichTheLabelFollows) {
  std::vector<Definition> defs = actions(21);
  defs.push_back({"defineVariable", "New", "defineAction"});
  defs.push_back({"@counter", "Variable"});
  PEBlockPickerLayer* p = palette(false);
  int told = -1;
  p->groupCallback = [&told](int category) { told = category; };
  p->setCharacter(character(defs), false);
  p->refresh(false);
  // One tab for Variable and New; while it holds only variable blocks it says "Variable".
  ASSERT_NE(p->getTabButton(PEBlock::NEW), nullptr);
  EXPECT_EQ(p->getTabButton(PEBlock::VARIABLE), nullptr);
  EXPECT_EQ(p->getTabButton(PEBlock::NEW)->getName(), "Variable");

  p->getTabButton(PEBlock::NEW)->tap();
  EXPECT_EQ(p->currentCategory, PEBlock::NEW);
  EXPECT_EQ(told, PEBlock::NEW);
  EXPECT_EQ(names(p->getShownList()), (std::vector<std::string>{"defineVariable", "@counter"}));

  // Another New block turns the label to "New".
  defs.push_back({"@make", "New", "defineNew"});
  p->setCharacter(character(defs), false);
  p->refresh(false);
  EXPECT_EQ(p->getTabButton(PEBlock::NEW)->getName(), "New");
  EXPECT_EQ(p->getShownList().size(), 3u);

  p->getTabButton(PEBlock::PEN)->tap();
  EXPECT_EQ(told, PEBlock::PEN);
  EXPECT_EQ(p->getShownList().size(), 7u);
}

TEST_F(PEBlockPickerLayerTest, RevealWidthOverlayAndVisibility) {
  PEBlockPickerLayer* p = palette(false, 264);
  p->setCharacter(character(actions(25)), false);
  p->refresh(false);
  struct Case {
    float reveal, tabs, blocks;
  };
  for (const Case& c : {Case{50, 50, 0}, Case{92, 92, 0}, Case{150, 92, 58}}) {
    p->setRevealWidth(c.reveal);
    EXPECT_FLOAT_EQ(p->tabBar->getContentSize().width, c.tabs) << c.reveal;
    EXPECT_FLOAT_EQ(p->blocksArea->getContentSize().width, c.blocks) << c.reveal;
  }
  p->setRevealWidth(-1);
  EXPECT_FLOAT_EQ(p->blocksArea->getContentSize().width, 58.0f);

  p->show();
  p->setDeleteOverlayVisible(true);
  EXPECT_TRUE(p->getDeleteOverlay()->isVisible());
  EXPECT_FLOAT_EQ(p->getDeleteOverlay()->getContentSize().width, 264.0f);
  p->setDeleteOverlayVisible(false);
  EXPECT_FALSE(p->getDeleteOverlay()->isVisible());

  engine::Touch inside;
  inside.setTouchInfo(0, 100, 200);
  EXPECT_TRUE(p->containsTouch(&inside));
  p->hide();
  EXPECT_FALSE(p->containsTouch(&inside));
  EXPECT_FLOAT_EQ(p->blocksArea->getPositionX(), -10200.0f);
}

// Second palette of 25 blocks in the window: tabs switch by touch, a sideways
// pull drags a block to a new place, a vertical one scrolls, and a block
// dropped over the tab column leaves the chosen list.
TEST_F(PEBlockPickerLayerTest, SecondPaletteSwitchesTabsAndReordersByTouch) {
  PECharacter* cat = character(actions(25));
  PEBlockPickerLayer* p = palette(true);
  p->setBlockNames(parseJson(R"([])"));
  std::vector<std::string> all;
  for (const Definition& d : actions(25)) all.push_back(d.name);
  picojson::array list;
  for (const std::string& name : all) list.emplace_back(name);
  p->setBlockNames(picojson::value(list));
  p->setCharacter(cat, true);
  p->refresh(false);
  frame();

  tap(onTab(p, PEBlock::FLOW));
  EXPECT_EQ(p->currentCategory, PEBlock::FLOW);
  tap(onTab(p, PEBlock::MOTION));
  ASSERT_EQ(p->currentCategory, PEBlock::MOTION);
  frames(3);
  screenshot("palette_motion_tab");
  ASSERT_EQ(names(p->getShownList()), (std::vector<std::string>{"@b00", "@b03", "@b06", "@b09", "@b12", "@b15",
                                                                 "@b18", "@b21", "@b24"}));

  // A vertical pull of 20 points does not drag.
  PEBlock* first = p->getShownList()[0];
  Vec2 start = onBlock(p, first);
  began(start);
  step();
  moved(start + Vec2(0, -20));
  step();
  EXPECT_EQ(p->getDraggedBlock(), nullptr);
  ended(start + Vec2(0, -20));
  frames(40);

  // 20 points sideways and 10 down starts the drag; the block moves below the third one.
  start = onBlock(p, first);
  PEBlock* third = p->getShownList()[2];
  const Vec2 target(start.x + 20, onBlock(p, third).y - third->getHeight() / 2 - 5);
  began(start);
  step();
  moved(start + Vec2(20, -10));
  step();
  ASSERT_EQ(p->getDraggedBlock(), first);
  for (int i = 1; i <= 10; ++i) {
    moved(start + Vec2(20, -10) + (target - start - Vec2(20, -10)) * (static_cast<float>(i) / 10.0f));
    step();
  }
  ended(target);
  frames(40);
  screenshot("palette_reordered");
  EXPECT_EQ(p->getDraggedBlock(), nullptr);
  EXPECT_TRUE(p->isModified());
  EXPECT_TRUE(p->getOkButton()->isEnabled());
  EXPECT_EQ(names(p->getShownList()), (std::vector<std::string>{"@b03", "@b06", "@b00", "@b09", "@b12", "@b15",
                                                                 "@b18", "@b21", "@b24"}));
  // Blocks of the other tabs keep their places after the shown ones.
  ASSERT_EQ(p->chosenList.size(), 25u);
  EXPECT_EQ(p->chosenList[2]->getName(), "@b00");
  EXPECT_EQ(p->chosenList[9]->getName(), "@b01");
  // Every shown block sits in one column again.
  for (PEBlock* block : p->getShownList()) EXPECT_FLOAT_EQ(block->getX(), 10.0f) << block->getName();

  // Dropped at x 50, over the tab column, the block leaves the list.
  PEAudio::takeRequests();
  PEBlock* dropped = p->getShownList()[0];
  start = onBlock(p, dropped);
  began(start);
  step();
  moved(start + Vec2(-20, 0));
  step();
  ASSERT_EQ(p->getDraggedBlock(), dropped);
  moved(Vec2(50, start.y));
  step();
  ended(Vec2(50, start.y));
  frames(20);
  EXPECT_EQ(p->chosenList.size(), 24u);
  EXPECT_EQ(p->getShownList().size(), 8u);
  const auto sounds = PEAudio::takeRequests();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back().path, "se/cancel.m4a");
}

// With 20 blocks or fewer there is no tab column: a block dropped at x 50 is
// still inside the palette and stays.
TEST_F(PEBlockPickerLayerTest, DropAtFiftyKeepsTheBlockWithoutTabs) {
  PEBlockPickerLayer* p = palette(true);
  p->setBlockNames(parseJson(R"(["b00","b01","b02"])"));
  p->setCharacter(character(actions(3)), true);
  p->refresh(false);
  frame();
  PEBlock* first = p->getShownList()[0];
  const Vec2 start = onBlock(p, first);
  began(start);
  step();
  moved(start + Vec2(30, 0));
  step();
  ASSERT_EQ(p->getDraggedBlock(), first);
  moved(Vec2(50, start.y - 2));
  step();
  ended(Vec2(50, start.y - 2));
  frames(30);
  EXPECT_EQ(p->chosenList.size(), 3u);
  EXPECT_EQ(names(p->getShownList()), (std::vector<std::string>{"@b00", "@b01", "@b02"}));
}

}  // namespace
