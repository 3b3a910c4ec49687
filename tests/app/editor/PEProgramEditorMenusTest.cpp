// The block menus: the canvas menu of a chain held for one second (by role
// and lesson level), the definition menu of a user block in the palette, and
// the add-value block of a header.
#include <gtest/gtest.h>

#include <cmath>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "script/PEVariable.h"
#include "ui/PEDialogBox.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

// Drives the editor scene through its block menus and checks which items appear, what a tap on
// them does, and what state the editor is left in. Most tests open the editor, show the cat's code
// view, pick a program by event name, then either call the long-press routine directly or fake a
// held press and run updates until the menu opens. Items are found by tag and passed to the
// editor's tap handler, which also accepts the menu itself as a tap beside the items. The current
// user's lesson number lives outside the scene, so it is reset after each test.
class PEProgramEditorMenusTest : public EditorSceneTest {
 protected:
  void TearDown() override {
    AppDelegate::getInstance()->getCurrentUser()->setLessonNo(0);
    EditorSceneTest::TearDown();
  }

  // Returns the first program with exactly this name, or nullptr. Most callers use the result
  // unchecked, so the scene's cat must hold the event they ask for.
  static PEBlock* program(PECharacter* character, const std::string& event) {
    for (PEBlock* each : character->getPrograms()) {
      if (each->getName() == event) return each;
    }
    return nullptr;
  }

  // The tags of the open block menu's items, in order; empty without a menu.
  std::vector<int> menuTags() const {
    std::vector<int> tags;
    // A closed menu reads as an empty list, so a case that expects no menu can compare against {}
    // like the others.
    if (editor->blockMenu == nullptr || editor->blockMenu->menu == nullptr) return tags;
    for (engine::Node* child : editor->blockMenu->menu->getChildren()) {
      // Children that are not menu items are skipped, so decoration in the menu does not disturb
      // the expected tags.
      if (dynamic_cast<engine::MenuItem*>(child) != nullptr) tags.push_back(child->getTag());
    }
    return tags;
  }

  // Every text shown under the node.
  static void collectTexts(engine::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) collectTexts(child, out);
  }
  std::vector<std::string> menuTexts() const {
    std::vector<std::string> texts;
    if (editor->blockMenu != nullptr) collectTexts(editor->blockMenu, texts);
    return texts;
  }
  static bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  // Gives nullptr when no menu is open or when the tag is absent, since a dynamic_cast of a null
  // pointer stays null.
  engine::MenuItem* menuItem(int tag) const {
    if (editor->blockMenu == nullptr || editor->blockMenu->menu == nullptr) return nullptr;
    return dynamic_cast<engine::MenuItem*>(editor->blockMenu->menu->getChildByTag(tag));
  }

  // The state the canvas's touch handler leaves while a chain is held: the
  // chain lifted, the press counter running and the finger's path box.
  void holdChain(PEBlock* chain, const engine::Vec2& wander) {
    // The faked hold owns one reference to the chain. A test whose drag never ends has to clear
    // the editor's fields and release the chain itself.
    chain->retain();
    editor->draggedChain = chain;
    editor->draggingBlock = true;
    // The counter starts at 1 because 0 is the idle state, which the menu test expects again once
    // the second is over.
    editor->pressFrames = 1;
    editor->touchStart = engine::Vec2(400, 300);
    editor->touchMin = editor->touchStart;
    editor->touchMax = editor->touchStart + wander;
    editor->touchPrev = editor->touchMax;
  }

  // Runs the editor's per-frame update for one second and two frames more.
  void holdForASecond() {
    // The second is counted in frames: at 60 fps this makes 62 direct updates, with no real
    // waiting. The two extra frames keep the result clear of the exact boundary.
    const int second = static_cast<int>(std::lround(PETimerManager::getInstance()->getFps()));
    for (int i = 0; i < second + 2; ++i) editor->update(1.0f / 60);
  }

  void dismissMenu() {
    // After the dismissal with 0, a frame runs so the editor can finish closing before the caller
    // checks that blockMenu is null.
    if (editor->blockMenu != nullptr) editor->blockMenu->dismiss(0);
    frame();
  }
};

