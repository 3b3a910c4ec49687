// The delete button of a block, clearing, aligning and taking apart programs,
// and the dimming overlay that stands in for the display's brightness.
#include <gtest/gtest.h>

#include "app/editor/EditorSceneFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "blocks/PEBlock.h"
#include "engine/2d/LayerColor.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

// Works on a project with a cat and a dog and reaches its blocks by walking their programs. A test
// calls open(), then openCodeView() for the character to be shown, and after that asks for delete
// buttons, since these are sprites of blocks on the canvas. Deleting is posted and takes effect in
// a later frame, while clearing, aligning, scrapping and dimming are checked right after the call.
// Having two characters lets the tests tell changes to the shown one from changes to the other.
class PEProgramEditorTidyTest : public EditorSceneTest {
 protected:
  PEScrollingLayer* canvas() const { return editor->getScriptsCanvas(); }

  // Returns the first program with this event, or null when there is none. The block belongs to
  // the character, so look it up again after anything that may remove programs.
  static PEBlock* program(PECharacter* character, const std::string& event) {
    for (PEBlock* each : character->getPrograms()) {
      if (each->getName() == event) return each;
    }
    return nullptr;
  }

  // The literal argument of "~onStop"'s "set stopped to 1": a block inside a
  // chain, so the delete routine takes it out.
  static PEBlock* stopValue(PECharacter* character) {
    // getNext() steps from the event block to the block that sets the variable. The program has to
    // exist, as the result is used without a check.
    PEBlock* set = program(character, "~onStop")->getNext();
    PEBlock* found = nullptr;
    set->visit([&](PEBlock* block) {
      // The callback returns false throughout so that the visit goes on; the null check is what
      // keeps the first match from being replaced by a later one.
      if (found == nullptr && block->is(PEBlockKind::VALUE) && block->getValue() != nullptr &&
          block->getDisplayText() == "1")
        found = block;
      return false;
    });
    return found;
  }

  static int userPrograms(PECharacter* character) {
    int count = 0;
    // Built-in programs are left out because they are not the user's: a cleared character counts 0
    // here even if it still has some.
    for (PEBlock* each : character->getPrograms()) count += each->isBuiltIn() ? 0 : 1;
    return count;
  }

  static int countValues(PEBlock* chain) {
    int count = 0;
    chain->visit([&](PEBlock* block) {
      count += block->is(PEBlockKind::VALUE) ? 1 : 0;
      return false;
    });
    return count;
  }

  // The delete button the block shows once in delete mode on the canvas.
  static PEButton* deleteButton(PEBlock* block) {
    block->setDeleteMode(true);
    return dynamic_cast<PEButton*>(block->getSprite(PEBlock::DELETE_BUTTON_SPRITE));
  }
};

TEST_F(PEProgramEditorTidyTest, DeleteButtonRemovesItsBlockOnTheNextPass) {
  open();
  openCodeView(cat);
  PEBlock* set = program(cat, "~onStop")->getNext();
  const int before = countValues(set);
  PEBlock* value = stopValue(cat);
  ASSERT_NE(value, nullptr);
  // The id is kept because the block itself must not be touched once it has been deleted; the
  // lookup at the end goes by this number.
  const int64_t id = value->getId();
  ASSERT_NE(id, 0);
  PEButton* button = deleteButton(value);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getTag(), 1133);
  // Any value other than 0 will do: it makes the reset by an accepted tap visible. The locked case
  // below uses the same 5 to show that a refused tap leaves it alone.
  editor->pressFrames = 5;
  editor->onButtonTapped(button);
  EXPECT_EQ(editor->pressFrames, 0);
  EXPECT_EQ(countValues(set), before) << "the deletion waits for the next pass";
  frame();
  EXPECT_EQ(countValues(set), before - 1);
  EXPECT_EQ(cat->getBlockById(id), nullptr);
}

TEST_F(PEProgramEditorTidyTest, DeleteButtonDoesNothingWhileLocked) {
  open();
  openCodeView(cat);
  PEBlock* set = program(cat, "~onStop")->getNext();
  const std::string text = PEBlock::toText(set, true);
  PEButton* button = deleteButton(stopValue(cat));
  editor->lock = true;
  editor->pressFrames = 5;
  editor->onButtonTapped(button);
  // An accepted deletion needs one frame, so after two a postponed one would have shown up in the
  // text.
  frames(2);
  EXPECT_EQ(PEBlock::toText(set, true), text);
  EXPECT_EQ(editor->pressFrames, 5);
}

