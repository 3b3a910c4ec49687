// The execution green, its fade back step by step, and the actions that treat
// a block with its header lines as one visual unit. Plain nodes stand in for
// the block's sprites so colours and flags can be read back directly.
#include <gtest/gtest.h>

#include <vector>

#include "BlockFixture.h"
#include "blocks/PEBlock.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/Node.h"

namespace {

using engine::Color3B;

// The tint countdowns are static in PEBlock, so they are emptied before and after each test; a
// leftover entry would be stepped by the next test's stepTintFade.
class PEBlockTintTest : public blocktest::BlockTest {
 protected:
  void SetUp() override {
    BlockTest::SetUp();
    PEBlock::clearTintCountdowns();
    layer = engine::Node::create();
    layer->retain();
  }
  void TearDown() override {
    PEBlock::clearTintCountdowns();
    BlockTest::TearDown();
    layer->release();
  }

  // Gives the block stand-in sprites in the slots named, inside the layer.
  void show(PEBlock* block, std::initializer_list<PEBlock::SpriteSlot> slots) {
    for (PEBlock::SpriteSlot slot : slots) {
      engine::Node* node = engine::Node::create();
      layer->addChild(node);
      block->setSprite(slot, node);
    }
    // Set last, once the slots are filled. The hidden block of a later test has a frame sprite but
    // neither this flag nor a place in the layer, and it is not tinted.
    block->setSpritesCreated(true);
  }

  Color3B frameColor(const PEBlock* block) const { return block->getSprite(PEBlock::FRAME_SPRITE)->getColor(); }

