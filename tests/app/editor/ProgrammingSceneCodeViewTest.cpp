// The code view in the 1280 × 800 window, driven by taps on the character
// list: it slides in over the stage for the tapped character and out again,
// a large program shows "Loading" first, and a run changes the editor's look.
#include "app/editor/EditorSceneFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "engine/2d/Label.h"
#include "stage/PEStage.h"
#include "ui/PEDialogBox.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

using engine::Vec2;

// The tests read the editing state as 0 for closed, 2 while sliding and 1 for open. Taps only
// start a slide, so settle() comes before a check of the final state.
class ProgrammingSceneCodeViewTest : public EditorSceneTest {
 protected:
  // The stage's right edge and its width on screen, in design points.
  float stageWidth() const { return editor->stage->getContentSize().width * editor->stage->getScale(); }
  // Cat's programs made of `statements` blocks that add to a variable.
  void catWithStatements(int statements) {
    std::string blocks;
    // The comma goes in only once there is a block before it, since the statements become the
    // elements of a JSON list. Any programs Cat had are replaced, so this must be called before
    // open().
    for (int i = 0; i < statements; ++i) blocks += (blocks.empty() ? "" : ",") + addingOnce("x", 1);
    fixture.programs[kCatId] = {program("~onBell", blocks)};
  }
};

TEST_F(ProgrammingSceneCodeViewTest, ATapSlidesTheCodeViewInForTheCharacterAndTheNextOneOut) {
  open();
  EXPECT_EQ(editor->getEditingState(), 0);
  EXPECT_TRUE(editor->getNameNode()->isVisible());
  // Kept to compare with: the stage is smaller while the code view is open and must get this width
  // back when it closes.
  const float closedWidth = stageWidth();
  tapInList(cat);
  EXPECT_EQ(editor->getEditingState(), 2) << "sliding";
  EXPECT_FALSE(editor->getNameNode()->isVisible());
  EXPECT_EQ(editor->getCurrentCharacter(), cat);
  // A tap while it slides does nothing.
  tapInList(dog);
  // The tap on Dog is dropped, not kept for later: once the slide has ended the title still names
  // Cat.
  EXPECT_EQ(editor->getCurrentCharacter(), cat);
  settle();
  ASSERT_EQ(editor->getEditingState(), 1);
  EXPECT_EQ(editor->getEditorPanel()->getPosition(), Vec2::ZERO);
  EXPECT_LT(stageWidth(), closedWidth) << "the stage fits beside the canvas";
  // The left edge plus the scaled width must reach the editor's width, so shrinking the stage also
  // moves it to the right.
  EXPECT_NEAR(editor->stage->getPositionX() + stageWidth(), editor->getContentSize().width, 0.5f)
      << "the stage keeps to the editor's right edge";
  ASSERT_NE(editor->codeTitle, nullptr);
  EXPECT_NE(editor->codeTitle->getString().find("Cat"), std::string::npos);
  EXPECT_TRUE(editor->getCloseButton()->isEnabled());
  frames(2);
  screenshot("code-view-open");

  // The same character again: the view closes and stays closed.
  tapInList(cat);
  settle();
  EXPECT_EQ(editor->getEditingState(), 0);
  EXPECT_EQ(editor->getCurrentCharacter(), nullptr);
  EXPECT_TRUE(editor->getNameNode()->isVisible());
  EXPECT_NEAR(stageWidth(), closedWidth, 0.5f);
  // Closing for another character is followed by opening again, so some more frames must pass to
  // show that nothing reopens here.
  frames(15);
  EXPECT_EQ(editor->getEditingState(), 0);

  // Another character while open: closes, then opens for it.
  tapInList(cat);
  settle();
  ASSERT_EQ(editor->getEditingState(), 1);
  tapInList(dog);
  // This first slide takes Cat's view out. Dog's comes in with a second one, hence the two
  // settle() calls, with frames between them in which it can start.
  EXPECT_EQ(editor->getEditingState(), 2);
  settle();
  frames(2);
  settle();
  EXPECT_EQ(editor->getEditingState(), 1);
  EXPECT_EQ(editor->getCurrentCharacter(), dog);
  ASSERT_NE(editor->codeTitle, nullptr);
  EXPECT_NE(editor->codeTitle->getString().find("Dog"), std::string::npos);
}

