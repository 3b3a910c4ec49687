// Measuring and layout of blocks, with text sizes fixed in the cache so the
// figures do not depend on the font.
#include <gtest/gtest.h>

#include "BlockFixture.h"
#include "blocks/PEBlock.h"
#include "script/PEValue.h"

namespace {

class PEBlockLayoutTest : public blocktest::BlockTest {
 protected:
  void SetUp() override {
    BlockTest::SetUp();
    // The size caches are shared by all blocks, so sizes left by an earlier test are dropped
    // before the fixed ones go in. TearDown clears them again, or later tests would measure with
    // these figures.
    PEBlock::clearSizeCaches();
    auto& sizes = PEBlock::getTextSizeCache();
    sizes["a"] = engine::Size(10, 20);
    sizes["bb"] = engine::Size(20, 20);
    sizes["ccc"] = engine::Size(30, 20);
    sizes["go"] = engine::Size(16, 14);
    sizes["else"] = engine::Size(28, 14);
    sizes["name"] = engine::Size(24, 14);
    sizes["5"] = engine::Size(8, 14);
    sizes["hello"] = engine::Size(40, 14);
  }
  void TearDown() override {
    PEBlock::clearSizeCaches();
    BlockTest::TearDown();
  }

  PEBlock* action(const std::string& text) {
    PEBlock* block = make(PEBlockKind::ACTION, text);
    block->appendArgument(label(text));
    return block;
  }
};

TEST_F(PEBlockLayoutTest, ArgumentLineAddsTheLargerSpacingOfNeighboursAndAtLeast36High) {
  PEBlock* block = make(PEBlockKind::ACTION, "move");
  PEBlock* a = label("a");
  PEBlock* b = label("bb");
  PEBlock* c = label("ccc");
  // Between neighbours the larger of the two horizontal spacings counts and not their sum: max(6,
  // 14) = 14 on either side of this label. The outer ends use the spacing of the first and last
  // part, 6 each.
  b->setSpacing(14, 6);
  // Labels are at least 12 wide unless told otherwise.
  a->setMinimumSize(engine::Size(0, 0));
  block->appendArgument(chain({a, b, c}));
  block->measure();
  // 6 + 10 + 14 + 20 + 14 + 30 + 6; the tallest part is 20 + 2 × 6 = 32 high.
  EXPECT_EQ(block->getArgumentLineSize(), engine::Size(100, 36));
  EXPECT_EQ(block->getWidth(), 100);
  EXPECT_EQ(block->getHeight(), 36);
}

TEST_F(PEBlockLayoutTest, OwnSizesByKind) {
  struct Case {
    const char* what;
    PEBlock* block;
    engine::Size size;
  };
  PEBlock* emptyIf = make(PEBlockKind::IF, "if");
  emptyIf->appendArgument(label("go"));
  PEBlock* emptyIfElse = make(PEBlockKind::IFELSE, "ifelse");
  emptyIfElse->appendArgument(label("go"));
  // The else label is a block of its own, attached apart from the argument line. It is what gives
  // the IFELSE its second line.
  PEBlock* elseLabel = make(PEBlockKind::LABEL_ELSE);
  elseLabel->setElseLabelText("else");
  emptyIfElse->appendElseLabel(elseLabel);
  // A value text of this form is shown as a colour, so its size is a fixed 40 × 40 and no text is
  // looked up.
  PEBlock* swatch = value("@color:ff0000");
  // The first text is empty, so the second one is measured: 24 plus 6 on each side gives 36.
  PEBlock* placeholder = value("", "name");
  PEBlock* addValue = make(PEBlockKind::ADD_VALUE);
  addValue->setMinimumSize(engine::Size(0, 0));
  PEBlock* text = value("hello");
  PEBlock* shortText = value("5");
  PEBlock* emptyLabel = label("");
  PEBlock* bare = make(PEBlockKind::ACTION, "bare");
  // The IF has a header only 28 wide, so its 60 comes from the minimum width. The heights are sums
  // of the parts, since an empty body still takes 17 to leave room for a drop.
  const Case cases[] = {
      // Header 36, empty body 17, foot 15.
      {"IF with an empty body", emptyIf, engine::Size(60, 36 + 17 + 15)},
      // The else branch adds another 17 and the else-label line (36).
      {"IFELSE with both branches empty", emptyIfElse, engine::Size(60, 36 + 17 + 36 + 17 + 15)},
      {"colour swatch", swatch, engine::Size(40, 40)},
      {"placeholder measured from the second text", placeholder, engine::Size(36, 25)},
      {"ADD_VALUE without minimum width", addValue, engine::Size(0, 0)},
      {"value text", text, engine::Size(52, 25)},
      {"short value at least 20 wide", shortText, engine::Size(20, 25)},
      {"empty label", emptyLabel, engine::Size(12, 12)},
      {"action without arguments keeps its minimum", bare, engine::Size(60, 35)},
  };
  for (const Case& c : cases) {
    c.block->measure();
    EXPECT_EQ(c.block->getWidth(), c.size.width) << c.what;
    EXPECT_EQ(c.block->getHeight(), c.size.height) << c.what;
  }
  EXPECT_EQ(placeholder->getMeasuredText(), "name");
  // Without its minimum width the IF is as wide as its header: 6 + 16 + 6.
  emptyIf->setMinimumSize(engine::Size(0, 0));
  emptyIf->measure();
  EXPECT_EQ(emptyIf->getWidth(), 28);
}

TEST_F(PEBlockLayoutTest, UnchangedTextKeepsItsSizeUntilTheTextChanges) {
  PEBlock* block = value("hello");
  block->measure();
  EXPECT_EQ(block->getWidth(), 52);
  // A changed cache entry is not read again while the text stays the same.
  PEBlock::getTextSizeCache()["hello"] = engine::Size(100, 14);
  block->measure();
  EXPECT_EQ(block->getWidth(), 52);
  // A new text makes the block look its size up again: 8 for "5" plus 6 on each side is 20.
  block->setValueText("5");
  block->measure();
  EXPECT_EQ(block->getWidth(), 20);
}

TEST_F(PEBlockLayoutTest, MeasureSelfCarriesANewSizeUpToTheRoot) {
  PEBlock* root = make(PEBlockKind::ACTION, "say");
  PEBlock* reporter = make(PEBlockKind::FUNCTION, "@add");
  PEBlock* slot = value("5");
  // A reporter holds its slot as a child, while the action below holds the reporter in its
  // argument line. The new size has to pass through both kinds of parent.
  reporter->appendChild(slot);
  root->appendArgument(chain({label("a"), reporter}));
  root->measure();
  // The reporter keeps its 35 × 35 minimum around a 20 wide value.
  EXPECT_EQ(reporter->getWidth(), 35);

  slot->setValueText("@color:00ff00");
  // Called on the slot alone. The sizes of the reporter and the root checked next change without a
  // call on either of them.
  slot->measureSelf();
  EXPECT_EQ(slot->getWidth(), 40);
  EXPECT_EQ(reporter->getWidth(), 6 + 40 + 6);
  // The label counts as 12 and not as the 10 in the cache, because labels have that minimum width.
  // With the reporter at 52 the sum is 82.
  EXPECT_EQ(root->getWidth(), 6 + 12 + 6 + 52 + 6);
  // 40 + 2 × 6 is taller than the 36 minimum of the line.
  EXPECT_EQ(root->getHeight(), 52 + 12);
}

TEST_F(PEBlockLayoutTest, LayoutPlacesBodiesAtTheirOwnersDepthAndArgumentsOneDeeper) {
  PEBlock* hat = make(PEBlockKind::LISTENER, "~onStart");
  hat->appendArgument(label("go"));
  PEBlock* loop = make(PEBlockKind::LOOP, "loop");
  PEBlock* condition = make(PEBlockKind::FUNCTION, "@add");
  PEBlock* operand = value("5");
  condition->appendChild(operand);
  loop->appendArgument(chain({label("a"), condition}));
  PEBlock* inner = action("bb");
  loop->appendChild(inner);
  PEBlock* after = action("ccc");
  chain({hat, loop, after});
  // Measuring comes before layout because the positions are computed from the measured sizes. Both
  // calls on the hat cover the whole chain after it.
  hat->measure();
  hat->setPosition(engine::Vec2(20, -20));
  // The result is one more than the greatest depth: the operand sits at depth 2, so 3.
  EXPECT_EQ(hat->layout(0), 3);

  struct Case {
    const char* what;
    const PEBlock* block;
    int depth;
    float x;
    float y;
  };
  const float loopY = -20 - hat->getArgumentLineSize().height;
  // The loop is its header, its body and a foot of 15. Going down means subtracting, as y grows
  // upwards.
  const float afterY = loopY - (loop->getArgumentLineSize().height + inner->getHeight() + 15);
  // Parts of a line are centred in its height: the hat's label is 14 high in a line of 36, so it
  // starts 11 below the top, at -31. A body is indented by 13, hence 33 from the loop's 20, and
  // its label follows 6 further in at 39. Bodies and following blocks keep the depth of the chain;
  // only arguments and operands go deeper.
  const Case cases[] = {
      {"hat", hat, 0, 20, -20},
      {"hat's label", hat->getArgumentLine(), 1, 26, -20 - (36 - 14) / 2.0f},
      {"loop under the hat's header", loop, 0, 20, loopY},
      {"condition", condition, 1, 20 + 6 + 12 + 6,
       loopY - (loop->getArgumentLineSize().height - condition->getHeight()) / 2},
      {"operand inside the condition", operand, 2, condition->getX() + 6,
       condition->getY() - (condition->getHeight() - operand->getHeight()) / 2},
      {"body", inner, 0, 33, loopY - loop->getArgumentLineSize().height},
      {"body's label", inner->getArgumentLine(), 1, 39, inner->getY() - (36 - 20) / 2.0f},
      {"block after the loop", after, 0, 20, afterY},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.block->getDepth(), c.depth) << c.what;
    EXPECT_FLOAT_EQ(c.block->getX(), c.x) << c.what;
    EXPECT_FLOAT_EQ(c.block->getY(), c.y) << c.what;
  }
  // Depth -1 keeps the depth the chain has.
  EXPECT_EQ(hat->layout(-1), 3);