  engine::Node* layer = nullptr;
};

// Green holds while the executing count is above zero. After that, ten steps lead back to the
// block's own colour: the first five stay green, the next five each move one fifth of the way.
// Step 6 gives red 255 / 5 = 51, green 240 + 15 / 5 = 243 and blue 60 / 5 = 12. The end bar has to
// match the frame at each step.
TEST_F(PEBlockTintTest, TwoExecutionsThenTheFadeStepByStep) {
  PEBlock* block = make(PEBlockKind::LOOP, "@forever");
  block->setColor(Color3B(255, 255, 60));
  show(block, {PEBlock::FRAME_SPRITE, PEBlock::END_BAR_SPRITE, PEBlock::INDENT_BAR_SPRITE});
  const Color3B green(0, 240, 0);

  EXPECT_EQ(block->beginExecuting(), 1);
  EXPECT_EQ(block->beginExecuting(), 2);
  EXPECT_EQ(frameColor(block), green);
  EXPECT_EQ(block->getSprite(PEBlock::END_BAR_SPRITE)->getColor(), green);
  EXPECT_EQ(block->getSprite(PEBlock::INDENT_BAR_SPRITE)->getColor(), green);
  EXPECT_EQ(block->endExecuting(), 1);
  PEBlock::stepTintFade();
  EXPECT_EQ(frameColor(block), green) << "still executed by the other processor";
  EXPECT_EQ(block->endExecuting(), 0);
  // One end too many reports -1, but the stored count still reads 0.
  EXPECT_EQ(block->endExecuting(), -1);
  EXPECT_EQ(block->getExecutingCount(), 0);

  const Color3B expected[] = {
      green,         green,          green,          green,         green,
      {51, 243, 12}, {102, 246, 24}, {153, 249, 36}, {204, 252, 48}, {255, 255, 60},
  };
  // The step above has already reset the countdown to 10 while executing.
  for (size_t i = 0; i < std::size(expected); ++i) {
    PEBlock::stepTintFade();
    EXPECT_EQ(frameColor(block), expected[i]) << "step " << i + 1;
    EXPECT_EQ(block->getSprite(PEBlock::END_BAR_SPRITE)->getColor(), expected[i]) << "step " << i + 1;
  }
  // The tenth step restores the colour but leaves the entry in the table; the eleventh finds the
  // fade finished and takes the entry out.
  EXPECT_EQ(PEBlock::getTintCountdowns().count(block), 1u);
  PEBlock::stepTintFade();
  EXPECT_EQ(PEBlock::getTintCountdowns().count(block), 0u);
}

// A block's colour is read at the fade step rather than remembered from when the fade started, and
// a new execution puts the countdown back to 10 without waiting for a step.
TEST_F(PEBlockTintTest, ExecutingAgainDuringTheFadeTurnsGreenAtOnceAndANewColourIsFadedTo) {
  PEBlock* block = make(PEBlockKind::ACTION, "@say");
  block->setColor(Color3B(255, 255, 60));
  show(block, {PEBlock::FRAME_SPRITE});
  block->beginExecuting();
  block->endExecuting();
  for (int i = 0; i < 7; ++i) PEBlock::stepTintFade();
  EXPECT_NE(frameColor(block), Color3B(0, 240, 0));
  block->beginExecuting();
  EXPECT_EQ(frameColor(block), Color3B(0, 240, 0));
  EXPECT_EQ(PEBlock::getTintCountdowns()[block], 10);
  block->endExecuting();
  for (int i = 0; i < 5; ++i) PEBlock::stepTintFade();
  // Five steps have used up the green part. The sixth blends towards the colour set here: red 100
  // / 5 = 20, green 240 - 240 / 5 = 192, blue 200 / 5 = 40.
  block->setColor(Color3B(100, 0, 200));
  PEBlock::stepTintFade();
  // One fifth of the way from green to the new colour.
  EXPECT_EQ(frameColor(block), Color3B(20, 192, 40));
}

// Tinting needs both a kind that takes it and sprites that are shown. The loop tests the first
// condition and the hidden block the second; in both cases the frame stays white during execution.
TEST_F(PEBlockTintTest, KindsWithoutTintAndBlocksNotShownNeverChangeColour) {
  for (PEBlockKind kind : {PEBlockKind::FUNCTION, PEBlockKind::VALUE, PEBlockKind::VARIABLE, PEBlockKind::LABEL,
                           PEBlockKind::LABEL_ELSE, PEBlockKind::LABEL_IMG}) {
    PEBlock* block = make(kind);
    show(block, {PEBlock::FRAME_SPRITE});
    block->beginExecuting();
    PEBlock::stepTintFade();
    EXPECT_EQ(frameColor(block), Color3B::WHITE) << static_cast<int>(kind);
    block->endExecuting();
  }
  PEBlock* hidden = make(PEBlockKind::ACTION);
  engine::Node* frame = engine::Node::create();
  frame->retain();
  hidden->setSprite(PEBlock::FRAME_SPRITE, frame);
  hidden->beginExecuting();
  EXPECT_EQ(frame->getColor(), Color3B::WHITE);
  // Checked while the hidden block is still executing: neither it nor the six kinds above have
  // left an entry for stepTintFade to work through.
  EXPECT_TRUE(PEBlock::getTintCountdowns().empty());
  hidden->endExecuting();
  hidden->setSprite(PEBlock::FRAME_SPRITE, nullptr);
  frame->release();
}

// A reporter keeps its call line in its children, while a loop keeps its body there. The walk
// therefore has to enter the children of reporters in the header but not those of the loop itself,
// nor follow the loop's next link.
TEST_F(PEBlockTintTest, ChainActionsReachTheHeaderAndItsReportersButNotTheBodyOrTheNextCommand) {
  PEBlock* loop = make(PEBlockKind::LOOP, "@repeat");
  PEBlock* word = label("repeat");
  PEBlock* reporter = make(PEBlockKind::FUNCTION, "@add");
  PEBlock* operand = value("1");
  reporter->appendChild(operand);
  loop->appendArgument(chain({word, reporter}));
  PEBlock* body = make(PEBlockKind::ACTION, "@say");
  loop->appendChild(body);
  PEBlock* after = make(PEBlockKind::ACTION, "@say");
  loop->insertNext(after);
  show(loop, {PEBlock::FRAME_SPRITE, PEBlock::END_BAR_SPRITE, PEBlock::INDENT_BAR_SPRITE});
  show(word, {PEBlock::LABEL_SPRITE});
  show(reporter, {PEBlock::FRAME_SPRITE});
  show(operand, {PEBlock::FRAME_SPRITE});
  show(body, {PEBlock::FRAME_SPRITE});
  show(after, {PEBlock::FRAME_SPRITE});
  const std::vector<engine::Node*> unit{loop->getSprite(PEBlock::FRAME_SPRITE),
                                        loop->getSprite(PEBlock::END_BAR_SPRITE),
                                        loop->getSprite(PEBlock::INDENT_BAR_SPRITE),
                                        word->getSprite(PEBlock::LABEL_SPRITE),
                                        reporter->getSprite(PEBlock::FRAME_SPRITE),
                                        operand->getSprite(PEBlock::FRAME_SPRITE)};
  const std::vector<engine::Node*> outside{body->getSprite(PEBlock::FRAME_SPRITE),
                                           after->getSprite(PEBlock::FRAME_SPRITE)};

  loop->setVisible(false);
  for (engine::Node* node : unit) EXPECT_FALSE(node->isVisible());
  for (engine::Node* node : outside) EXPECT_TRUE(node->isVisible());

  loop->setOpacity(90);
  for (engine::Node* node : unit) EXPECT_EQ(node->getOpacity(), 90);
  for (engine::Node* node : outside) EXPECT_EQ(node->getOpacity(), 255);

  // Leaving out the argument line leaves out its reporters too.
  engine::Action* model = engine::DelayTime::create(1);
  // The second argument names the header line to leave out, by its first block. This call gives
  // the loop's frame one action and the operand none; the call with nullptr below reaches both,
  // which makes two and one.
  loop->runAction(model, word);
  EXPECT_EQ(loop->getSprite(PEBlock::FRAME_SPRITE)->getNumberOfRunningActions(), 1);
  EXPECT_EQ(word->getSprite(PEBlock::LABEL_SPRITE)->getNumberOfRunningActions(), 0);
  EXPECT_EQ(operand->getSprite(PEBlock::FRAME_SPRITE)->getNumberOfRunningActions(), 0);
  EXPECT_EQ(body->getSprite(PEBlock::FRAME_SPRITE)->getNumberOfRunningActions(), 0);
  loop->runAction(model, nullptr);
  EXPECT_EQ(operand->getSprite(PEBlock::FRAME_SPRITE)->getNumberOfRunningActions(), 1);
  EXPECT_EQ(loop->getSprite(PEBlock::FRAME_SPRITE)->getNumberOfRunningActions(), 2);
  loop->stopAllActions(nullptr);
  for (engine::Node* node : unit) EXPECT_EQ(node->getNumberOfRunningActions(), 0);
  for (PEBlock* block : {loop, word, reporter, operand, body, after}) block->removeSprites();
}

// Both figures are static, so they are compared with values read beforehand. The generation just
// has to grow when a frame sprite comes or goes, while the break point count has to be exact.
TEST_F(PEBlockTintTest, TheShownGenerationAndTheBreakPointCountFollowEveryChange) {
  // What the interpreter keeps about a tree of blocks holds while both stay:
  // each must move whenever a frame sprite or a break point comes or goes.
  PEBlock* block = make(PEBlockKind::FUNCTION, "@add");
  uint64_t shown = PEBlock::getShownGeneration();
  show(block, {PEBlock::LABEL_SPRITE});
  EXPECT_EQ(PEBlock::getShownGeneration(), shown) << "a label sprite shows no frame to tint";
  show(block, {PEBlock::FRAME_SPRITE});
  EXPECT_GT(PEBlock::getShownGeneration(), shown);
  shown = PEBlock::getShownGeneration();
  block->removeSprites();
  EXPECT_GT(PEBlock::getShownGeneration(), shown);
  shown = PEBlock::getShownGeneration();
  block->removeSprites();
  EXPECT_EQ(PEBlock::getShownGeneration(), shown);

  const uint64_t breakPoints = PEBlock::getBreakPointCount();
  const auto never = [](PEProcessor*, PEBlock*) { return false; };
  block->setBreakPointHandler(never);
  EXPECT_EQ(PEBlock::getBreakPointCount(), breakPoints + 1);
  block->setBreakPointHandler(never);
  EXPECT_EQ(PEBlock::getBreakPointCount(), breakPoints + 1) << "a handler replaced is still one";
  PEBlock* copy = block->clone();
  copy->retain();
  EXPECT_EQ(PEBlock::getBreakPointCount(), breakPoints + 2) << "a copy keeps the handler";
  // The release undoes the retain, and the drain then drops the pool's reference. The handler
  // leaves the count when the copy is destroyed.
  copy->release();
  PEObject::drainAutoreleasePool();
  EXPECT_EQ(PEBlock::getBreakPointCount(), breakPoints + 1);
  block->setBreakPointHandler(nullptr);
  EXPECT_EQ(PEBlock::getBreakPointCount(), breakPoints);
}

}  // namespace
