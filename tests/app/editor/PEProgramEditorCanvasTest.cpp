// The scripts canvas: its scrollable rectangle on the 160 lattice, the guide
// lattice, the title, where unplaced and hidden programs go, and the view a
// character keeps between two showings.
#include <gtest/gtest.h>

#include <cmath>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/StringUtils.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

struct FitCase {
  const char* name;
  engine::Rect current;
  std::vector<engine::Rect> boxes;
  engine::Rect expected;
  std::array<float, 4> bounds;
};

// The extent of no blocks at all: each minimum starts at the largest float and each maximum at the
// lowest, so the first box measured replaces all four.
constexpr std::array<float, 4> kEmpty{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};

// Each expected origin and size is a multiple of 160, and no side is below 1600. In the last case
// the blocks span 10 to 3300 across and -10 down to -2900. The rectangle runs from -160 to 3520
// and from 160 down to -3200, which leaves at least 160 free on every side.
TEST(PEProgramEditorFitScrollRect, CoversTheBlocksOnTheLattice) {
  const FitCase cases[] = {
      {"empty canvas closes in on the origin",
       engine::Rect(-1200, -1200, 2400, 2400),
       {},
       engine::Rect(-1120, -1120, 1600, 1600),
       kEmpty},
      {"one far block pulls every edge toward it",
       engine::Rect(-1200, -1200, 2400, 2400),
       {engine::Rect(5000, -1970, 200, 100)},
       engine::Rect(3840, -1600, 1600, 1600),
       {5000, -2070, 5200, -1970}},
      {"a small rectangle grows to the minimum",
       engine::Rect(0, 0, 0, 0),
       {},
       engine::Rect(0, 0, 1600, 1600),
       kEmpty},
      {"blocks far apart keep the whole span with margins",
       engine::Rect(0, 0, 0, 0),
       {engine::Rect(10, -10, 100, 50), engine::Rect(3000, -2500, 300, 400)},
       engine::Rect(-160, 160, 3680, 3360),
       {10, -2900, 3300, -10}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as zeros, which no case expects, so a call that left the bounds unwritten would fail
    // even for an empty canvas.
    std::array<float, 4> bounds{};
    const engine::Rect fitted = PEProgramEditor::fitScrollRect(c.current, c.boxes, bounds);
    EXPECT_EQ(fitted.origin.x, c.expected.origin.x);
    EXPECT_EQ(fitted.origin.y, c.expected.origin.y);
    EXPECT_EQ(fitted.size.width, c.expected.size.width);
    EXPECT_EQ(fitted.size.height, c.expected.size.height);
    EXPECT_EQ(bounds, c.bounds);
  }
}

// Helpers for the canvas of an opened editor. They reach it through the editor, so a test calls
// open() first, and openCodeView() as well when it needs a character's blocks.
class PEProgramEditorCanvasTest : public EditorSceneTest {
 protected:
  PEScrollingLayer* canvas() const { return editor->getScriptsCanvas(); }

  // Compares field by field, so a failure names the edge or side that differs. The comparison is
  // exact, with no float tolerance.
  static void expectRect(const engine::Rect& actual, const engine::Rect& expected) {
    EXPECT_EQ(actual.origin.x, expected.origin.x);
    EXPECT_EQ(actual.origin.y, expected.origin.y);
    EXPECT_EQ(actual.size.width, expected.size.width);
    EXPECT_EQ(actual.size.height, expected.size.height);
  }

  // The block sprites on the canvas: every child of the inner node but the lattice.
  int blockSpriteCount() const {
    int count = 0;
    // Lattice lines sit at z-order 0, which is how they are told from blocks. A block sprite
    // placed at 0 would be missed by this count.
    for (engine::Node* child : canvas()->innerNode->getChildren()) count += child->getLocalZOrder() != 0 ? 1 : 0;
    return count;
  }
};

TEST_F(PEProgramEditorCanvasTest, RecalcFollowsTheBlockSpritesOfTheCanvas) {
  open();
  // The same starting rectangle as in the first two fit cases, so the canvas must arrive at the
  // same results as the plain function.
  canvas()->setScrollRect(engine::Rect(-1200, -1200, 2400, 2400));
  editor->recalcProgramContentArea_();
  expectRect(canvas()->getScrollRect(), engine::Rect(-1120, -1120, 1600, 1600));
  EXPECT_EQ(editor->blockBounds, kEmpty);

  // A stand-in for a block sprite: any child off z-order 0, measured as drawn.
  engine::Sprite* block = engine::Sprite::create();
  // 100 by 50 at scale 2 is drawn as 200 by 100. With its position taken as the top left corner it
  // covers 5000 to 5200 and -1970 down to -2070, the far block of the fit cases.
  block->setTextureRect(engine::Rect(0, 0, 100, 50));
  block->setScale(2);
  block->setPosition(5000, -1970);
  canvas()->innerNode->addChild(block, 7);
  // The first recalculation has already shrunk the rectangle, so it is set back to give this one
  // the same start.
  canvas()->setScrollRect(engine::Rect(-1200, -1200, 2400, 2400));
  editor->recalcProgramContentArea_();
  expectRect(canvas()->getScrollRect(), engine::Rect(3840, -1600, 1600, 1600));
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(editor->blockBounds, (std::array<float, 4>{5000, -2070, 5200, -1970}));
}

TEST_F(PEProgramEditorCanvasTest, LatticeLinesSpanTheScrollRectangle) {
  open();
  openCodeView(cat);
  canvas()->setScrollRect(engine::Rect(-1125.5f, 800, 1605, 1999));
  editor->drawProgramLattice();
  // Eleven lines each way bound ten cells. Whole steps fall a little short of the far edge: the
  // last vertical line is at -1125 + 1600 = 475, while the rectangle ends at 479.5.
  for (int i = 0; i <= 10; ++i) {
    SCOPED_TRACE(i);
    engine::Node* vertical = canvas()->innerNode->getChildByTag(100 + i);
    engine::Node* horizontal = canvas()->innerNode->getChildByTag(200 + i);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    // Integer steps from the truncated corner: 1605 / 10 = 160, 1999 / 10 = 199.
    EXPECT_EQ(vertical->getPosition(), engine::Vec2(-1125 + i * 160, 800));
    EXPECT_FLOAT_EQ(vertical->getScaleX(), 3);
    EXPECT_FLOAT_EQ(vertical->getScaleY(), 1999);
    EXPECT_EQ(horizontal->getPosition(), engine::Vec2(-1125, 800 - i * 199));
    EXPECT_FLOAT_EQ(horizontal->getScaleX(), 1605);
    EXPECT_FLOAT_EQ(horizontal->getScaleY(), 3);
    for (engine::Node* line : {vertical, horizontal}) {
      EXPECT_EQ(line->getColor(), engine::Color3B(30, 40, 34));
      EXPECT_EQ(line->getOpacity(), 24);
      EXPECT_EQ(line->getLocalZOrder(), 0);
    }
  }

  struct Look {
    bool visible;
    engine::Color4B background;
  };
  // Hidden lattice goes with an opaque light grey background, shown lattice with a
  // half-transparent black one. Colour and opacity are compared apart, because getColor() carries
  // no alpha.
  for (const Look look : {Look{false, engine::Color4B(237, 237, 237, 255)}, Look{true, engine::Color4B(0, 0, 0, 128)}}) {
    editor->setProgramLatticeVisible(look.visible);
    EXPECT_EQ(editor->isProgramLatticeVisible(), look.visible);
    EXPECT_EQ(canvas()->innerNode->getChildByTag(210)->isVisible(), look.visible);
    auto* background = dynamic_cast<engine::LayerColor*>(canvas()->getBackground());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getColor(), engine::Color3B(look.background.r, look.background.g, look.background.b));
    EXPECT_EQ(background->getOpacity(), look.background.a);
  }
}