// The lesson levels 998 and 999 sit on either side of the limit for students, while the teacher
// and the developer get the copy item even at lesson 0.
TEST_F(PEProgramEditorMenusTest, CanvasMenuByRoleAndLessonLevel) {
  struct Case {
    const char* name;
    int role;
    int lesson;
    const char* event;
    int hideLevel;
    // Empty tags mean that no menu may open at all; a null hideText skips the check of the hide or
    // show wording.
    std::vector<int> tags;
    const char* hideText;
  };
  const Case cases[] = {
      {"student below level 999 gets nothing", 0, 998, "~onStart", 0, {}, nullptr},
      {"student at level 999 copies", 0, 999, "~onStart", 0, {1135}, nullptr},
      {"teacher hides a shown listener", 1, 0, "~onStart", 0, {1135, 1136}, "Hide from student"},
      {"developer shows a hidden listener", 2, 0, "~onStop", 1, {1135, 1136}, "Show to student"},
  };
  // The scene is opened once for all cases. Role and lesson change while it is open, so the menu
  // must follow the values at the time of the press, and each case has to close its menu before
  // the next.
  open();
  openCodeView(cat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setRole(c.role);
    AppDelegate::getInstance()->getCurrentUser()->setLessonNo(c.lesson);
    PEBlock* listener = program(cat, c.event);
    listener->setHideLevel(c.hideLevel);
    // 15 points along each axis is still a steady press; the next test shows that 16 points is
    // not.
    holdChain(listener, engine::Vec2(15, -15));
    holdForASecond();
    // The press ends the same way in every case, including the student who gets no menu: counter
    // at 0, no dragged chain, no drag under way.
    EXPECT_EQ(editor->pressFrames, 0);
    EXPECT_EQ(editor->draggedChain, nullptr);
    EXPECT_FALSE(editor->draggingBlock);
    EXPECT_EQ(menuTags(), c.tags);
    // The remembered block must stay null when nothing opened, so no later tap can act on it.
    EXPECT_EQ(editor->blockMenuBlock, c.tags.empty() ? nullptr : listener);
    if (c.hideText != nullptr) {
      EXPECT_TRUE(has(menuTexts(), c.hideText));
    }
    if (!c.tags.empty()) {
      EXPECT_TRUE(has(menuTexts(), "Copy blocks"));
    }
    if (c.role == 1) {
      frame();
      screenshot("canvas-menu");
    }
    dismissMenu();
    EXPECT_EQ(editor->blockMenu, nullptr);
  }
}

TEST_F(PEProgramEditorMenusTest, APressThatWanders16PointsOpensNoMenu) {
  setRole(1);
  open();
  openCodeView(cat);
  for (const engine::Vec2 wander : {engine::Vec2(16, 0), engine::Vec2(0, -16), engine::Vec2(-16, 0)}) {
    SCOPED_TRACE(wander.x + wander.y);
    PEBlock* listener = program(cat, "~onStart");
    holdChain(listener, engine::Vec2::ZERO);
    if (wander.x < 0) {
      // A move to the left lowers the box's minimum and a move to the right raises its maximum.
      // From (400, 300), a wander of -16 gives a touchMin.x of 384, and +16 gives a touchMax.x of
      // 416.
      editor->touchMin = editor->touchStart + wander;
    } else {
      editor->touchMax = editor->touchStart + wander;
      editor->touchMin = editor->touchStart + engine::Vec2(0, wander.y);
    }
    holdForASecond();
    EXPECT_EQ(editor->blockMenu, nullptr);
    EXPECT_EQ(editor->draggedChain, listener) << "the drag goes on";
    // The drag is still on, so the test ends it by hand. The editor's pointer is cleared before
    // the release that balances the retain in holdChain.
    editor->draggedChain = nullptr;
    editor->draggingBlock = false;
    listener->release();
  }
}