TEST_F(ProgrammingSceneCodeViewTest, OnlyAProgramOfMoreThanAHundredBlocksShowsLoadingFirst) {
  // Each pass opens the scene anew, first with 99 statements and the listener, 100 blocks, then
  // with 100 statements, 101 blocks, to test both sides of the limit.
  for (const int extra : {0, 1}) {
    // The listener counts as one block.
    catWithStatements(99 + extra);
    open();
    ASSERT_EQ(cat->countBlocks(0), 100 + extra);
    tapInList(cat);
    if (extra == 0) {
      EXPECT_EQ(editor->loadingDialogBox, nullptr) << "exactly 100 blocks";
      EXPECT_EQ(editor->getEditingState(), 2);
    } else {
      ASSERT_NE(editor->loadingDialogBox, nullptr) << "101 blocks";
      // The dialog must be drawn before the long layout starts, so the slide begins only after the
      // frames below, while the smaller program slides at once.
      EXPECT_EQ(editor->getEditingState(), 0) << "the layout waits for a drawn frame";
      frame();
      frame();
      EXPECT_EQ(editor->getEditingState(), 2);
    }
    // Both passes end alike: the view is open and no loading dialog is left.
    settle();
    EXPECT_EQ(editor->getEditingState(), 1);
    EXPECT_EQ(editor->loadingDialogBox, nullptr);
  }
}

TEST_F(ProgrammingSceneCodeViewTest, PlayFillsTheEditorWithTheStageAndStopBringsTheEditorBack) {
  open();
  // Position and width are noted before the run, because stopping must bring the stage back to
  // exactly this place.
  const Vec2 stageAt = editor->stage->getPosition();
  const float closedWidth = stageWidth();
  tap(scene->getPlayButton());
  ASSERT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
  EXPECT_EQ(editor->tapBlockToPlay, 0);
  EXPECT_EQ(editor->getCharacterColumn()->getPositionX(), -160);
  EXPECT_EQ(editor->getCharacterColumn()->getOpacity(), 128);
  EXPECT_FALSE(editor->getCharacterPicker()->isEnabled());
  EXPECT_FALSE(editor->getNameNode()->isVisible());
  EXPECT_FALSE(editor->getButtonLayer()->isVisible());
  EXPECT_FALSE(editor->getBlockPicker()->isVisible());
  EXPECT_GT(stageWidth(), closedWidth) << "the stage fills the editor";
  const engine::Size editorSize = editor->getContentSize();
  const float height = editor->stage->getContentSize().height * editor->stage->getScale();
  // The space left over is split evenly: an editor 1000 wide with a stage 800 wide puts the stage
  // at 100. The height follows the same rule.
  EXPECT_NEAR(editor->stage->getPositionX(), (editorSize.width - stageWidth()) / 2, 0.5f);
  EXPECT_NEAR(editor->stage->getPositionY(), (editorSize.height - height) / 2, 0.5f);
  frames(3);
  screenshot("editor-running");

  tap(scene->getStopButton());
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
  EXPECT_EQ(editor->getCharacterColumn()->getPositionX(), 0);
  EXPECT_EQ(editor->getCharacterColumn()->getOpacity(), 255);
  EXPECT_TRUE(editor->getCharacterPicker()->isEnabled());
  EXPECT_TRUE(editor->getNameNode()->isVisible());
  EXPECT_TRUE(editor->getButtonLayer()->isVisible());
  EXPECT_TRUE(editor->getBlockPicker()->isVisible());
  EXPECT_NEAR(stageWidth(), closedWidth, 0.5f);
  EXPECT_EQ(editor->stage->getPosition(), stageAt);
  frames(2);
  screenshot("editor-stopped");
}

TEST_F(ProgrammingSceneCodeViewTest, AnInstanceDroppedWhileEditingRunsItsDropListenersAndEditingGoesOn) {
  fixture.programs[kCatId] = {program("~onDrop", setting("dropped", 7))};
  open();
  const Vec2 from = editor->getCharacterPicker()->getCharacterWorldPosition(cat);
  // The drop point is given in the stage's own coordinates and converted, so it stays the same
  // spot on the stage whatever its scale on screen.
  const Vec2 to = editor->stage->convertToWorldSpace(Vec2(600, 300));
  drag(from, to, 10);
  ASSERT_EQ(cat->getInstances().size(), 2u) << "the fixture's instance and the dropped one";
  PEInstance* dropped = nullptr;
  for (PEInstance* each : cat->getInstances()) {
    // The listener may not have run yet when the drag ends, so the dropped instance is also known
    // by its place: it was let go at x 600, beyond the 500 tested here.
    if (variable(each, "dropped") == 7 || each->getX() > 500) dropped = each;
  }
  ASSERT_NE(dropped, nullptr);
  // The drop starts a run that ends by itself with its listeners. The limit of 60 frames turns a
  // run that never ends into a failed check instead of a hanging test.
  for (int i = 0; i < 60 && editor->runMode != PEProgramEditor::RUN_STOPPED; ++i) frame();
  EXPECT_EQ(variable(dropped, "dropped"), 7);
  EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED) << "the drop's listeners ended and editing goes on";
  EXPECT_TRUE(editor->getNameNode()->isVisible());
}