  // From (20, -20) this is a shift of 100 both ways. It must reach following blocks and nested
  // operands alike, without another layout call.
  hat->moveTo(engine::Vec2(120, 80));
  EXPECT_FLOAT_EQ(after->getX(), 120);
  EXPECT_FLOAT_EQ(after->getY(), afterY + 100);
  EXPECT_FLOAT_EQ(operand->getX(), condition->getX() + 6);
}

TEST_F(PEBlockLayoutTest, RemovingAChainLaysOutWhatIsLeft) {
  PEBlock* hat = make(PEBlockKind::LISTENER, "~onStart");
  hat->appendArgument(label("go"));
  PEBlock* loop = make(PEBlockKind::LOOP, "loop");
  loop->appendArgument(label("a"));
  PEBlock* inner = action("bb");
  // chain() links the blocks and gives back the first, so the whole chain can be appended at once.
  loop->appendChild(chain({inner, action("ccc")}));
  chain({hat, loop});
  hat->measure();
  hat->layout(0);
  const float before = loop->getHeight();
  // Takes out the second body block, which is 36 high. The loop's height is read next without
  // measuring again here, so the removal itself has to update it.
  inner->getNext()->removeFromParent();
  EXPECT_EQ(loop->getHeight(), before - 36);
}

TEST_F(PEBlockLayoutTest, DeleteModeOnABlockThatIsNotShownOnlyChangesTheSpacing) {
  PEBlock* block = value("5");
  block->setDeleteMode(true);
  // Switching on twice must widen the spacing once: 6 becomes 14 and stays there. Adding 8 on each
  // call would give 22, and switching off would no longer lead back to 6.
  block->setDeleteMode(true);
  EXPECT_EQ(block->getSpacingX(), 14);
  // The block has no sprites yet, so delete mode must not create a button for it.
  EXPECT_EQ(block->getSprite(PEBlock::DELETE_BUTTON_SPRITE), nullptr);
  block->setDeleteMode(false);
  EXPECT_EQ(block->getSpacingX(), 6);
}

}  // namespace