TEST_F(PEProgramEditorMenusTest, HidingTurnsIntoShowingAndBack) {
  setRole(1);
  open();
  openCodeView(cat);
  PEBlock* listener = program(cat, "~onStart");
  ASSERT_EQ(listener->getHideLevel(), 0);
  // The passes depend on each other: the first raises the hide level from 0 to 1, and the second
  // finds the listener hidden and brings it back to 0.
  for (const auto& [text, after] : {std::pair<std::string, int>{"Hide from student", 1}, {"Show to student", 0}}) {
    SCOPED_TRACE(text);
    editor->onBlockLongPressed(listener);
    EXPECT_TRUE(has(menuTexts(), text));
    PEAudio::takeRequests();
    editor->onBlockMenuTapped(menuItem(1136));
    EXPECT_EQ(listener->getHideLevel(), after);
    // Checked before any frame runs, so the tap itself must clear both the menu and its block.
    EXPECT_EQ(editor->blockMenu, nullptr);
    EXPECT_EQ(editor->blockMenuBlock, nullptr);
    frame();
  }
}

// The menu hangs from the pressed chain's lower left corner, and stays
// inside the view for a chain near the view's right or lower edge.
TEST_F(PEProgramEditorMenusTest, TheCanvasMenuOpensAtTheBlockInsideTheView) {
  setRole(1);
  open();
  openCodeView(cat);
  PEBlock* listener = program(cat, "~onStart");
  engine::Node* inner = editor->getScriptsCanvas()->innerNode;
  const engine::Size view = editor->getRootLayer()->getContentSize();
  struct Case {
    const char* where;
    engine::Vec2 at;  // the chain's top left in the view
  } cases[] = {{"upper left", {60, view.height - 150}},
               {"right edge", {view.width - 30, view.height - 150}},
               {"lower edge", {360, 40}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Solves for the canvas position that puts the chain's top left at c.at. With scale 0.5, the
    // chain at (100, -40) and a target of (60, 200) in the parent, the canvas goes to (60 - 50,
    // 200 + 20) = (10, 220).
    inner->setPosition(inner->getParent()->convertToNodeSpace(c.at) -
                       engine::Vec2(listener->getX(), listener->getY()) * inner->getScale());
    frame();
    editor->onBlockLongPressed(listener);
    ASSERT_NE(editor->blockMenu, nullptr);
    engine::Node* menu = editor->blockMenu->frameLayer;
    const engine::Vec2 corner = menu->getParent()->convertToWorldSpace(menu->getPosition());
    const engine::Size size = menu->getContentSize();
    const engine::Vec2 block = listener->getWorldBottomLeft();
    const engine::Vec2 origin = editor->getRootLayer()->convertToWorldSpace(engine::Vec2::ZERO);
    // The menu must lie inside the view on all four sides in every case; half a point is allowed
    // for rounding.
    EXPECT_GE(corner.x, origin.x - 0.5f);
    EXPECT_GE(corner.y, origin.y - 0.5f);
    EXPECT_LE(corner.x + size.width, origin.x + view.width + 0.5f);
    EXPECT_LE(corner.y + size.height, origin.y + view.height + 0.5f);
    // The left edges must line up only if the menu fits to the right of the block. In a view 480
    // wide, a menu 150 wide at a block with x 450 would reach 600, so it has to move and only the
    // bounds above apply.
    if (block.x + size.width <= origin.x + view.width) {
      EXPECT_NEAR(corner.x, block.x, 0.5f);
    }
    // Likewise downwards: the menu's top meets the block's bottom only if its full height fits
    // below the block.
    if (block.y - size.height >= origin.y) {
      EXPECT_NEAR(corner.y + size.height, block.y, 0.5f);
    }
    // Here there is room both ways, so the alignment is checked without conditions. Otherwise the
    // two checks above could be skipped in every case unnoticed.
    if (std::string(c.where) == "upper left") {
      EXPECT_NEAR(corner.x, block.x, 0.5f);
      EXPECT_NEAR(corner.y + size.height, block.y, 0.5f);
    }
    // The menu itself as sender closes it without choosing an item, so the next case opens a new
    // one.
    editor->onBlockMenuTapped(editor->blockMenu);
    frame();
  }
}

TEST_F(PEProgramEditorMenusTest, ATapBesideTheItemsOnlyClosesTheMenu) {
  setRole(1);
  open();
  openCodeView(cat);
  PEBlock* listener = program(cat, "~onStart");
  editor->onBlockLongPressed(listener);
  ASSERT_NE(editor->blockMenu, nullptr);
  editor->onBlockMenuTapped(editor->blockMenu);
  EXPECT_EQ(editor->blockMenu, nullptr);
  // The teacher's menu offers hiding, so an unchanged level shows that no item was carried out.
  EXPECT_EQ(listener->getHideLevel(), 0);
  frame();
}

TEST_F(PEProgramEditorMenusTest, DefinitionMenuEditsOrDeletesAUserBlock) {
  open();
  openCodeView(cat);
  // A user action with its definition in the palette and its function program.
  PEBlock* definition = PEBlock::create(PEBlockKind::ACTION, 2);
  definition->setName("jump");
  definition->setDeleteMode(true);
  cat->addDefinition(definition, true);
  PEBlock* function = PEBlock::create(PEBlockKind::DEFINE, 2);
  function->setName("jump");
  function->setPosition(engine::Vec2(10, -600));
  cat->addProgram(function);
  editor->refreshBlocks();
  ASSERT_EQ(cat->findFunction("jump"), function);
  // The block is placed in the palette by hand, in the order measure, add to the layer, lay out.
  definition->measure();
  definition->addToLayer(editor->getBlockPicker()->blocksArea->innerNode, false);
  definition->layout(1);

  // A one-second press on it in the palette.
  editor->pickedPaletteBlock = definition;
  editor->pressFrames = 1;
  PEAudio::takeRequests();
  holdForASecond();
  // Cleared before the delete item is tapped, so the editor does not keep pointing at a block that
  // is about to be removed.
  editor->pickedPaletteBlock = nullptr;
  EXPECT_EQ(menuTags(), (std::vector<int>{1204, 1211}));
  EXPECT_TRUE(has(menuTexts(), "Edit block"));
  EXPECT_TRUE(has(menuTexts(), "Delete block"));
  frame();
  screenshot("canvas-definition-menu");

  editor->onBlockMenuTapped(menuItem(1211));
  frame();
  EXPECT_EQ(cat->findFunction("jump"), nullptr);
  EXPECT_EQ(cat->findDefinition("jump"), nullptr);
  EXPECT_EQ(program(cat, "jump"), nullptr);
  // The cat's other programs must survive the deletion.
  EXPECT_FALSE(cat->getPrograms().empty());
}

TEST_F(PEProgramEditorMenusTest, EditItemOpensTheDefinitionDialog) {
  open();
  openCodeView(cat);
  PEBlock* definition = PEBlock::create(PEBlockKind::ACTION, 2);
  definition->setName("hop");
  definition->setDeleteMode(true);
  cat->addDefinition(definition, true);
  definition->measure();
  definition->addToLayer(editor->getBlockPicker()->blocksArea->innerNode, false);
  definition->layout(1);
  // For a definition this routine opens the menu instead of deleting at once; for a block inside a
  // chain it deletes directly, as the delete test further down shows.
  editor->editOrDeleteBlock(definition);
  ASSERT_EQ(menuTags(), (std::vector<int>{1204, 1211}));
  // Drops the sounds requested so far, so that the first one read after the tap belongs to the
  // tap.
  PEAudio::takeRequests();
  editor->onBlockMenuTapped(menuItem(1204));
  const std::vector<PEAudio::EffectRequest> effects = PEAudio::takeRequests();
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects.front().path, "se/put.m4a");
  EXPECT_EQ(editor->blockMenu, nullptr);
  EXPECT_EQ(cat->findDefinition("hop"), definition) << "editing keeps the definition";
  frame();
  // The palette does not list it, so it would not take its sprites back.
  definition->detachSpritesRecursive();
  ASSERT_NE(editor->blockDialog, nullptr) << "the edit item opens the definition dialog";
  editor->blockDialog->dismiss(0);
  frame();
}