TEST_F(ProgrammingSceneCodeViewTest, TheNameTabsDescriptionOpensByItselfOnceAndItsButtonsCloseAndOpenIt) {
  // In a raw string the \n stays a backslash and an n, which the project's JSON reads as a line
  // break.
  fixture.attributes = R"("description":"Help the cat reach the dog.\nTap Play to start.")";
  open();
  PEButton* on = editor->getDescriptionOnButton();
  PEButton* off = editor->getDescriptionOffButton();
  ASSERT_NE(on, nullptr);
  ASSERT_NE(off, nullptr);
  const float height = editor->getDescriptionHeight();
  EXPECT_GT(height, 0);
  // The tab rests at -13 when open and is lowered by the description's height when closed, so a
  // height of 100 would put it at -113. Just one of the two buttons shows, the one for the next
  // step.
  EXPECT_FLOAT_EQ(editor->getNameNode()->getPositionY(), -13 - height) << "lowered: only the name shows";
  EXPECT_TRUE(on->isVisible());
  EXPECT_FALSE(off->isVisible());
  // Half a second later it opens by itself.
  frames(70);
  EXPECT_FLOAT_EQ(editor->getNameNode()->getPositionY(), -13);
  EXPECT_FALSE(on->isVisible());
  EXPECT_TRUE(off->isVisible());
  screenshot("name-tab-description");
  tap(off);
  frames(35);
  EXPECT_FLOAT_EQ(editor->getNameNode()->getPositionY(), -13 - height);
  // The button must be enabled again after the slide, or the tap below would not open the
  // description.
  EXPECT_TRUE(on->isEnabled());
  tap(on);
  frames(35);
  EXPECT_FLOAT_EQ(editor->getNameNode()->getPositionY(), -13);
}

// A description longer than the room scrolls inside its box, and scrolled to
// its end the last line rests as far above the box's lower edge as the text
// of a short description does (no empty band beyond the text).
TEST_F(ProgrammingSceneCodeViewTest, ALongDescriptionScrollsToItsLastLineAndNoFurther) {
  std::string text;
  // The doubled backslash leaves the JSON escape in the text; a real line break is not allowed
  // inside a JSON string.
  for (int i = 1; i <= 40; ++i) text += "Line " + std::to_string(i) + " of the story.\\n";
  text += "The end.";
  fixture.attributes = "\"description\":\"" + text + "\"";
  open();
  frames(70);
  PEScrollingLayer* scroller = nullptr;
  // A std::function because the search calls itself for each child, which a lambda held by auto
  // cannot do by name. It picks the scrolling layer that has a label directly in its inner node,
  // so other scrollers are passed over.
  std::function<void(engine::Node*)> find = [&](engine::Node* node) {
    if (auto* each = dynamic_cast<PEScrollingLayer*>(node)) {
      for (engine::Node* child : each->innerNode->getChildren()) {
        if (dynamic_cast<engine::Label*>(child) != nullptr) scroller = each;
      }
    }
    for (engine::Node* child : node->getChildren()) find(child);
  };
  find(editor->getNameNode());
  ASSERT_NE(scroller, nullptr) << "the long description scrolls";
  engine::Label* label = nullptr;
  for (engine::Node* child : scroller->innerNode->getChildren()) {
    if (auto* each = dynamic_cast<engine::Label*>(child)) label = each;
  }
  ASSERT_NE(label, nullptr);
  // Far more than the height of 41 lines, so the layer's own limit decides where the text stops.
  scroller->scrollBy(engine::Vec2(0, 100000), 0);
  frames(5);
  // The label's bounding box is in its parent's space, while the scroller's origin is in its own;
  // both are brought to world space before they are compared.
  const float textBottom = label->getParent()->convertToWorldSpace(label->getBoundingBox().origin).y;
  const float boxBottom = scroller->convertToWorldSpace(engine::Vec2::ZERO).y;
  // A short description's text sits 23 points above its box's lower edge.
  EXPECT_NEAR(textBottom - boxBottom, 23 * scroller->getNodeToWorldAffineTransform().a, 1.0f);
}

TEST_F(ProgrammingSceneCodeViewTest, WithoutADescriptionTheNameTabHasNoButtons) {
  open();
  // The buttons are not created at all, rather than hidden, so code that uses them must allow for
  // null. With a height of 0 the tab is at its open place, -13, from the start.
  EXPECT_EQ(editor->getDescriptionOnButton(), nullptr);
  EXPECT_EQ(editor->getDescriptionHeight(), 0);
  EXPECT_FLOAT_EQ(editor->getNameNode()->getPositionY(), -13);
}

}  // namespace
}  // namespace editortest