// Whatever takes the block away before the posted deletion runs, the deletion
// finds nothing and changes nothing.
TEST_F(PEProgramEditorTidyTest, DeleteButtonDoesNothingWhenItsBlockIsGone) {
  // Each case gives one way for the block to go between the tap and the next pass, and the loop
  // keeps to that order: tap, take away, then let frames run.
  struct Case {
    const char* name;
    std::function<void()> takeAway;
  };
  const Case cases[] = {
      {"the canvas was cleared", [this] { editor->clearPrograms(cat); }},
      {"the character was switched",
       [this] {
         editor->onEditorClosed_();
         openCodeView(dog);
       }},
      {"the code view was closed", [this] { editor->onEditorClosed_(); }},
      {"the block's program left the canvas", [this] { program(cat, "~onStop")->detachSpritesRecursive(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened anew for each case, because the one before has cleared or closed something.
    open();
    openCodeView(cat);
    PEButton* button = deleteButton(stopValue(cat));
    ASSERT_NE(button, nullptr);
    const std::string catText = PEBlock::toText(program(cat, "~onStop"), true);
    const std::string dogText = PEBlock::toText(program(dog, "~onStop"), true);
    editor->onButtonTapped(button);
    c.takeAway();
    frames(2);
    // Clearing may remove the program altogether; then there is no cat text left to compare.
    if (PEBlock* stop = program(cat, "~onStop")) {
      EXPECT_EQ(PEBlock::toText(stop, true), catText);
    }
    // The dog is checked in every case because one of them puts it on the canvas, where a late
    // deletion could hit the wrong character.
    EXPECT_EQ(PEBlock::toText(program(dog, "~onStop"), true), dogText);
  }
}

TEST_F(PEProgramEditorTidyTest, DeleteButtonOfAnotherTagIsIgnored) {
  open();
  openCodeView(cat);
  PEBlock* set = program(cat, "~onStop")->getNext();
  const std::string text = PEBlock::toText(set, true);
  PEButton* button = deleteButton(stopValue(cat));
  // One more than the tag of a delete button. Everything else about the button is genuine, so the
  // tag alone must decide.
  button->setTag(1134);
  editor->onButtonTapped(button);
  frames(2);
  EXPECT_EQ(PEBlock::toText(set, true), text);
}

TEST_F(PEProgramEditorTidyTest, ClearingScrollsOnlyTheShownCharacterBack) {
  open();
  openCodeView(cat);
  const float h = canvas()->getContentSize().height;
  // A scale and a position that differ from the defaults, so that both a reset and a missing reset
  // can be seen.
  canvas()->innerNode->setScale(0.7f);
  canvas()->innerNode->setPosition(300, 900);

  // Another character: only its saved view changes.
  editor->clearPrograms(dog);
  EXPECT_EQ(userPrograms(dog), 0);
  ASSERT_NE(dog->getEditorState(), nullptr);
  // y points up, so the top-left corner of the view is at the content height and not at 0.
  EXPECT_EQ(dog->getEditorState()->scroll, engine::Vec2(0, h));
  EXPECT_FLOAT_EQ(dog->getEditorState()->scale, 1);
  EXPECT_TRUE(dog->getEditorState()->canvas.equals(engine::Rect(0, 0, 0, 0)));
  EXPECT_FLOAT_EQ(canvas()->innerNode->getScale(), 0.7f);
  EXPECT_EQ(canvas()->innerNode->getPosition(), engine::Vec2(300, 900));
  EXPECT_EQ(userPrograms(cat), 2);

  // The shown character: the canvas goes back to its top-left at scale 1.
  editor->clearPrograms(cat);
  EXPECT_EQ(userPrograms(cat), 0);
  EXPECT_FLOAT_EQ(canvas()->innerNode->getScale(), 1);
  EXPECT_EQ(canvas()->innerNode->getPosition(), engine::Vec2(0, h));
  const engine::Rect& rect = canvas()->getScrollRect();
  EXPECT_EQ(rect.origin, engine::Vec2(0, 0));
  // With no programs left to measure, the scroll area has a fixed size of 1600 by 1600.
  EXPECT_EQ(rect.size, engine::Size(1600, 1600));
}

TEST_F(PEProgramEditorTidyTest, AligningSavesTheRectangleTheProgramsNeed) {
  open();
  openCodeView(cat);
  const float h = canvas()->getContentSize().height;
  // Aligning is stable: a second run gives the rectangle of the first.
  const engine::Rect expected = cat->rearrangePrograms();
  editor->rearrangePrograms(cat);
  ASSERT_NE(cat->getEditorState(), nullptr);
  EXPECT_TRUE(cat->getEditorState()->canvas.equals(expected));
  EXPECT_EQ(canvas()->innerNode->getPosition(), engine::Vec2(0, h));
  EXPECT_FLOAT_EQ(canvas()->innerNode->getScale(), 1);
  EXPECT_LT(editor->blockBounds[0], editor->blockBounds[2]);

  // This is the position of the canvas on show, which is the cat's. Aligning the dog may change
  // the dog's saved state but must not move it.
  const engine::Vec2 dogPosition = canvas()->innerNode->getPosition();
  editor->rearrangePrograms(dog);
  ASSERT_NE(dog->getEditorState(), nullptr);
  EXPECT_EQ(canvas()->innerNode->getPosition(), dogPosition);
}

TEST_F(PEProgramEditorTidyTest, TakingApartCountsSavesAndLogs) {
  struct Case {
    const char* name;
    bool withPrograms;
  };
  // The case with programs has to come first, since the other one empties the fixture that both
  // share.
  for (const Case c : {Case{"with programs", true}, Case{"without programs", false}}) {
    SCOPED_TRACE(c.name);
    if (!c.withPrograms) fixture.programs.clear();
    // Made anew in each pass, so that the piece count of the first pass cannot satisfy the search
    // in the second.
    halcytest::SystemLogCapture log;
    PELog_SetEnabled(true);
    open();
    const int pieces = editor->scrapPrograms();
    if (c.withPrograms) {
      EXPECT_GT(pieces, 0);
    } else {
      EXPECT_EQ(pieces, 0);
    }
    // Scrapping a project without programs still sets the mark, logs a total of 0 and saves.
    EXPECT_TRUE(editor->scrapped);
    EXPECT_NE(log.text().find("TOTAL " + std::to_string(pieces) + " PIECES"), std::string::npos);
    const std::string written = EditorProject::readText(editor->projectJsonPath);
    EXPECT_NE(written.find("\"scrapped\":\"1\""), std::string::npos) << written.substr(0, 200);
  }
  PELog_SetEnabled(false);
}

TEST_F(PEProgramEditorTidyTest, OverlayDimsAndSlowsTheFrameRate) {
  struct Case {
    float brightness;
    bool overlay;
    uint8_t alpha;
    float fps;
  };
  // Brightness is capped at 1. Opacity is 220 * (1 - brightness) and the rate 10 + 50 *
  // brightness, so 0.5 gives 110 and 35, and 2 gives the same as 1. A negative value removes the
  // overlay and leaves the rate alone: the last row expects the 35 of the row before it, so the
  // order matters.
  const Case cases[] = {
      {1, true, 0, 60}, {0, true, 220, 10}, {2, true, 0, 60}, {0.5f, true, 110, 35}, {-1, false, 0, 35},
  };
  open();
  engine::Layer* root = editor->getRootLayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brightness);
    editor->simulateDisplayBrightness(c.brightness);
    int overlays = 0;
    // Counted and not merely looked up, because repeated calls must not pile up overlays.
    for (engine::Node* child : root->getChildren()) overlays += child->getTag() == 2004 ? 1 : 0;
    EXPECT_EQ(overlays, c.overlay ? 1 : 0);
    EXPECT_FLOAT_EQ(PETimerManager::getInstance()->getRequestedFps(), c.fps);
    if (!c.overlay) continue;
    auto* overlay = dynamic_cast<engine::LayerColor*>(root->getChildByTag(2004));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getOpacity(), c.alpha);
    EXPECT_EQ(overlay->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(overlay->getLocalZOrder(), 2001);
    EXPECT_EQ(overlay->getContentSize(), root->getContentSize());
  }
  // Not a number restores like a negative value.
  editor->simulateDisplayBrightness(0);
  editor->simulateDisplayBrightness(std::nanf(""));
  EXPECT_EQ(root->getChildByTag(2004), nullptr);
}

}  // namespace
}  // namespace editortest