// The copy is dropped as a new program where the press began.
TEST_F(PEProgramEditorMenusTest, CopyingAChainDropsACopyWhereThePressBegan) {
  setRole(1);
  open();
  openCodeView(cat);
  PEBlock* start = program(cat, "~onStart");
  // The text form serves as the chain's fingerprint: it shows that the original is unchanged and
  // later finds the copy among the programs.
  const std::string text = PEBlock::toText(start, true);
  auto count = [this] {
    size_t n = 0;
    // Built-in programs are left out of the count, so only the cat's other programs are compared
    // before and after.
    for (PEBlock* each : cat->getPrograms()) n += each->isBuiltIn() ? 0 : 1;
    return n;
  };
  const size_t before = count();
  // No touch happens in this test, so the start of the press is set by hand; the copy must land at
  // this point.
  editor->touchStart = engine::Vec2(500, 400);
  editor->onBlockLongPressed(start);
  PEAudio::takeRequests();
  editor->onBlockMenuTapped(menuItem(1135));
  const std::vector<PEAudio::EffectRequest> effects = PEAudio::takeRequests();
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects.front().path, "se/clone.m4a");
  EXPECT_EQ(PEBlock::toText(start, true), text);
  frame();
  ASSERT_EQ(count(), before + 1);
  int copies = 0;
  PEBlock* copy = nullptr;
  for (PEBlock* each : cat->getPrograms()) {
    if (PEBlock::toText(each, true) != text) continue;
    ++copies;
    if (each != start) copy = each;
  }
  // The original and one copy. This relies on no other program of the cat having the same text.
  EXPECT_EQ(copies, 2);
  // The copy's top left is drawn where the finger went down, on the canvas.
  ASSERT_NE(copy, nullptr);
  engine::Node* frameSprite = copy->getSprite(PEBlock::FRAME_SPRITE);
  ASSERT_NE(frameSprite, nullptr);
  EXPECT_EQ(frameSprite->getParent(), editor->getScriptsCanvas()->innerNode);
  // The copy's position is in canvas units and the press in drag layer units, so both are
  // converted to world space, which takes the canvas' scroll and scale into account.
  const engine::Vec2 drawn =
      frameSprite->getParent()->convertToWorldSpace(engine::Vec2(copy->getX(), copy->getY()));
  const engine::Vec2 pressed = editor->getDragLayer()->convertToWorldSpace(engine::Vec2(500, 400));
  EXPECT_NEAR(drawn.x, pressed.x, 0.5f);
  EXPECT_NEAR(drawn.y, pressed.y, 0.5f);
}