// No character's code is opened here, and in that state drawing the lattice must leave its lines
// where they were, however far the scroll rectangle has moved.
TEST_F(PEProgramEditorCanvasTest, LatticeStaysWhileTheCodeViewIsClosed) {
  open();
  engine::Node* line = canvas()->innerNode->getChildByTag(104);
  // A copy, not a reference, since a reference could follow the line and then compare equal to
  // itself.
  const engine::Vec2 before = line->getPosition();
  canvas()->setScrollRect(engine::Rect(-5000, 5000, 9000, 9000));
  editor->drawProgramLattice();
  EXPECT_EQ(line->getPosition(), before);
}

TEST_F(PEProgramEditorCanvasTest, UnplacedProgramsAreStackedTenApart) {
  // Neither program has an x or y, which is what makes them unplaced. The first has three blocks,
  // so the place of the second depends on a whole chain and not on one block's height.
  fixture.programs[kCatId] = {
      R"({"attributes":{"type":"program"},"program":[{"call":"~onStart","callArgs":[]},)" + setting("a", 1) +
          "," + addingOnce("a", 2) + "]}",
      R"({"attributes":{"type":"program"},"program":[{"call":"~onStop","callArgs":[]}]})"};
  open();
  openCodeView(cat);
  // The user's two, in set order; the include library's are hidden.
  std::vector<PEBlock*> programs;
  for (PEBlock* each : cat->getPrograms()) {
    if (!each->isBuiltIn()) programs.push_back(each);
  }
  ASSERT_EQ(programs.size(), 2u);
  PEBlock* first = programs[0];
  PEBlock* second = programs[1];
  EXPECT_TRUE(first->isPositionSet());
  // The first program may land anywhere in a square 30 wide, so it is held to a range, and the
  // second is then measured from where the first really is.
  EXPECT_GE(first->getX(), 40);
  EXPECT_LE(first->getX(), 70);
  EXPECT_GE(first->getY(), -1970);
  EXPECT_LE(first->getY(), -1940);
  EXPECT_EQ(second->getX(), first->getX());
  float bottom = first->getY();
  // A block's y is its top, so taking off every height in the chain gives the bottom of the last
  // block. With a top of -1950 and heights of 50, 40 and 40 that is -2080, and the second program
  // starts at -2090.
  for (PEBlock* block = first; block != nullptr; block = block->getNext()) bottom -= block->getHeight();
  EXPECT_FLOAT_EQ(second->getY(), bottom - 10);
  // The depth stays at 1 when no program is shown, as the next test checks, so two shown programs
  // must have raised it.
  EXPECT_GT(editor->topDepth, 2);
  EXPECT_GT(blockSpriteCount(), 0);
}

TEST_F(PEProgramEditorCanvasTest, ProgramsHiddenFromEveryoneLeaveTheCanvasEmpty) {
  // Both programs have a place of their own, so the empty canvas comes from the hide level and not
  // from a missing position. The level is written as a string and read back as the number 3.
  fixture.programs[kCatId] = {
      R"({"attributes":{"type":"program","x":10,"y":10,"hideLevel":"3"},"program":[{"call":"~onStart","callArgs":[]}]})",
      R"({"attributes":{"type":"program","x":10,"y":-200,"hideLevel":"3"},"program":[{"call":"~onStop","callArgs":[]}]})"};
  setRole(2);
  open();
  openCodeView(cat);
  // Covers the include library's programs too, so nothing in the character's list is left to draw.
  for (PEBlock* program : cat->getPrograms()) EXPECT_EQ(program->getHideLevel(), 3);
  EXPECT_EQ(editor->topDepth, 1);
  EXPECT_EQ(blockSpriteCount(), 0);
  EXPECT_EQ(editor->blockBounds, kEmpty);
}

TEST_F(PEProgramEditorCanvasTest, TitleNamesTheCharacterAndSitsTopRight) {
  open();
  openCodeView(cat);
  ASSERT_NE(editor->codeTitle, nullptr);
  EXPECT_EQ(editor->codeTitle->getString(), "The Code of \"Cat\"");
  EXPECT_EQ(editor->codeTitle->getParent(), canvas());
  EXPECT_EQ(editor->codeTitle->getOpacity(), 160);
  const engine::Size& size = canvas()->getContentSize();
  // The scene's recording button takes the top right corner: the title keeps
  // 60 points clear of it.
  ASSERT_TRUE(scene->hasCornerButtons());
  const float m = 60;
  // The position is the title's right end: on a canvas 1000 wide it lies at 1000 - 120 - 60 = 820,
  // and the text grows to the left from there.
  EXPECT_EQ(editor->codeTitle->getPosition(), engine::Vec2(size.width - 120 - m, size.height - 30));
  ASSERT_NE(editor->codeIcon, nullptr);
  // The content size is the width before scaling, so it is multiplied by the scale to find the
  // title's left end. The icon must lie beyond it.
  EXPECT_LT(editor->codeIcon->getPositionX(),
            size.width - 120 - m - editor->codeTitle->getContentSize().width * editor->codeTitle->getScaleX());

  editor->onEditorClosed_();
  openCodeView(dog);
  EXPECT_EQ(editor->codeTitle->getString(), "The Code of \"Dog\"");
  int titles = 0;
  // Titles are recognised as labels at z-order -1, which leaves out other labels on the canvas.
  // Opening a second character must not leave the first one's title behind.
  for (engine::Node* child : canvas()->getChildren()) titles += dynamic_cast<engine::Label*>(child) != nullptr &&
                                                                   child->getLocalZOrder() == -1;
  EXPECT_EQ(titles, 1);
}