// The function program is a lone head with nothing after it, so the copy item has nothing to lift:
// no chain is left in the drag and the number of programs stays the same.
TEST_F(PEProgramEditorMenusTest, CopyingADefinitionWithoutABodyDoesNothing) {
  setRole(1);
  open();
  openCodeView(cat);
  PEBlock* function = PEBlock::create(PEBlockKind::DEFINE, 2);
  function->setName("empty");
  cat->addProgram(function);
  const size_t programs = cat->getPrograms().size();
  editor->onBlockLongPressed(function);
  editor->onBlockMenuTapped(menuItem(1135));
  EXPECT_EQ(editor->draggedChain, nullptr);
  EXPECT_EQ(cat->getPrograms().size(), programs);
  frame();
}

TEST_F(PEProgramEditorMenusTest, DeleteRoutineTakesOneBlockOutOfItsChain) {
  open();
  openCodeView(cat);
  PEBlock* start = program(cat, "~onStart");
  const std::string text = PEBlock::toText(start, true);
  // The head of a chain stays.
  editor->editOrDeleteBlock(start);
  EXPECT_EQ(PEBlock::toText(start, true), text);

  PEBlock* add = nullptr;
  start->visit([&](PEBlock* block) {
    // The null check keeps the first match even if the visit goes on to later blocks.
    if (add == nullptr && block->getName() == "@addToVariable") add = block;
    return false;
  });
  ASSERT_NE(add, nullptr);
  // Having a parent means the block is not the head of the chain, which the routine leaves alone.
  ASSERT_NE(add->getParent(), nullptr);
  PEAudio::takeRequests();
  editor->editOrDeleteBlock(add);
  // The name must be gone from the whole chain's text, which works because the chain holds just
  // one such block.
  EXPECT_EQ(PEBlock::toText(start, true).find("@addToVariable"), std::string::npos);
  std::vector<std::string> effects;
  for (const PEAudio::EffectRequest& request : PEAudio::takeRequests()) effects.push_back(request.path);
  EXPECT_TRUE(has(effects, "se/cancel.m4a"));
}