TEST_F(PEProgramEditorCanvasTest, ALongTitleShrinksClearOfTheCloseButton) {
  open();
  openCodeView(cat);
  const float natural = editor->codeTitle->getContentSize().width;
  const float shortScale = editor->codeTitle->getScaleX();

  cat->setName("A very long name for a cat that keeps going and going");
  // The new name reaches the title through this call. The title and icon are then read from the
  // editor again, not kept from before.
  editor->refreshSelectedSpriteLabel();
  ASSERT_NE(editor->codeTitle, nullptr);
  ASSERT_NE(editor->codeIcon, nullptr);
  // The unscaled width grows while the scale drops, so the text was fitted by shrinking and not by
  // cutting.
  EXPECT_GT(editor->codeTitle->getContentSize().width, natural);
  EXPECT_LT(editor->codeTitle->getScaleX(), shortScale);
  const engine::Rect close = editor->getCloseButton()->getBoundingBox();
  // The icon's position is its right edge, so its drawn width is taken off to get the left edge,
  // the part nearest the close button.
  const float iconLeft = editor->codeIcon->getPositionX() - editor->codeIcon->getBoundingBox().size.width;
  EXPECT_GE(iconLeft, close.getMaxX());
  // The title still ends where a short one does.
  const engine::Size& size = canvas()->getContentSize();
  EXPECT_EQ(editor->codeTitle->getPosition(), engine::Vec2(size.width - 120 - 60, size.height - 30));
}