struct AddValueCase {
  const char* name;
  const char* event;
  // Decides both which block receives the add-value block and which kind of new block is expected.
  bool listener;
};

TEST_F(PEProgramEditorMenusTest, AddValueBlockAddsAnArgument) {
  const AddValueCase cases[] = {{"listener gets a numbered argument", "~onStart", true},
                                {"other block gets an empty text", "~onStop", false}};
  for (const AddValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens the editor again and looks its program up afresh.
    open();
    openCodeView(cat);
    PEBlock* head = program(cat, c.event);
    // The head of "~onStop" is a listener too, so the second case uses the block after it to get a
    // plain value instead of an argument.
    if (!c.listener) head = head->getNext();
    PEBlock* plus = PEBlock::create(PEBlockKind::ADD_VALUE, 0);
    head->appendArgument(plus);
    head->measure();
    head->addToLayer(editor->getScriptsCanvas()->innerNode, false);
    head->layout(-1);
    // Holds the add-value block for both taps; the matching release comes after the editor's
    // pointer to it is cleared.
    plus->retain();
    editor->tappedValueBlock = plus;

    editor->onTouchEndedAddValue();
    // The handler works on tappedValueBlock and puts the new block directly behind it.
    PEBlock* added = plus->getNext();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isDeleteMode());
    EXPECT_NE(added->getId(), 0);
    // The new block must be registered with the character: its id is not 0 and looking the id up
    // gives the same block.
    EXPECT_EQ(cat->getBlockById(added->getId()), added);
    // The sprites must be on the canvas as soon as the handler returns, with no frame in between.
    EXPECT_EQ(added->getSpriteParent(), editor->getScriptsCanvas()->innerNode);
    if (c.listener) {
      EXPECT_TRUE(added->is(PEBlockKind::VARIABLE));
      ASSERT_NE(added->getVariable(), nullptr);
      EXPECT_EQ(added->getVariable()->getName(), "Argument1");
      EXPECT_FALSE(added->returnsValue()) << "nothing may be dropped in an argument's place";
    } else {
      EXPECT_TRUE(added->is(PEBlockKind::VALUE));
      ASSERT_NE(added->getValue(), nullptr);
      EXPECT_EQ(added->getDisplayText(), "");
    }
    // A second tap numbers on from the blocks after the add-value block.
    editor->onTouchEndedAddValue();
    if (c.listener) {
      // The second argument goes behind the first, so the order after the add-value block is
      // Argument1, Argument2.
      PEBlock* second = plus->getNext()->getNext();
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(second->getVariable()->getName(), "Argument2");
    }
    editor->tappedValueBlock = nullptr;
    plus->release();
  }
}

// The whole press through the window.
TEST_F(PEProgramEditorMenusTest, OneSecondPressThroughTheWindowOpensTheCanvasMenu) {
  setRole(1);
  open();
  openCodeView(cat);
  PEBlock* listener = program(cat, "~onStart");
  engine::Node* inner = editor->getScriptsCanvas()->innerNode;
  // The program in view, near the canvas' top left.
  inner->setPosition(engine::Vec2(60, 400) - engine::Vec2(listener->getX(), listener->getY()) * inner->getScale());
  // The canvas was moved by hand, so its content area is worked out again before the touch.
  editor->recalcProgramContentArea_();
  frame();
  // Eight points right of and below the chain's top left, so the finger lands on the block and not
  // on its very corner; y grows upwards.
  const engine::Vec2 at = inner->convertToWorldSpace(engine::Vec2(listener->getX() + 8, listener->getY() - 8));
  began(toWindow(at));
  frame();
  ASSERT_NE(editor->draggedChain, nullptr) << "the press lifts the chain under the finger";
  const int second = static_cast<int>(std::lround(PETimerManager::getInstance()->getFps()));
  // Full frames run here rather than bare editor updates, and the finger stays still, so the press
  // counter must be started and advanced by the real touch path.
  frames(second + 2);
  EXPECT_EQ(menuTags(), (std::vector<int>{1135, 1136}));
  screenshot("canvas-menu-press");
  // The finger lifts only now, so the menu has opened while it was still down.
  ended(toWindow(at));
  frame();
}

}  // namespace
}  // namespace editortest