// A name too long even at the smallest size is cut by whole characters, in
// either script: the title keeps its start and ends in an ellipsis.
TEST_F(PEProgramEditorCanvasTest, ATitleTooLongForTheSmallestSizeIsCutByWholeCharacters) {
  open();
  openCodeView(cat);
  // A Latin letter takes one byte in UTF-8 and a kana three, so a cut at an arbitrary byte would
  // pass with the first name but could split a character of the second.
  for (const std::string& name : {std::string("A cat whose name goes on and on and on and on and on and on and on and on"),
                                 std::string("とてもながいなまえのねこがどこまでもどこまでもあるいていきます")}) {
    SCOPED_TRACE(name);
    cat->setName(name);
    editor->refreshSelectedSpriteLabel();
    ASSERT_NE(editor->codeTitle, nullptr);
    const std::string shown = editor->codeTitle->getString();
    const std::string ellipsis = "\u2026";
    // Must hold before the subtraction below: the sizes are unsigned, and a shorter title would
    // wrap round to a huge offset.
    ASSERT_GT(shown.size(), ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
    const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
    std::u32string characters;
    EXPECT_TRUE(engine::StringUtils::UTF8ToUTF32(kept, characters)) << "a character cut in half";
    // As much of the name as fits stays: at least its first characters.
    std::u32string nameCharacters;
    ASSERT_TRUE(engine::StringUtils::UTF8ToUTF32(name, nameCharacters));
    std::string start;
    // Three characters, not three bytes: "A c" is 3 bytes long, "とても" is 9.
    ASSERT_TRUE(engine::StringUtils::UTF32ToUTF8(nameCharacters.substr(0, 3), start));
    // Searched for anywhere in the kept text, because the title has words of its own before the
    // name.
    EXPECT_NE(kept.find(start), std::string::npos) << shown;
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // asks whether the kept text is a prefix of the full title.
    EXPECT_EQ(editor->codeTitleText.rfind(kept, 0), 0u) << shown;
    const engine::Rect close = editor->getCloseButton()->getBoundingBox();
    ASSERT_NE(editor->codeIcon, nullptr);
    EXPECT_GE(editor->codeIcon->getPositionX() - editor->codeIcon->getBoundingBox().size.width, close.getMaxX());
  }
}

TEST_F(PEProgramEditorCanvasTest, ACharacterKeepsItsViewBetweenShowings) {
  open();
  openCodeView(cat);
  const float w = editor->getContentLayer()->getContentSize().width;
  const float h = canvas()->getContentSize().height;
  // First showing: the default view.
  EXPECT_FLOAT_EQ(canvas()->innerNode->getScale(), 1.3f);
  // With a content layer 1000 wide and a canvas 600 high, the default place is (840, 1760).
  EXPECT_EQ(canvas()->innerNode->getPosition(), engine::Vec2(w - 160, h + w + 160));
  EXPECT_GT(blockSpriteCount(), 0);

  canvas()->innerNode->setScale(0.8f);
  canvas()->innerNode->setPosition(123, 456);
  // Copied before closing, so the comparison after reopening is with the rectangle as it was and
  // not with whatever the canvas holds by then.
  const engine::Rect rect = canvas()->getScrollRect();
  editor->onEditorClosed_();
  EXPECT_EQ(editor->getCurrentCharacter(), nullptr);
  // Closing takes the block sprites off the canvas, so what survives is the view held in the
  // character's editor state. Reopening has to put back scale, position and scroll rectangle and
  // draw the blocks again.
  EXPECT_EQ(blockSpriteCount(), 0);
  ASSERT_NE(cat->getEditorState(), nullptr);
  EXPECT_EQ(cat->getEditorState()->scroll, engine::Vec2(123, 456));

  openCodeView(cat);
  EXPECT_FLOAT_EQ(canvas()->innerNode->getScale(), 0.8f);
  EXPECT_EQ(canvas()->innerNode->getPosition(), engine::Vec2(123, 456));
  expectRect(canvas()->getScrollRect(), rect);
  EXPECT_GT(blockSpriteCount(), 0);
}

TEST_F(PEProgramEditorCanvasTest, ScrollingScalesTheDragLayerAndPlacesTheArrows) {
  open();
  openCodeView(cat);
  canvas()->innerNode->setScale(0.5f);
  // Far to the right of every block: only the left arrow shows.
  canvas()->innerNode->setPosition(-100000, 0);
  // Called by hand once the inner node has been moved and scaled, since the drag layer and the
  // arrows are brought in line with it here.
  editor->onScroll(canvas());
  EXPECT_FLOAT_EQ(editor->getDragLayer()->getScale(), 0.5f);
  const engine::Size& size = canvas()->getContentSize();
  engine::Node* left = canvas()->getChildByTag(1131);
  EXPECT_TRUE(left->isVisible());
  EXPECT_EQ(left->getPosition(), engine::Vec2(48, size.height / 2));
  EXPECT_FALSE(canvas()->getChildByTag(1129)->isVisible());
  // The arrow image points down: each arrow is turned to point its own way,
  // right, down, left and up.
  const float turns[] = {270, 0, 90, 180};
  for (int i = 0; i < 4; ++i) {
    // Brings a negative or full turn into 0 to 360 before comparing: -90 becomes 270, and 360
    // becomes 0.
    const float rotation = std::fmod(canvas()->getChildByTag(1129 + i)->getRotation() + 360.0f, 360.0f);
    EXPECT_FLOAT_EQ(rotation, turns[i]) << 1129 + i;
  }

  editor->onEditorClosed_();
  // With no character open there are no blocks to point to, so drawing the navigator must hide all
  // four arrows, including the left one shown a moment ago.
  editor->drawProgramNavigator();
  for (int tag : {1129, 1130, 1131, 1132}) EXPECT_FALSE(canvas()->getChildByTag(tag)->isVisible()) << tag;

  // Opened again on the view it kept, the arrow shows from the start, before
  // any scroll.
  openCodeView(cat);
  // Confirms the far view was restored. Otherwise the arrow check that follows would be about some
  // other view.
  EXPECT_EQ(canvas()->innerNode->getPositionX(), -100000);
  EXPECT_TRUE(canvas()->getChildByTag(1131)->isVisible()) << "no arrow toward the blocks on opening";
  EXPECT_FALSE(canvas()->getChildByTag(1129)->isVisible());
}

}  // namespace
}  // namespace editortest
